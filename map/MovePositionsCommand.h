#pragma once

#include <string>
#include <vector>

#include "map/MapCommand.h"

// New places for nodes: one node dragged alone, or a subtree dragged with its node. The root's
// place is the canvas's and is not stored: it is left out, as are unknown ids.
class MovePositionsCommand : public MapCommand {
public:
    struct Place {
        int id;
        float x, y;
    };
    MovePositionsCommand(std::string name, std::vector<Place> places);
    std::string name() const override { return name_; }

protected:
    bool prepare(MapCommandContext& context) override;
    bool writeStore(MapCommandContext& context, bool forward) override;
    void updateModel(MapModel& model, bool forward) override;

private:
    std::string name_;
    std::vector<Place> after_, before_;
};
