/*
 * Adds one node below a parent and can take it out again. prepare() has to run first, as it
 * settles the id and level that writeStore() and updateModel() then use in both directions.
 */
#include "map/AddNodeCommand.h"

#include <utility>

#include "map/MapModel.h"
#include "store/DatabaseManager.h"

AddNodeCommand::AddNodeCommand(std::string name, int parentId, MapRecord record)
    : name_(std::move(name)), record_(std::move(record)) {
    record_.parentId = parentId;
}

bool AddNodeCommand::prepare(MapCommandContext& context) {
    const MapRecord* parent = context.model.find(record_.parentId);
    if (!parent) return false;
    // Keeps a given id only if it is positive and free in the model.
    if (record_.id <= 0 || context.model.find(record_.id)) record_.id = context.model.nextFreeId();
    // Derived from the parent, so below a level 2 node the new one gets 3.
    record_.level = parent->level + 1;
    record_.linkedIds.clear();
    record_.hasPicture = false;
    record_.collapsed = false;
    return true;
}

bool AddNodeCommand::writeStore(MapCommandContext& context, bool forward) {
    const int mapId = context.model.mapId();
    if (forward) {
        context.store.insertNodeToDB(record_.id, mapId, record_.parentId, record_.level, false, record_.x,
                                     record_.y, record_.title, record_.note, record_.link, record_.color,
                                     record_.icon);
    } else {
        context.store.deleteNodeDB(record_.id, mapId);
    }
    return true;
}

void AddNodeCommand::updateModel(MapModel& model, bool forward) {
    if (forward) {
        model.insert(record_);
    } else {
        // Uses the id that was inserted, so exactly that node goes.
        model.erase(record_.id);
    }
}
