/*
 * Plain arithmetic for placing nodes and moving the root, with no state kept between calls. The
 * ratio from distanceRatio goes into fisheyeRho, whose rho the header's inline length and scale
 * functions take.
 */
#include "startree/StarTreeGeometry.h"

#include <algorithm>
#include <cmath>

namespace star_geometry {

Fan rootFan(int childCount) {
    Fan f;
    // Whole-degree division: seven children get steps of 51, leaving 54 degrees between the last
    // and the first.
    f.angleStep =
        childCount > 0 ? static_cast<float>(static_cast<int>(kFullCircle) / childCount) : kFullCircle;
    f.childAngle = f.startAngle = kRootStartAngle;
    return f;
}

Fan branchFan(float direction, int childCount) {
    Fan f;
    f.angleStep = kFanStep;
    f.startAngle = f.childAngle = direction;
    if (childCount >= 2) {
        // Five children around 90 degrees have four gaps and start at 50; from six on the arc
        // stays at five gaps.
        const int gaps = std::min(childCount, kRingSize) - 1;
        f.startAngle = f.childAngle = direction - gaps * kFanStep / 2;
    }
    return f;
}

float directionDegrees(eng::Vec2 from, eng::Vec2 to) {
    return directionRadians(from, to) * 180 / kPi;
}

float directionRadians(eng::Vec2 from, eng::Vec2 to) {
    return std::atan2(to.y - from.y, to.x - from.x);
}

float distanceRatio(eng::Vec2 parent, eng::Vec2 node, float baseRadius) {
    if (baseRadius == 0) return 0;
    return parent.distance(node) * kFullRatio / baseRadius;
}

float fisheyeRho(float ratio, float scaleX) {
    if (ratio == 0) ratio = kFullRatio;
    return ratio / kFullRatio * scaleX;
}

bool rootScale(float rootToCentre, float scaleX, float& scale) {
    const float s = kFisheyeReach * scaleX - kFisheyePull * rootToCentre;
    // At scaleX 1 and 100 points off centre, s is 280 and the scale 1.12; from about 486 points,
    // scale is left unwritten.
    if (s <= kMinLength * scaleX || scaleX <= 0) return false;
    scale = s / (kScaleDivisor * scaleX);
    return true;
}

eng::Vec2 dragStep(eng::Vec2 touchPrev, eng::Vec2 touchNow, eng::Vec2 touchStart, eng::Vec2 rootAtTouchStart,
                   float scaleX) {
    const eng::Vec2 delta = touchNow - touchPrev;
    float step = delta.length();
    // Also keeps the last line from dividing by zero.
    if (step == 0) return {};
    const float damping = kDragDamping * rootAtTouchStart.distance(touchStart);
    // At scaleX 1, a drag begun 500 points from the root has damping 3, so 30 points of touch move
    // it 10.
    if (damping > scaleX) step /= damping;
    return delta * (step / delta.length());
}

bool isTap(float moved, float scaleX) {
    return moved < kTapSlop * scaleX;
}

}  // namespace star_geometry
