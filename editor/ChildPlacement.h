#pragma once

#include <functional>

#include "engine/Types.h"

// The free-spot search for a new child, free of the scene: candidate points on a ring around the
// parent, tried in the directions a caller supplies until one is clear, the ring widening when the
// neighbourhood is crowded.
namespace child_placement {

// True when point lies strictly inside the box of the given centre and half sizes (an edge is outside).
bool strictlyInside(eng::Vec2 point, eng::Vec2 centre, float halfWidth, float halfHeight);

// True when two boxes (centres and half sizes) overlap with some area; boxes that only touch
// do not.
bool boxesOverlap(eng::Vec2 centreA, eng::Size halfA, eng::Vec2 centreB, eng::Size halfB);

// The point at distance from centre in the direction angleDegrees, worked out in double precision.
eng::Vec2 pointOnRing(eng::Vec2 centre, float angleDegrees, float distance);

struct Search {
    eng::Vec2 parent;      // the parent's stored position
    float distance = 0;    // the ring tried now; grows by ringGrowth
    float ringGrowth = 0;  // added once attempts passes attemptsPerRing
    int attemptsPerRing = 50;
    int attempts = 0;  // attempts on the current ring
};

// Tries nextAngle() directions until isTaken is false for the candidate, then returns it. After a
// taken candidate the ring widens once the attempt count is above attemptsPerRing (and the count
// starts again), so each ring gets attemptsPerRing + 1 tries.
eng::Vec2 findFreeSpot(Search& search, const std::function<float()>& nextAngle,
                       const std::function<bool(eng::Vec2)>& isTaken);

}  // namespace child_placement
