#pragma once

#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Pictogram.h"

class Canvas;

// What one painter call draws: the id of a numbered image (colour id, icon id, theme id,
// ...) and the details a table row gives the painter.
struct PaintJob {
    int id = 0;
    Glyph glyph = Glyph::None;
    Tone tone = Tone::Brand;
    int variant = 0;  // painter-specific: e.g. outline / filled / grey pill
};

using Painter = void (*)(Canvas&, const PaintJob&);
