#pragma once

#include <string>

#include "map/MapCommand.h"

// A setting of the map: its theme, the line style. The key is the caller's (the settings keys
// belong to the shell); undo sets the value that was there.
class MapSettingCommand : public MapCommand {
public:
    MapSettingCommand(std::string name, std::string key, int value, int defaultValue);
    std::string name() const override { return name_; }

protected:
    bool prepare(MapCommandContext& context) override;
    bool writeStore(MapCommandContext&, bool) override { return true; }
    bool writeSettings(MapCommandContext& context, bool forward) override;
    void updateModel(MapModel& model, bool forward) override;
    bool touchesStore() const override { return false; }

private:
    std::string name_, key_;
    int after_, default_, before_;
};
