/*
 * Keeps two stacks of commands: an edit moves to the undone stack when reverted and back when
 * applied again. New commands enter through perform(), either as a step of their own or into the
 * open group, which endGroup() turns into one step.
 */
#include "map/UndoHistory.h"

#include <utility>

bool UndoHistory::perform(std::unique_ptr<MapCommand> command, MapCommandContext& context) {
    if (!command || !command->apply(context)) return false;
    if (group_) {
        group_->add(std::move(command));
    } else {
        push(std::move(command));
    }
    return true;
}

void UndoHistory::push(std::unique_ptr<MapCommand> command) {
    // Runs for a group only when it closes, so redo steps outlive a group that ends empty.
    undone_.clear();
    done_.push_back(std::move(command));
    while (done_.size() > depth_) done_.pop_front();
}

void UndoHistory::beginGroup(const std::string& name) {
    if (groupDepth_++ == 0) group_ = std::make_unique<CommandGroup>(name);
}

void UndoHistory::endGroup() {
    if (groupDepth_ == 0 || --groupDepth_ > 0) return;
    std::unique_ptr<CommandGroup> group = std::move(group_);
    if (group->empty()) return;
    group->markApplied();
    push(std::move(group));
}

bool UndoHistory::undo(MapCommandContext& context) {
    // Not in the middle of a group: its parts would be undone under it.
    if (group_) return false;
    // The step changes stacks only after revert() succeeds.
    if (done_.empty() || !done_.back()->revert(context)) return false;
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    return true;
}

bool UndoHistory::redo(MapCommandContext& context) {
    if (group_) return false;
    if (undone_.empty() || !undone_.back()->apply(context)) return false;
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return true;
}

std::string UndoHistory::nextUndoName() const {
    return done_.empty() ? std::string() : done_.back()->name();
}

void UndoHistory::clear() {
    done_.clear();
    undone_.clear();
    // Dropping an open group also zeroes its depth, so a late endGroup() returns at once.
    group_.reset();
    groupDepth_ = 0;
}
