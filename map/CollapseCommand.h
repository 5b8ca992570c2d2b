#pragma once

#include <string>

#include "map/MapCommand.h"

// Folds a branch away or unfolds it. Only the open map knows it: nothing is stored.
class CollapseCommand : public MapCommand {
public:
    CollapseCommand(int nodeId, bool collapse) : nodeId_(nodeId), collapse_(collapse) {}
    std::string name() const override { return collapse_ ? "collapse" : "expand"; }

protected:
    bool prepare(MapCommandContext& context) override;
    bool writeStore(MapCommandContext&, bool) override { return true; }
    void updateModel(MapModel& model, bool forward) override;
    bool touchesStore() const override { return false; }

private:
    int nodeId_;
    bool collapse_;
};
