#pragma once

#include "tools/assetgen/PaintJob.h"

// Buttons: round and square tiles with pictograms, plain label buttons, and the preview
// tiles of the theme and line-style pickers.
class ButtonPainter {
public:
    // Round button of job.tone with a white pictogram and a soft shadow. Variant 1 adds a
    // white rim (for buttons that sit on an edge of another colour); variant 2 is the same
    // with the button two thirds of its box, the rest transparent.
    static void disc(Canvas& c, const PaintJob& job);
    // Small round marker for node pills: white rim, coloured disc, white pictogram.
    static void nodeBadge(Canvas& c, const PaintJob& job);
    // Rounded square of job.tone with a white pictogram.
    static void tile(Canvas& c, const PaintJob& job);
    // The pictogram alone in job.tone on a transparent ground.
    static void glyph(Canvas& c, const PaintJob& job);
    // Rounded button filled with job.tone (label drawn by the app); an optional pictogram
    // sits at its left end.
    static void solid(Canvas& c, const PaintJob& job);
    // Rounded white button with a job.tone border (label drawn by the app). Variant 1 leaves
    // a wider transparent margin around it.
    static void outlined(Canvas& c, const PaintJob& job);
    // One segment of the cut/copy/paste bar.
    static void segment(Canvas& c, const PaintJob& job);
    // Preview of theme job.id (0..5) as a tiny map; -1 is the picker's back button.
    static void themeTile(Canvas& c, const PaintJob& job);
    // Preview of line style job.id (0 straight, 1 dotted, 2 curved); -1 is the back button.
    static void lineTile(Canvas& c, const PaintJob& job);

private:
    static void backTile(Canvas& c);
    static void tileGround(Canvas& c, Rgb fill, Rgb border);
};
