#pragma once

#include <optional>
#include <string>
#include <vector>

#include "map/MapCommand.h"

// Adds a cross-link from one node to another, or removes it. A link that is there already is
// not added twice, a link that is not there is not removed, and a node does not link to
// itself: those are refused.
class CrossLinkCommand : public MapCommand {
public:
    CrossLinkCommand(int fromId, int toId, bool add) : fromId_(fromId), toId_(toId), add_(add) {}
    std::string name() const override { return add_ ? "add cross-link" : "remove cross-link"; }

protected:
    bool prepare(MapCommandContext& context) override;
    bool writeStore(MapCommandContext& context, bool forward) override;
    void updateModel(MapModel& model, bool forward) override;

private:
    int fromId_, toId_;
    bool add_;
    std::vector<int> before_, after_;
    std::optional<std::string> storedBefore_;  // the column as it was, NULL kept
};
