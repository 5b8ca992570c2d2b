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
    constexpr float to = 255;
    const float v = t >= 1 ? to : from_ + (to - from_) * t;
    target_->setOpacity(static_cast<uint8_t>(std::lround(v)));
}

}  // namespace eng
