/*
 * Maps theme and node state to colour ids, and ids to RGB. Ids are settled first by
 * lineColorIdFor, then read by the sprite tint and by the line colour, so a change to an id shows
 * in both unless the theme or the highlighting overrides it.
 */
#include "startree/StarTreeColors.h"

#include <array>

#include "theme/LineColors.h"

namespace star_colors {

namespace {
// Colour ids 1..12 are the editor's line colours; 0 is white and 13 the search path's red.
constexpr std::array<eng::Color3B, 14> kTable = [] {
    std::array<eng::Color3B, 14> t{};
    t[0] = {255, 255, 255};
    // Shifted by one: the first line colour becomes id 1, leaving 0 for white.
    for (size_t i = 0; i < line_colors::kLineColors.size(); ++i) t[i + 1] = line_colors::kLineColors[i];
    t[13] = {255, 0, 0};
    return t;
}();
constexpr eng::Color3B kBackgroundLike{244, 244, 244};
constexpr eng::Color3B kBackgroundLikeDark{30, 30, 30};
constexpr eng::Color3B kOther{150, 150, 150};

enum Theme { kBranches = 0, kLevels = 1, kGreySearch = 2, kDark = 3, kPlain = 4, kOwnColours = 5 };
}  // namespace

eng::Color3B getCCC3(int id) {
    if (id >= 0 && id < static_cast<int>(kTable.size())) return kTable[static_cast<size_t>(id)];
    if (id == kFadedLine) return kBackgroundLike;
    if (id == kFadedLineDark) return kBackgroundLikeDark;
    return kOther;
}

eng::Color4F getColorWithID(int id) {
    return eng::Color4F(getCCC3(id), 1.0f);
}

int lineColorIdFor(int theme, bool childOfRoot, int level, int colorId, int parentLineColorId,
                   int& branchCounter) {
    switch (theme) {
        case kBranches:
            // The counter starts a new colour per child of the root: 0 gives id 1, 11 gives 12,
            // and 12 wraps to 1. Deeper nodes copy their parent's id, so parents must be coloured
            // before their children.
            if (childOfRoot) return branchCounter++ % kBranchColorCount + 1;
            return parentLineColorId;
        case kLevels:
            return level;
        case kOwnColours:
            return colorId;
        default:
            // Not in the table, so getCCC3 turns it into grey 150.
            return kNoColor;
    }
}

eng::Color3B spriteColor(int theme, int lineColorId, int greyLevel) {
    if (theme == kPlain) {
        const auto g = static_cast<uint8_t>(greyLevel);
        return {g, g, g};
    }
    return getCCC3(lineColorId);
}

eng::Color3B captionColor(int theme) {
    return theme == kPlain ? eng::Color3B::black() : eng::Color3B::white();
}

int lineColorIdForLine(int theme, bool parentHighlighted, bool onSearchPath, int lineColorId) {
    // Fading is tested first, so a faded parent's line stays faded even on the search path.
    if (!parentHighlighted) return theme == kDark ? kFadedLineDark : kFadedLine;
    if (onSearchPath) return kSearchRed;
    return lineColorId;
}

}  // namespace star_colors
