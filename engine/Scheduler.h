#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Node;

// Interval timers on nodes. A timer fires on the first frame at which at least its interval
// has passed since it started or last fired (then its count restarts from zero), at most once a
// frame. Timers of a node advance only while the node is in the running scene. Scheduling an
// existing key again replaces its interval and callback and restarts it. A callback may add and
// remove timers (its own included) and remove nodes; timers added by a callback start counting
// next frame.
class Scheduler {
public:
    void schedule(Node* target, const std::string& key, std::function<void(float)> fn, float interval);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAllForTarget(Node* target);
    void unscheduleAll();
    bool isScheduled(const Node* target, const std::string& key) const;
    // Runs due timers; the callback gets the time since the timer last fired.
    void update(float dt);

private:
    struct Timer {
        Node* target;
        std::string key;
        std::function<void(float)> fn;
        double interval;
        double elapsed;
        bool removed;
    };
    void markRemoved(Timer& t);
    void compact();
    std::vector<Timer> timers_;
    bool updating_ = false;
};

}  // namespace eng
