#pragma once

#include <memory>
#include <string>
#include <vector>

#include "map/MapCommand.h"

// Edits made as one: a drop (the copies, their pictures and the source's delete), a drag and
// what its drop makes of it. Its parts are applied one by one as the view makes them; undo
// reverts them all, newest first, in one transaction scope, and redo repeats them in order.
class CommandGroup : public MapCommand {
public:
    explicit CommandGroup(std::string name) : name_(std::move(name)) {}
    // The name given, or the only part's.
    std::string name() const override;
    // A part that was applied already.
    void add(std::unique_ptr<MapCommand> part) { parts_.push_back(std::move(part)); }
    bool empty() const { return parts_.empty(); }
    // The group as applied: its parts were, each as it was added.
    void markApplied();

protected:
    bool prepare(MapCommandContext&) override { return !parts_.empty(); }
    bool writeStore(MapCommandContext& context, bool forward) override;
    void updateModel(MapModel& model, bool forward) override;
    bool writeSettings(MapCommandContext& context, bool forward) override;
    bool touchesStore() const override;

private:
    std::string name_;
    std::vector<std::unique_ptr<MapCommand>> parts_;
};
