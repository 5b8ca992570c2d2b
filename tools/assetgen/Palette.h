#pragma once

#include <array>

#include "tools/assetgen/Rgb.h"

// Named colours of the app's look, and which colour each node colour id is drawn in.
enum class Tone {
    Brand,      // the app's calm blue: bars, primary buttons
    BrandDark,  // pressed/deep variant of the brand colour
    Accent,     // warm orange for "add" actions
    Danger,     // deletions and closing
    Ink,        // dark slate for pictograms and text on light ground
    Slate,      // lighter slate: segments on dark panels
    Muted,      // secondary grey
    Light,      // light panels and neutral buttons
    Green,
    Amber,
    Violet,
    Sky,
    Rose,
    Teal,
};

class Palette {
public:
    static constexpr Rgb kWhite{255, 255, 255};
    static constexpr Rgb kBlack{0, 0, 0};
    static constexpr Rgb kCanvasGrey{230, 230, 230};  // the editor's background
    static constexpr Rgb kBorder{212, 217, 224};      // hairlines on white panels
    static constexpr Rgb kRootGrey{128, 128, 128};    // the grey root of the grey themes

    static constexpr int kFirstColorId = -1;
    static constexpr int kLastColorId = 13;

    static Rgb tone(Tone t);
    // Colour a node pill of colour id `id` is drawn in (ids -1..13; others give grey).
    static Rgb nodeColor(int id);
    // Colour of the connector line to a node of texture colour id `id`.
    static Rgb lineColor(int id);

private:
    // Pill colours of the ids without a line colour of their own.
    static constexpr Rgb kBorderless{255, 255, 255};  // -1: the "No Border" look
    static constexpr Rgb kRoot{110, 118, 128};        // 0: the root (white title)
    static constexpr Rgb kDragged{60, 72, 90};        // 13: a node being dragged (white title)
};
