/*
 * Runs actions on nodes and keeps two views of them in step: entries_ holds them in order of
 * arrival, byTarget_ holds iterators into that list per node. A removal first leaves the index,
 * then goes through retire, which stops the action and erases its entry, or leaves the erasing to
 * the end of update while a step is under way. The hasActions_ flag on a node spares the lookup
 * when it has none.
 */
#include "ActionManager.h"

#include <algorithm>
#include <iterator>

#include "Node.h"

namespace eng {

void ActionManager::addAction(const RefPtr<Action>& action, Node* target) {
    if (!action || !target) return;
    action->startWithTarget(target);
    entries_.push_back({action, target, false});
    // List iterators stay valid while other entries come and go, so the index can hold them.
    byTarget_[target].push_back(std::prev(entries_.end()));
    target->hasActions_ = true;
}

void ActionManager::unindex(Entries::iterator it) {
    auto found = byTarget_.find(it->target);
    if (found == byTarget_.end()) return;
    std::vector<Entries::iterator>& list = found->second;
    list.erase(std::find(list.begin(), list.end(), it));
    if (list.empty()) {
        // The flag and the map entry go together with the node's last action, so a listed node has
        // at least one.
        it->target->hasActions_ = false;
        byTarget_.erase(found);
    }
}

void ActionManager::retire(const std::vector<Entries::iterator>& gone) {
    // The whole batch is marked before the first stop runs, so whatever a stop sets off sees these
    // entries as removed.
    for (Entries::iterator it : gone) it->removed = true;
    for (Entries::iterator it : gone) it->action->stop();
    if (updating_) {
        retired_.insert(retired_.end(), gone.begin(), gone.end());
        return;
    }
    // Releasing an action can release the last hold on a node, whose destructor comes back
    // here: erase the entries first and let the actions go once the lists are consistent.
    std::vector<RefPtr<Action>> dropped;
    dropped.reserve(gone.size());
    for (Entries::iterator it : gone) {
        dropped.push_back(std::move(it->action));
        entries_.erase(it);
    }
}

void ActionManager::removeAction(Action* action) {
    // A stopped action has no target, so removing it again does nothing.
    if (!action || !action->getTarget() || !action->getTarget()->hasActions_) return;
    auto found = byTarget_.find(action->getTarget());
    if (found == byTarget_.end()) return;
    // Collected first, because unindex erases from the very vector walked here and may drop it
    // altogether.
    std::vector<Entries::iterator> gone;
    for (Entries::iterator it : found->second) {
        if (it->action.get() == action) gone.push_back(it);
    }
    for (Entries::iterator it : gone) unindex(it);
    retire(gone);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target || !target->hasActions_) return;
    target->hasActions_ = false;
    auto found = byTarget_.find(target);
    if (found == byTarget_.end()) return;
    const std::vector<Entries::iterator> gone = std::move(found->second);
    byTarget_.erase(found);
    retire(gone);
}

void ActionManager::removeAllActions() {
    std::vector<Entries::iterator> gone;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        // Entries already marked wait in retired_; taking them again would erase them twice.
        if (!it->removed) gone.push_back(it);
    }
    // The map's keys are const, so the flag is reached through an entry. Lists here are not empty,
    // which makes front() valid.
    for (auto& [target, list] : byTarget_) list.front()->target->hasActions_ = false;
    byTarget_.clear();
    retire(gone);
}

int ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    if (!target || !target->hasActions_) return 0;
    auto found = byTarget_.find(target);
    return found == byTarget_.end() ? 0 : static_cast<int>(found->second.size());
}

void ActionManager::update(float dt) {
    if (updating_ || entries_.empty()) return;
    updating_ = true;
    // Entries are only marked while stepping, so the iterators hold; the last one now ends the
    // walk, which leaves out whatever the steps add.
    const Entries::iterator last = std::prev(entries_.end());
    for (Entries::iterator it = entries_.begin();; ++it) {
        if (!it->removed && it->target->isRunning()) {
            // Both stay alive through the step, whatever a callback inside removes.
            RefPtr<Action> action = it->action;
            RefPtr<Node> target(it->target);
            action->step(dt);
            // A callback in the step may have removed this action already; it must not be retired
            // a second time.
            if (!it->removed && action->isDone()) {
                unindex(it);
                retire({it});
            }
        }
        if (it == last) break;
    }
    // Cleared before the actions are released: a node destroyed by that may call back to remove
    // actions, which are then erased directly and leave the local list alone.
    updating_ = false;
    std::vector<Entries::iterator> gone;
    gone.swap(retired_);
    std::vector<RefPtr<Action>> dropped;
    dropped.reserve(gone.size());
    for (Entries::iterator it : gone) {
        dropped.push_back(std::move(it->action));
        entries_.erase(it);
    }
}

bool ActionManager::hasRunningActions() const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return !e.removed && e.target && e.target->isRunning(); });
}

}  // namespace eng
