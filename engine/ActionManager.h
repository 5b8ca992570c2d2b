#pragma once

#include <vector>

#include "Action.h"
#include "RefPtr.h"

namespace eng {

class Node;

// Runs the actions of all nodes. A callback inside an action may add or remove actions,
// including its own, and may remove the node it runs on.
class ActionManager {
public:
    // Starts the action on target at once (it reads its start values now).
    void addAction(const RefPtr<Action>& action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    int getNumberOfRunningActionsInTarget(const Node* target) const;
    // Steps every action whose target is in the running scene. Actions added while stepping
    // take their first step next frame.
    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target;
        bool removed;
    };
    void compact();
    std::vector<Entry> entries_;
    bool updating_ = false;
};

}  // namespace eng
