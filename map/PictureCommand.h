#pragma once

#include <string>

#include "map/MapCommand.h"
#include "map/StoredNodeRow.h"

// Gives a node a picture or takes it away (a picture with no bytes). Undo puts back the columns
// that were there, bytes and all.
class PictureCommand : public MapCommand {
public:
    PictureCommand(int nodeId, StoredPicture picture);
    std::string name() const override { return after_.image ? "picture" : "remove picture"; }

protected:
    bool prepare(MapCommandContext& context) override;
    bool writeStore(MapCommandContext& context, bool forward) override;
    void updateModel(MapModel& model, bool forward) override;

private:
    int nodeId_;
    StoredPicture before_, after_;
};
