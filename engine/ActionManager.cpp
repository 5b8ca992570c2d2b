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
    for (Entry& e : entries_)
        if (e.action.get() == action && !e.removed) {
            e.removed = true;
            e.action->stop();
        }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (Entry& e : entries_)
        if (e.target == target && !e.removed) {
            e.removed = true;
            e.action->stop();
        }
}

void ActionManager::removeAllActions() {
    for (Entry& e : entries_) e.removed = true;
    if (!updating_) entries_.clear();
}

int ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    int n = 0;
    for (const Entry& e : entries_)
        if (e.target == target && !e.removed) ++n;
    return n;
}

void ActionManager::update(float dt) {
    updating_ = true;
    const size_t count = entries_.size();  // actions added during this frame start next frame
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        if (entries_[i].removed) continue;
        Node* target = entries_[i].target;
        if (!target->isRunning()) continue;
        RefPtr<Node> keepNode(target);
        RefPtr<Action> action = entries_[i].action;
        action->step(dt);
        if (!entries_[i].removed && action->isDone()) {
            entries_[i].removed = true;
            action->stop();
        }
    }
    updating_ = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                   entries_.end());
}

}  // namespace eng
