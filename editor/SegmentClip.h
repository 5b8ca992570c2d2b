#pragma once

#include "engine/Types.h"

// Cuts the segment from a to b down to the part inside the box [minX, maxX] x [minY, maxY].
// Returns false (a and b unchanged) when no part of it lies inside.
bool clipSegmentToBox(eng::Vec2& a, eng::Vec2& b, float minX, float minY, float maxX, float maxY);
