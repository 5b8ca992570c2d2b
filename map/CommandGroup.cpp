/*
 * Runs a list of commands as one undo step by passing the store, model and settings calls on to
 * them, first to last going forward and last to first going back. The group does not call its
 * parts' prepare, so each part must have gone through its own apply before it is added.
 */
#include "map/CommandGroup.h"

std::string CommandGroup::name() const {
    return parts_.size() == 1 ? parts_.front()->name() : name_;
}

// With the flag set, revert is accepted without an apply of the group, and a later apply skips
// prepare and replays the parts.
void CommandGroup::markApplied() {
    prepared_ = true;
}

bool CommandGroup::writeStore(MapCommandContext& context, bool forward) {
    // The parts' scopes join the group's.
    if (forward) {
        for (auto& p : parts_) {
            if (p->touchesStore() && !p->writeStore(context, true)) return false;
        }
    } else {
        for (auto p = parts_.rbegin(); p != parts_.rend(); ++p) {
            if ((*p)->touchesStore() && !(*p)->writeStore(context, false)) return false;
        }
    }
    return true;
}

void CommandGroup::updateModel(MapModel& model, bool forward) {
    if (forward) {
        for (auto& p : parts_) p->updateModel(model, true);
    } else {
        for (auto p = parts_.rbegin(); p != parts_.rend(); ++p) (*p)->updateModel(model, false);
    }
}

bool CommandGroup::writeSettings(MapCommandContext& context, bool forward) {
    bool ok = true;
    if (forward) {
        // The call stands before ok, so a part that fails does not keep the later ones from
        // writing.
        for (auto& p : parts_) ok = p->writeSettings(context, true) && ok;
    } else {
        for (auto p = parts_.rbegin(); p != parts_.rend(); ++p)
            ok = (*p)->writeSettings(context, false) && ok;
    }
    return ok;
}

bool CommandGroup::touchesStore() const {
    for (const auto& p : parts_) {
        if (p->touchesStore()) return true;
    }
    return false;
}
