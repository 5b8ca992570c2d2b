#pragma once

#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Node;

// Interval timers on nodes. A timer fires on the first frame at which at least its interval
// has passed since it started or last fired (then its count restarts from zero), at most once a
// frame. Timers of a node advance only while the node is in the running scene. Scheduling an
// existing key again replaces its interval and callback and restarts it. A callback may add and
// remove timers (its own included) and remove nodes; timers added by a callback start counting
// next frame. Timers are kept per node as well, so a node's timers cost what that node has.
class Scheduler {
public:
    static constexpr double kNeverDue = 1e30;
    void schedule(Node* target, const std::string& key, std::function<void(float)> fn, float interval);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAllForTarget(Node* target);
    void unscheduleAll();
    bool isScheduled(const Node* target, const std::string& key) const;
    // Runs due timers, in the order they were scheduled; the callback gets the time since the
    // timer last fired.
    void update(float dt);
    // Seconds until the first live timer of a running node is due (0 when one is due now);
    // a very large number when there is none.
    double secondsUntilDue() const;
    // Time passed with no frame (the host waited, idle): each running timer counts it, at most
    // up to its due time, so the next frame fires what fell due meanwhile.
    void passIdleTime(double seconds);

private:
    struct Timer {
        Node* target;
        std::string key;
        std::function<void(float)> fn;
        double interval;
        double elapsed;
        bool removed;
    };
    using Timers = std::list<Timer>;
    // Takes the timers out of their target's index.
    void unscheduleKey(Node* target, const std::string& key);
    // Marks the timers removed, then erases them, or, while timers run, once they have run
    // (the run walks the list).
    void retire(const std::vector<Timers::iterator>& gone);

    Timers timers_;  // in order of scheduling
    // Every node listed here has hasTimers_ set.
    std::unordered_map<const Node*, std::vector<Timers::iterator>> byTarget_;
    std::vector<Timers::iterator> retired_;  // removed while timers run
    bool updating_ = false;
};

}  // namespace eng
