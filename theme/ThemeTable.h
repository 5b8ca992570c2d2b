#pragma once

#include <array>
#include <cstddef>

#include "engine/Types.h"

// The six map themes: background, which colour a non-root node shows, whether non-root pills are
// filled, and how the root looks.
namespace theme_table {

// Which colour id a non-root node shows under a theme.
enum class NodeColorRule {
    Branch,    // first-level nodes count through the branch colours; deeper nodes take their parent's
    Level,     // the node's level, wrapped above the level colour count
    Gray,      // the grey colour id
    NoBorder,  // colour id -1
    Own        // the node's own colour id
};

enum class RootLook {
    Filled,      // filled pill of the colour shown, white title
    Gray,        // the grey root textures, white title
    NoBorderRed  // filled pill of colour -1, red title
};

struct Theme {
    int id;
    const char* name;
    eng::Color3B background;
    NodeColorRule rule;
    bool filledNodes;  // non-root pills drawn filled (else as outlines)
    RootLook rootLook;
};

inline constexpr eng::Color3B kGreyBackground{230, 230, 230};
inline constexpr eng::Color3B kNightBackground{0, 0, 0};

inline constexpr int kFollowColor = 0;
inline constexpr int kLevelColor = 1;
inline constexpr int kGrayScale = 2;
inline constexpr int kNightMode = 3;
inline constexpr int kNoBorder = 4;
inline constexpr int kNoTheme = 5;
inline constexpr int kDefaultTheme = kNoTheme;

inline constexpr std::array<Theme, 6> kThemes{{
    {kFollowColor, "Follow Color", kGreyBackground, NodeColorRule::Branch, true, RootLook::Filled},
    {kLevelColor, "Level Color", kGreyBackground, NodeColorRule::Level, true, RootLook::Filled},
    {kGrayScale, "Gray Scale", kGreyBackground, NodeColorRule::Gray, false, RootLook::Gray},
    {kNightMode, "Night Mode", kNightBackground, NodeColorRule::Gray, false, RootLook::Gray},
    {kNoBorder, "No Border", kGreyBackground, NodeColorRule::NoBorder, false, RootLook::NoBorderRed},
    {kNoTheme, "No Theme", kGreyBackground, NodeColorRule::Own, false, RootLook::Filled},
}};

// The theme row for an id; unknown ids read as the default theme.
constexpr const Theme& themeFor(int id) {
    return (id >= 0 && static_cast<size_t>(id) < kThemes.size()) ? kThemes[static_cast<size_t>(id)]
                                                                 : kThemes[kDefaultTheme];
}

// Node colour ids and the colours with a fixed meaning.
inline constexpr int kColorMin = -1;
inline constexpr int kColorMax = 13;
inline constexpr int kRootColor = 0;
inline constexpr int kNoBorderColor = -1;
inline constexpr int kGrayColor = 12;
inline constexpr int kLockedColor = 13;      // a node being dragged
inline constexpr int kBranchColorWrap = 13;  // the branch counter goes back to 0 when it reaches this
inline constexpr int kLevelColorCount = 12;

constexpr bool isValidColor(int c) {
    return c >= kColorMin && c <= kColorMax;
}

// The colour id a non-root node shows under a theme's rule. levelCount wraps the level colour;
// parentColor is the colour its parent shows (null without a parent). branchCounter is the
// editor's running count of first-level nodes under the branch rule: a first-level node takes it
// and advances it, wrapping to 0 at kBranchColorWrap.
constexpr int displayColorFor(NodeColorRule rule, int level, int levelCount, int ownColor,
                              const int* parentColor, int& branchCounter) {
    const int levelColor = level > levelCount ? level - levelCount : level;
    switch (rule) {
        case NodeColorRule::Branch:
            if (level == 1) {
                const int color = branchCounter++;
                if (branchCounter == kBranchColorWrap) branchCounter = 0;
                return color;
            }
            return parentColor ? *parentColor : levelColor;
        case NodeColorRule::Level:
            return levelColor;
        case NodeColorRule::Gray:
            return kGrayColor;
        case NodeColorRule::NoBorder:
            return kNoBorderColor;
        case NodeColorRule::Own:
            return ownColor;
    }
    return levelColor;
}

// Textures of the grey root.
inline constexpr const char* kRootBodyGray = "oval_node_0_GRAY";
inline constexpr const char* kRootCapGray = "oval_node_halfCircle_0_GRAY";

inline constexpr eng::Color3B kRootTitleColor{255, 255, 255};
inline constexpr eng::Color3B kNodeTitleColor{0, 0, 0};
inline constexpr eng::Color3B kNoBorderRootTitleColor{255, 0, 0};

}  // namespace theme_table
