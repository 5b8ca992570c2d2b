#include "editor/ChildPlacement.h"

#include <cmath>

namespace child_placement {

namespace {
constexpr double kDegToRad = M_PI / 180.0;
}  // namespace

bool strictlyInside(eng::Vec2 point, eng::Vec2 centre, float halfWidth, float halfHeight) {
    return centre.x - halfWidth < point.x && point.x < centre.x + halfWidth &&
           centre.y - halfHeight < point.y && point.y < centre.y + halfHeight;
}

bool boxesOverlap(eng::Vec2 centreA, eng::Size halfA, eng::Vec2 centreB, eng::Size halfB) {
    return std::abs(centreA.x - centreB.x) < halfA.width + halfB.width &&
           std::abs(centreA.y - centreB.y) < halfA.height + halfB.height;
}

eng::Vec2 pointOnRing(eng::Vec2 centre, float angleDegrees, float distance) {
    const double radians = angleDegrees * kDegToRad;
    return eng::Vec2(static_cast<float>(centre.x + std::cos(radians) * distance),
                     static_cast<float>(centre.y + std::sin(radians) * distance));
}

eng::Vec2 findFreeSpot(Search& search, const std::function<float()>& nextAngle,
                       const std::function<bool(eng::Vec2)>& isTaken) {
    for (;;) {
        ++search.attempts;
        const eng::Vec2 candidate = pointOnRing(search.parent, nextAngle(), search.distance);
        if (!isTaken(candidate)) return candidate;
        if (search.attempts > search.attemptsPerRing) {
            search.attempts = 0;
            search.distance += search.ringGrowth;
        }
    }
}

}  // namespace child_placement
