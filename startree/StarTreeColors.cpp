#include "startree/StarTreeColors.h"

#include <array>

namespace star_colors {

namespace {
constexpr std::array<eng::Color3B, 14> kTable = {{{255, 255, 255},
                                                  {95, 190, 95},
                                                  {250, 150, 76},
                                                  {85, 180, 230},
                                                  {230, 230, 97},
                                                  {95, 124, 236},
                                                  {245, 90, 95},
                                                  {85, 230, 150},
                                                  {170, 100, 230},
                                                  {240, 94, 150},
                                                  {240, 115, 240},
                                                  {130, 75, 75},
                                                  {200, 200, 200},
                                                  {255, 0, 0}}};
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
            if (childOfRoot) return branchCounter++ % kBranchColorCount + 1;
            return parentLineColorId;
        case kLevels:
            return level;
        case kOwnColours:
            return colorId;
        default:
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
    if (!parentHighlighted) return theme == kDark ? kFadedLineDark : kFadedLine;
    if (onSearchPath) return kSearchRed;
    return lineColorId;
}

}  // namespace star_colors
