#include "OrbitFlip.h"

#include <cmath>

#include "Node.h"

namespace eng {

RefPtr<OrbitFlip> OrbitFlip::create(float duration, float /*radius*/, float /*deltaRadius*/, float angleZ,
                                    float deltaAngleZ, float /*angleX*/, float /*deltaAngleX*/) {
    auto a = makeRef<OrbitFlip>();
    a->duration_ = duration;
    a->angleZ_ = angleZ;
    a->deltaAngleZ_ = deltaAngleZ;
    return a;
}

void OrbitFlip::update(float t) {
    if (!target_) return;
    const double degrees = angleZ_ + static_cast<double>(deltaAngleZ_) * std::min(t, 1.f);
    target_->setFlipFactorX(static_cast<float>(std::cos(degrees * M_PI / 180.0)));
}

// Leaves the node turned as far as it got.
void OrbitFlip::stop() {
    ActionInterval::stop();
}

}  // namespace eng
