#include "RepeatForever.h"

namespace eng {

RefPtr<RepeatForever> RepeatForever::create(const RefPtr<ActionInterval>& inner) {
    auto r = makeRef<RepeatForever>();
    r->inner_ = inner;
    return r;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!inner_ || !target_) return;
    RefPtr<ActionInterval> inner = inner_;
    inner->step(dt);
    // A round that ended this frame starts again with the time left over; an inner action
    // without duration runs at most once a frame.
    while (target_ && inner->isDone()) {
        const float left = inner->getOvershoot();
        inner->stop();
        inner->startWithTarget(target_);
        if (left <= 0 || inner->getDuration() <= 0) break;
        inner->step(left);
    }
}

void RepeatForever::stop() {
    if (inner_ && inner_->getTarget()) inner_->stop();
    Action::stop();
}

}  // namespace eng
