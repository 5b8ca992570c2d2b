/*
 * Scales a node's opacity linearly from its starting value down to 0.
 */
#include "FadeOut.h"

#include <cmath>

#include "Node.h"

namespace eng {

RefPtr<FadeOut> FadeOut::create(float duration) {
    auto a = makeRef<FadeOut>();
    a->duration_ = duration;
    return a;
}

void FadeOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeOut::update(float t) {
    if (!target_) return;
    // From 200, t = 0.25 gives 150; capping t at 1 keeps the result from going negative.
    const float o = from_ * (1.f - std::min(t, 1.f));
    target_->setOpacity(static_cast<uint8_t>(std::lround(o)));
}

}  // namespace eng
