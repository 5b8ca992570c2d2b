#pragma once

#include <algorithm>

#include "engine/Types.h"

// The Star Tree's numbers without any node: where children fan out around their parent, how far
// apart the fisheye pass puts a node and its parent and how large it draws the node, and how far
// a drag step moves the root. Angles of fans are in degrees, distances in window points.
namespace star_geometry {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kRootStartAngle = 45;  // degrees: the root's first child
inline constexpr float kFullCircle = 360;
inline constexpr float kFanStep = 20;        // degrees between the children of a deeper node
inline constexpr int kRingSize = 6;          // children per ring of a deeper node
inline constexpr float kRingGrowth = 50;     // times scaleX, for each further ring
inline constexpr float kFisheyeReach = 350;  // length at the screen centre, per unit of rho
inline constexpr float kFisheyePull = 0.7f;  // length lost per point the parent is off centre
inline constexpr float kMinLength = 10;      // times scaleX
inline constexpr float kScaleDivisor = 250;  // per unit of rho: length / this is the scale
inline constexpr float kMinScale = 0.1f;
inline constexpr float kFullRatio = 100;       // distanceRatio of a node one baseRadius away
inline constexpr float kDragDamping = 0.006f;  // per point between the root and the drag's start
inline constexpr float kTapSlop = 10;          // times scaleX: less is a tap

// Child placement state of one node.
struct Fan {
    float startAngle = 0;  // where a new ring starts
    float childAngle = 0;  // the next child's direction
    float angleStep = 0;
};

// The root's children go round the full circle from 45 degrees in steps of floor(360 / n).
Fan rootFan(int childCount);
// A deeper node's children fan out 20 degrees apart over an arc centred on its own direction;
// seven or more children are placed in rings of six from -50 to +50 degrees.
Fan branchFan(float directionDegrees, int childCount);

// Direction from one point to another: degrees, and radians.
float directionDegrees(eng::Vec2 from, eng::Vec2 to);
float directionRadians(eng::Vec2 from, eng::Vec2 to);

// Distance between parent and node in percent of baseRadius (0 for a baseRadius of 0).
float distanceRatio(eng::Vec2 parent, eng::Vec2 node, float baseRadius);

// rho of the fisheye pass: distanceRatio / 100 * scaleX. A node lying on its parent (ratio 0)
// counts as one baseRadius away, so that its scale stays finite.
float fisheyeRho(float distanceRatio, float scaleX);
// 350 rho - 0.7 d, at least 10 scaleX; d is the parent's distance to the screen centre. Inline,
// as is the scale: a drag step works both out for every node.
inline float fisheyeLength(float rho, float parentToCentre, float scaleX) {
    return std::max(kFisheyeReach * rho - kFisheyePull * parentToCentre, kMinLength * scaleX);
}
// length / (250 rho), at least 0.1.
inline float fisheyeScale(float length, float rho) {
    if (rho <= 0) return kMinScale;
    return std::max(length / (kScaleDivisor * rho), kMinScale);
}
// The root's scale at distance d from the centre, worked out with rho = scaleX; false when the
// length is 10 scaleX or less, and the root keeps its scale.
bool rootScale(float rootToCentre, float scaleX, float& scale);

// How far the root moves for one drag step from touchPrev to touchNow: one to one when the drag
// began within 1 / 0.006 scaleX of the root, slower the farther away it began. A step of zero
// length moves nothing.
eng::Vec2 dragStep(eng::Vec2 touchPrev, eng::Vec2 touchNow, eng::Vec2 touchStart, eng::Vec2 rootAtTouchStart,
                   float scaleX);

// Whether a touch that moved this far is a tap (exactly the slop is a drag).
bool isTap(float moved, float scaleX);

}  // namespace star_geometry
