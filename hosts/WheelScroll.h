#pragma once

#include <cmath>

#include "engine/Types.h"

// How far one notch of the mouse wheel moves the content, and in which direction: turning the
// wheel away from you (positive y) shows what lies above, so the content moves down (window
// y points up); tilting it right shows what lies right, so the content moves left.
namespace wheel_scroll {

inline constexpr float kPointsPerNotch = 60;

// With Ctrl held a notch away from you zooms in by this factor, one towards you out.
inline constexpr float kZoomPerNotch = 1.1f;

inline float zoomFactor(float notchesY) {
    return std::pow(kZoomPerNotch, notchesY);
}

inline eng::Vec2 contentDelta(float notchesX, float notchesY) {
    return {-notchesX * kPointsPerNotch, -notchesY * kPointsPerNotch};
}

}  // namespace wheel_scroll
