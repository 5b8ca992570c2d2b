#pragma once

#include "engine/Types.h"

// The Star Tree's colour table and what each of its six themes does with it.
namespace star_colors {

inline constexpr int kThemeCount = 6;
inline constexpr int kThemeDark = 3;          // black background
inline constexpr int kThemeSearch = 2;        // the grey theme a first search applies
inline constexpr int kBranchColorCount = 12;  // theme 0 cycles the root's children through 1..12
inline constexpr int kFadedLine = 100;        // line of a faded parent, light background
inline constexpr int kFadedLineDark = 101;    // the same on the dark background
inline constexpr int kSearchRed = 13;
inline constexpr int kNoColor = -1;
inline constexpr eng::Color3B kRootColor{255, 0, 0};
inline constexpr eng::Color3B kHitColor{255, 0, 0};
inline constexpr eng::Color3B kSearchRootColor{0, 0, 0};

// RGB of a colour id; any id not in the table (-1 included) is grey 150.
eng::Color3B getCCC3(int id);
eng::Color4F getColorWithID(int id);

// The line colour id of a node under theme t. branchCounter counts the root's children seen so
// far in list order (theme 0), parentLineColorId is the parent's, already set.
int lineColorIdFor(int theme, bool childOfRoot, int level, int colorId, int parentLineColorId,
                   int& branchCounter);
// Sprite tint and caption colour of a node (not the root) under theme t.
eng::Color3B spriteColor(int theme, int lineColorId, int greyLevel);
eng::Color3B captionColor(int theme);
// The colour id of the line to a node.
int lineColorIdForLine(int theme, bool parentHighlighted, bool onSearchPath, int lineColorId);

}  // namespace star_colors
