/*
 * Switches one integer setting between its old and new value, then passes the value now in force
 * to the model's observers. No map table is touched.
 */
#include "map/MapSettingCommand.h"

#include <utility>

#include "map/MapModel.h"
#include "map/MapSettings.h"

MapSettingCommand::MapSettingCommand(std::string name, std::string key, int value, int defaultValue)
    : name_(std::move(name)),
      key_(std::move(key)),
      after_(value),
      default_(defaultValue),
      before_(defaultValue) {}

// An unset key reads as default_, so choosing the default then counts as no change, and undoing
// another choice stores the default explicitly.
bool MapSettingCommand::prepare(MapCommandContext& context) {
    before_ = context.settings.intValue(key_, default_);
    return before_ != after_;
}

bool MapSettingCommand::writeSettings(MapCommandContext& context, bool forward) {
    return context.settings.setIntValue(key_, forward ? after_ : before_);
}

void MapSettingCommand::updateModel(MapModel& model, bool forward) {
    model.notifySetting(key_, forward ? after_ : before_);
}
