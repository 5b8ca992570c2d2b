#pragma once

#include <array>

#include "engine/Types.h"

// Connector line styles and the colour of a line by its child's texture colour id.
namespace line_colors {

struct LineStyle {
    int id;
    const char* name;
};

inline constexpr int kStraight = 0;
inline constexpr int kDotted = 1;
inline constexpr int kCurved = 2;
inline constexpr int kDefaultLineType = kCurved;

inline constexpr std::array<LineStyle, 3> kLineStyles{{
    {kStraight, "Straight"},
    {kDotted, "Dotted"},
    {kCurved, "Curved"},
}};

// Radii are multiples of the app's horizontal font scale (2.0 on every device).
inline constexpr float kStraightRadiusFactor = 1.0f;
inline constexpr float kDottedRadiusFactor = 1.3f;
inline constexpr float kCurvedRadiusFactor = 1.6f;

// Dotted and curved rows: dots per child distance, and the vertical wave of the curved style.
inline constexpr float kDotsPerChildDistance = 40.0f;
inline constexpr float kWaveAmplitude = 10.0f;
inline constexpr float kWaveStep = 0.13f;

// Line colours for texture colour ids 1 to 12; any other id draws in kDefaultLineColor.
inline constexpr std::array<eng::Color3B, 12> kLineColors{{
    {95, 190, 95},    // 1
    {250, 150, 76},   // 2
    {85, 180, 230},   // 3
    {230, 230, 97},   // 4
    {95, 124, 236},   // 5
    {245, 90, 95},    // 6
    {85, 230, 150},   // 7
    {170, 100, 230},  // 8
    {240, 94, 150},   // 9
    {240, 115, 240},  // 10
    {130, 75, 75},    // 11
    {200, 200, 200},  // 12
}};
inline constexpr eng::Color3B kDefaultLineColor{200, 200, 200};

constexpr eng::Color3B lineColorFor(int textureColorId) {
    return (textureColorId >= 1 && textureColorId <= static_cast<int>(kLineColors.size()))
               ? kLineColors[static_cast<size_t>(textureColorId - 1)]
               : kDefaultLineColor;
}

}  // namespace line_colors
