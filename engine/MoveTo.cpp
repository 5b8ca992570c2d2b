#include "MoveTo.h"

#include "Node.h"

namespace eng {

RefPtr<MoveTo> MoveTo::create(float duration, Vec2 to) {
    auto a = makeRef<MoveTo>();
    a->duration_ = duration;
    a->to_ = to;
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        target_->setPosition(to_);
        return;
    }
    target_->setPosition(from_ + (to_ - from_) * t);
}

}  // namespace eng
