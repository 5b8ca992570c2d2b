#include "Action.h"

#include <algorithm>

namespace eng {

namespace {
// Float frame times do not add up exactly (12 frames of 1/60 s fall a hair short of 0.2 s).
constexpr double kTimeTolerance = 1e-6;
}  // namespace

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += std::max(0.f, dt);
    const bool done = elapsed_ + kTimeTolerance >= duration_;
    update(done ? 1.f : static_cast<float>(elapsed_ / duration_));
}

bool ActionInterval::isDone() const {
    return elapsed_ + kTimeTolerance >= duration_;
}

float ActionInterval::getOvershoot() const {
    return static_cast<float>(std::max(0.0, elapsed_ - duration_));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
    overshoot_ = 0;
}

void ActionInstant::step(float dt) {
    if (done_) return;
    done_ = true;
    overshoot_ = std::max(0.f, dt);
    update(1);
}

}  // namespace eng
