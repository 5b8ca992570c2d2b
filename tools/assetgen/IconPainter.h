#pragma once

#include "tools/assetgen/PaintJob.h"

// The node icons "popup_icon_%d": a simple pictogram in a coloured circle. Id 27 (and 0)
// is the grid's "no icon" cell.
class IconPainter {
public:
    static constexpr int kFirstIcon = 1;
    static constexpr int kLastIcon = 26;
    static constexpr int kNoIconCell = 27;

    static void icon(Canvas& c, const PaintJob& job);
};
