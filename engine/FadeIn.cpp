/*
 * Raises a node's opacity linearly from the value captured at start to 255.
 */
#include "FadeIn.h"

#include <cmath>

#include "Node.h"

namespace eng {

RefPtr<FadeIn> FadeIn::create(float duration) {
    auto a = makeRef<FadeIn>();
    a->duration_ = duration;
    return a;
}

void FadeIn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeIn::update(float t) {
    if (!target_) return;
    // From 55, t = 0.5 gives 155; t above 1 counts as 1, since a byte holds no more than 255.
    const float o = from_ + (255.f - from_) * std::min(t, 1.f);
    target_->setOpacity(static_cast<uint8_t>(std::lround(o)));
}

}  // namespace eng
