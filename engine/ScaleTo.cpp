/*
 * Interpolates a node's two scale factors linearly from what they are at the start to fixed end
 * values.
 */
#include "ScaleTo.h"

#include "Node.h"

namespace eng {

RefPtr<ScaleTo> ScaleTo::create(float duration, float s) {
    return create(duration, s, s);
}

RefPtr<ScaleTo> ScaleTo::create(float duration, float sx, float sy) {
    auto a = makeRef<ScaleTo>();
    a->duration_ = duration;
    a->toX_ = sx;
    a->toY_ = sy;
    return a;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // Ends on the exact target values, free of float rounding, and does not extrapolate past them.
    if (t >= 1) {
        target_->setScale(toX_, toY_);
    } else {
        target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
    }
}

}  // namespace eng
