#include "Scheduler.h"

#include <algorithm>

#include "Node.h"

namespace eng {

namespace {
// Float frame times do not add up exactly (12 frames of 1/60 s fall a hair short of 0.2 s).
constexpr double kTimeTolerance = 1e-6;
}  // namespace

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> fn,
                         float interval) {
    if (!target || !fn) return;
    for (Timer& t : timers_) {
        if (!t.removed && t.target == target && t.key == key) markRemoved(t);
    }
    timers_.push_back({target, key, std::move(fn), std::max(0.f, interval), 0.0, false});
    if (!updating_) compact();
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (Timer& t : timers_) {
        if (!t.removed && t.target == target && t.key == key) markRemoved(t);
    }
    if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    bool any = false;
    for (Timer& t : timers_) {
        if (!t.removed && t.target == target) {
            markRemoved(t);
            any = true;
        }
    }
    if (any && !updating_) compact();
}

void Scheduler::unscheduleAll() {
    for (Timer& t : timers_) {
        if (!t.removed) markRemoved(t);
    }
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return !t.removed && t.target == target && t.key == key; });
}

void Scheduler::update(float dt) {
    if (updating_) return;
    updating_ = true;
    const size_t n = timers_.size();  // timers added by callbacks wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Timer& t = timers_[i];
        if (t.removed || !t.target->isRunning()) continue;
        t.elapsed += std::max(0.f, dt);
        if (t.elapsed + kTimeTolerance < t.interval) continue;
        const float since = static_cast<float>(t.elapsed);
        t.elapsed = 0;
        // The callback may unschedule this timer or destroy its captures' owner: call a copy,
        // with the target held, and do not touch t afterwards (the vector may have grown).
        std::function<void(float)> fn = t.fn;
        RefPtr<Node> hold(t.target);
        fn(since);
    }
    updating_ = false;
    compact();
}

void Scheduler::markRemoved(Timer& t) {
    t.removed = true;
}

void Scheduler::compact() {
    // Dropping a callback can release the last hold on a node, whose destructor comes back
    // here: take the dead timers out first and let them go once the list is consistent.
    if (std::none_of(timers_.begin(), timers_.end(), [](const Timer& t) { return t.removed; })) return;
    std::vector<Timer> live, dead;
    live.reserve(timers_.size());
    for (Timer& t : timers_) (t.removed ? dead : live).push_back(std::move(t));
    timers_.swap(live);
    dead.clear();
}

}  // namespace eng
