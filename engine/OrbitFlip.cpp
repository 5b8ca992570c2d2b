#include "OrbitFlip.h"

#include <cmath>

#include "Node.h"

namespace eng {

RefPtr<OrbitFlip> OrbitFlip::create(float duration, float, float, float angleZ, float deltaAngleZ, float,
                                    float) {
    auto a = makeRef<OrbitFlip>();
    a->duration_ = duration;
    a->angleZ_ = angleZ;
    a->deltaAngleZ_ = deltaAngleZ;
    return a;
}

void OrbitFlip::update(float t) {
    if (!target_) return;
    const double deg = angleZ_ + deltaAngleZ_ * t;
    double f = std::cos(deg * M_PI / 180.0);
    if (std::fabs(f) < 1e-9) f = 0;
    if (t >= 1 && std::fabs(std::fabs(f) - 1) < 1e-6) f = f < 0 ? -1 : 1;
    target_->setFlipFactorX(static_cast<float>(f));
}

void OrbitFlip::stop() { ActionInterval::stop(); }

}  // namespace eng
