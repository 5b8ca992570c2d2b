#pragma once

#include <string>

#include "map/MapCommand.h"
#include "map/MapRecord.h"

// A new node under a parent (a child, or a sibling: a child of the sibling's parent). The new
// node takes the next free id and the level below its parent; its links start empty.
class AddNodeCommand : public MapCommand {
public:
    // The record's level and links are set by the command; its id is kept when it is free
    // (a view that numbered the node already), else the next free id is taken.
    AddNodeCommand(std::string name, int parentId, MapRecord record);
    std::string name() const override { return name_; }
    // The id the node got (after the first apply).
    int nodeId() const { return record_.id; }

protected:
    bool prepare(MapCommandContext& context) override;
    bool writeStore(MapCommandContext& context, bool forward) override;
    void updateModel(MapModel& model, bool forward) override;

private:
    std::string name_;
    MapRecord record_;
};
