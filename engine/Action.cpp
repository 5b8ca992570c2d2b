#include "Action.h"

#include <algorithm>

namespace eng {

namespace {
constexpr double kTolerance = 1e-6;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstStep_ = true;
}

void ActionInterval::step(float dt) {
    if (firstStep_) {
        firstStep_ = false;
        elapsed_ = 0;
    }
    elapsed_ += dt;
    const double t = duration_ <= 0 ? 1.0 : std::min(1.0, elapsed_ / duration_);
    update(static_cast<float>(t + kTolerance >= 1.0 ? 1.0 : t));
}

bool ActionInterval::isDone() const { return !firstStep_ && elapsed_ + kTolerance >= duration_; }

float ActionInterval::getOvershoot() const { return static_cast<float>(std::max(0.0, elapsed_ - duration_)); }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    if (done_) return;
    done_ = true;
    update(1);
}

}  // namespace eng
