#include "map/UndoHistory.h"

#include <utility>

bool UndoHistory::perform(std::unique_ptr<MapCommand> command, MapCommandContext& context) {
    if (!command || !command->apply(context)) return false;
    undone_.clear();
    done_.push_back(std::move(command));
    while (done_.size() > depth_) done_.pop_front();
    return true;
}

bool UndoHistory::undo(MapCommandContext& context) {
    if (done_.empty() || !done_.back()->revert(context)) return false;
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    return true;
}

bool UndoHistory::redo(MapCommandContext& context) {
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
}
