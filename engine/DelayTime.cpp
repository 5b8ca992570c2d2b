/*
 * The action stores its duration and has an empty update, so it takes up time without changing its
 * target.
 */
#include "DelayTime.h"

namespace eng {

RefPtr<DelayTime> DelayTime::create(float duration) {
    auto a = makeRef<DelayTime>();
    a->duration_ = duration;
    return a;
}

void DelayTime::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
}

void DelayTime::update(float) {}

}  // namespace eng
