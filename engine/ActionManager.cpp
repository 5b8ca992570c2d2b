#include "ActionManager.h"

#include <algorithm>

#include "Node.h"

namespace eng {

void ActionManager::addAction(const RefPtr<Action>& action, Node* target) {
    if (!action || !target) return;
    action->startWithTarget(target);
    entries_.push_back({action, target, false});
}

void ActionManager::removeAction(Action* action) {
    for (Entry& e : entries_) {
        if (e.removed || e.action.get() != action) continue;
        e.removed = true;
        e.action->stop();
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    bool any = false;
    for (Entry& e : entries_) {
        if (e.removed || e.target != target) continue;
        e.removed = true;
        e.action->stop();
        any = true;
    }
    if (any && !updating_) compact();
}

void ActionManager::removeAllActions() {
    for (Entry& e : entries_) {
        if (e.removed) continue;
        e.removed = true;
        e.action->stop();
    }
    if (!updating_) compact();
}

int ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [target](const Entry& e) {
        return !e.removed && e.target == target;
    }));
}

void ActionManager::update(float dt) {
    if (updating_) return;
    updating_ = true;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].removed || !entries_[i].target->isRunning()) continue;
        // Both stay alive through the step, whatever a callback inside removes.
        RefPtr<Action> action = entries_[i].action;
        RefPtr<Node> target(entries_[i].target);
        action->step(dt);
        if (!entries_[i].removed && action->isDone()) {
            entries_[i].removed = true;
            action->stop();
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    // Releasing an action can release the last hold on a node, whose destructor comes back
    // here: take the dead entries out first and let them go once the list is consistent.
    if (std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; })) return;
    std::vector<Entry> live, dead;
    live.reserve(entries_.size());
    for (Entry& e : entries_) (e.removed ? dead : live).push_back(std::move(e));
    entries_.swap(live);
    dead.clear();
}

}  // namespace eng
