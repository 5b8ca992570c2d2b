#pragma once

#include <list>
#include <unordered_map>
#include <vector>

#include "Action.h"
#include "RefPtr.h"

namespace eng {

class Node;

// Runs the actions of all nodes. A callback inside an action may add or remove actions,
// including its own, and may remove the node it runs on. Actions are kept per node as well, so
// stopping a node's actions costs what that node has, not what all nodes have.
class ActionManager {
public:
    // Starts the action on target at once (it reads its start values now).
    void addAction(const RefPtr<Action>& action, Node* target);
    // An action runs on one node at a time: the one it was last started on.
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    int getNumberOfRunningActionsInTarget(const Node* target) const;
    // Steps every action whose target is in the running scene, in the order they were added.
    // Actions added while stepping take their first step next frame.
    void update(float dt);
    // Whether an action runs on a node of the running scene.
    bool hasRunningActions() const;

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target;
        bool removed;
    };
    using Entries = std::list<Entry>;
    // Takes the entries out of the running: marked removed and stopped, then erased, or, while
    // stepping, erased when the step is over (the step walks the list).
    void retire(const std::vector<Entries::iterator>& gone);
    void unindex(Entries::iterator it);

    Entries entries_;  // in order of arrival
    // Every node listed here has hasActions_ set.
    std::unordered_map<const Node*, std::vector<Entries::iterator>> byTarget_;
    std::vector<Entries::iterator> retired_;  // removed while stepping
    bool updating_ = false;
};

}  // namespace eng
