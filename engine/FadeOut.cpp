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
    constexpr float to = 0;
    const float v = t >= 1 ? to : from_ + (to - from_) * t;
    target_->setOpacity(static_cast<uint8_t>(std::lround(v)));
}

}  // namespace eng
