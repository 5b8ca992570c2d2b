/*
 * Moves a node in a straight line from from_ to to_ as t grows.
 */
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
    // From t = 1 on, to_ is set directly, so rounding cannot leave the node slightly off.
    target_->setPosition(t >= 1 ? to_ : from_ + (to_ - from_) * t);
}

}  // namespace eng
