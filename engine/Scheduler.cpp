#include "Scheduler.h"

#include <algorithm>
#include <iterator>

#include "Node.h"

namespace eng {

namespace {
// Float frame times do not add up exactly (12 frames of 1/60 s fall a hair short of 0.2 s).
constexpr double kTimeTolerance = 1e-6;
}  // namespace

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> fn,
                         float interval) {
    if (!target || !fn) return;
    unscheduleKey(target, key);
    timers_.push_back({target, key, std::move(fn), std::max(0.f, interval), 0.0, false});
    byTarget_[target].push_back(std::prev(timers_.end()));
    target->hasTimers_ = true;
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    unscheduleKey(target, key);
}

void Scheduler::unscheduleKey(Node* target, const std::string& key) {
    if (!target || !target->hasTimers_) return;
    auto found = byTarget_.find(target);
    if (found == byTarget_.end()) return;
    std::vector<Timers::iterator>& list = found->second;
    std::vector<Timers::iterator> gone;
    auto keep =
        std::stable_partition(list.begin(), list.end(), [&](Timers::iterator it) { return it->key != key; });
    gone.assign(keep, list.end());
    list.erase(keep, list.end());
    if (list.empty()) {
        target->hasTimers_ = false;
        byTarget_.erase(found);
    }
    retire(gone);
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    if (!target || !target->hasTimers_) return;
    target->hasTimers_ = false;
    auto found = byTarget_.find(target);
    if (found == byTarget_.end()) return;
    const std::vector<Timers::iterator> gone = std::move(found->second);
    byTarget_.erase(found);
    retire(gone);
}

void Scheduler::unscheduleAll() {
    std::vector<Timers::iterator> gone;
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (!it->removed) gone.push_back(it);
    }
    for (auto& [target, list] : byTarget_) list.front()->target->hasTimers_ = false;
    byTarget_.clear();
    retire(gone);
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    if (!target || !target->hasTimers_) return false;
    auto found = byTarget_.find(target);
    if (found == byTarget_.end()) return false;
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](Timers::iterator it) { return it->key == key; });
}

void Scheduler::retire(const std::vector<Timers::iterator>& gone) {
    if (gone.empty()) return;
    for (Timers::iterator it : gone) it->removed = true;
    if (updating_) {
        retired_.insert(retired_.end(), gone.begin(), gone.end());
        return;
    }
    // Dropping a callback can release the last hold on a node, whose destructor comes back
    // here: erase the timers first and let the callbacks go once the lists are consistent.
    std::vector<std::function<void(float)>> dropped;
    dropped.reserve(gone.size());
    for (Timers::iterator it : gone) {
        dropped.push_back(std::move(it->fn));
        timers_.erase(it);
    }
}

void Scheduler::update(float dt) {
    if (updating_ || timers_.empty()) return;
    updating_ = true;
    // Timers are only marked while they run, so the iterators hold; the last one now ends the
    // walk: timers added by callbacks wait for the next frame.
    const Timers::iterator last = std::prev(timers_.end());
    for (Timers::iterator it = timers_.begin();; ++it) {
        Timer& t = *it;
        if (!t.removed && t.target->isRunning()) {
            t.elapsed += std::max(0.f, dt);
            if (t.elapsed + kTimeTolerance >= t.interval) {
                const float since = static_cast<float>(t.elapsed);
                t.elapsed = 0;
                // The callback may unschedule this timer or destroy its captures' owner: call a
                // copy, with the target held.
                std::function<void(float)> fn = t.fn;
                RefPtr<Node> hold(t.target);
                fn(since);
            }
        }
        if (it == last) break;
    }
    updating_ = false;
    std::vector<Timers::iterator> gone;
    gone.swap(retired_);
    std::vector<std::function<void(float)>> dropped;
    dropped.reserve(gone.size());
    for (Timers::iterator it : gone) {
        dropped.push_back(std::move(it->fn));
        timers_.erase(it);
    }
}

double Scheduler::secondsUntilDue() const {
    double soonest = kNeverDue;
    for (const Timer& t : timers_) {
        if (t.removed || !t.target->isRunning()) continue;
        soonest = std::min(soonest, std::max(0.0, t.interval - t.elapsed - kTimeTolerance));
    }
    return soonest;
}

void Scheduler::passIdleTime(double seconds) {
    if (!(seconds > 0)) return;
    for (Timer& t : timers_) {
        if (t.removed || !t.target->isRunning()) continue;
        t.elapsed = std::max(t.elapsed, std::min(t.elapsed + seconds, t.interval));
    }
}

}  // namespace eng
