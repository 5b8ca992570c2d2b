#include "RepeatForever.h"

namespace eng {

RefPtr<RepeatForever> RepeatForever::create(const RefPtr<ActionInterval>& inner) {
    auto a = makeRef<RepeatForever>();
    a->inner_ = inner;
    return a;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!inner_ || !target_) return;
    RefPtr<RepeatForever> keep(this);
    inner_->step(dt);
    if (target_ && inner_->isDone()) {
        const float over = inner_->getOvershoot();
        Node* target = target_;
        inner_->stop();
        inner_->startWithTarget(target);
        if (over > 0) inner_->step(over);
    }
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

}  // namespace eng
