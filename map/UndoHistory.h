#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include "map/CommandGroup.h"
#include "map/MapCommand.h"

// The edits of the open map that can be undone and redone, newest last. Kept in memory only.
class UndoHistory {
public:
    static constexpr size_t kDefaultDepth = 1000;
    explicit UndoHistory(size_t depth = kDefaultDepth) : depth_(depth == 0 ? 1 : depth) {}

    // Applies the command; when it applied, it becomes the newest step and whatever could be
    // redone is dropped (beyond the depth, the oldest step goes). A refused command leaves the
    // history as it was.
    bool perform(std::unique_ptr<MapCommand> command, MapCommandContext& context);
    // Reverts the newest step; a step the store refuses to revert stays where it was.
    bool undo(MapCommandContext& context);
    bool redo(MapCommandContext& context);
    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    size_t undoCount() const { return done_.size(); }
    size_t redoCount() const { return undone_.size(); }
    // The name of the step the next undo reverts ("" when none).
    std::string nextUndoName() const;
    void clear();

    // While a group is open, applied commands join it instead of becoming steps; ending it
    // makes one step of them (none when nothing applied). Groups do not nest: a second begin
    // joins the open one, and only the matching end closes it.
    void beginGroup(const std::string& name);
    void endGroup();
    bool inGroup() const { return group_ != nullptr; }

private:
    void push(std::unique_ptr<MapCommand> command);
    size_t depth_;
    std::deque<std::unique_ptr<MapCommand>> done_;
    std::deque<std::unique_ptr<MapCommand>> undone_;
    std::unique_ptr<CommandGroup> group_;
    int groupDepth_ = 0;
};
