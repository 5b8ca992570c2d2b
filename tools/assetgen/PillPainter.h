#pragma once

#include "tools/assetgen/PaintJob.h"

// Node pills: the stretchable body slice, the right end cap, the selection outline and the
// Star Tree's node image.
class PillPainter {
public:
    enum Variant { kOutline = 0, kFilled = 1, kGrey = 2 };

    // Body slice of a pill of colour id job.id; the editor stretches it horizontally.
    static void body(Canvas& c, const PaintJob& job);
    // Right half-circle end of the same pill; the editor mirrors it for the left end.
    static void cap(Canvas& c, const PaintJob& job);
    // Dashed outline drawn around a highlighted node.
    static void highlight(Canvas& c, const PaintJob& job);
    // White pill tinted by the Star Tree with the node's colour.
    static void starTreeNode(Canvas& c, const PaintJob& job);

    // Border width of outline pills, in units of a pill 44 units high.
    static constexpr double kBorder = 3.0;

private:
    struct Look {
        Rgb fill, border;
        bool outlined;
    };
    static Look look(const PaintJob& job);
};
