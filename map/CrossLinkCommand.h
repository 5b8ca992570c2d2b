#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "map/MapCommand.h"

// Adds a cross-link from one node to another, or removes it. A link that is there already is
// not added twice, a link that is not there is not removed, and a node does not link to
// itself: those are refused.
class CrossLinkCommand : public MapCommand {
public:
    CrossLinkCommand(int fromId, int toId, bool add) : fromId_(fromId), toId_(toId), add_(add) {}
    // The node's links become exactly these (ids not in the map are left out).
    CrossLinkCommand(int fromId, std::vector<int> links)
        : fromId_(fromId), toId_(-1), add_(false), setAll_(true), after_(std::move(links)) {}
    std::string name() const override {
        return setAll_ ? "cross-links" : add_ ? "add cross-link" : "remove cross-link";
    }

protected:
    bool prepare(MapCommandContext& context) override;
    bool writeStore(MapCommandContext& context, bool forward) override;
    void updateModel(MapModel& model, bool forward) override;

private:
    int fromId_, toId_;
    bool add_;
    bool setAll_ = false;
    std::vector<int> before_, after_;
    std::optional<std::string> storedBefore_;  // the column as it was, NULL kept
};
