#include "Scheduler.h"

#include <algorithm>

#include "Node.h"

namespace eng {

namespace {
// Frame times summed in floats fall a hair short of round intervals (12 x 1/60 < 0.2).
constexpr double kTolerance = 1e-6;
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> fn, float interval) {
    for (Timer& t : timers_) {
        if (!t.removed && t.target == target && t.key == key) {
            t.removed = true;
        }
    }
    timers_.push_back({target, key, std::move(fn), interval, 0.0, false, ++serial_});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (Timer& t : timers_)
        if (t.target == target && t.key == key) t.removed = true;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (Timer& t : timers_)
        if (t.target == target) t.removed = true;
}

void Scheduler::unscheduleAll() {
    for (Timer& t : timers_) t.removed = true;
    if (!updating_) timers_.clear();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    for (const Timer& t : timers_)
        if (!t.removed && t.target == target && t.key == key) return true;
    return false;
}

void Scheduler::update(float dt) {
    updating_ = true;
    const unsigned lastSerial = serial_;  // timers made during this frame start next frame
    // Index loop: callbacks may append timers (which may reallocate the vector).
    for (size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i].removed || timers_[i].serial > lastSerial) continue;
        Node* target = timers_[i].target;
        if (!target->isRunning()) continue;
        timers_[i].elapsed += dt;
        if (timers_[i].elapsed + kTolerance < timers_[i].interval) continue;
        const float since = static_cast<float>(timers_[i].elapsed);
        timers_[i].elapsed = 0;
        // Keep the node alive while its callback runs; it may remove itself.
        RefPtr<Node> keep(target);
        auto fn = timers_[i].fn;
        fn(since);
    }
    updating_ = false;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.removed; }),
                  timers_.end());
}

}  // namespace eng
