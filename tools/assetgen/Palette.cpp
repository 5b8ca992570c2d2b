/*
 * Turns tones and numeric node colour ids into RGB values. Tones are looked up in a small table,
 * while pill colours take three fixed special cases and otherwise share the connector colour from
 * line_colors. A pill with its own line colour therefore matches the line drawn to it.
 */
#include "tools/assetgen/Palette.h"

#include "theme/LineColors.h"

namespace {

struct ToneRow {
    Tone tone;
    Rgb rgb;
};

// The extent must match the number of rows, and a Tone without a row comes out black from tone().
constexpr std::array<ToneRow, 14> kTones{{{Tone::Brand, {44, 122, 168}},
                                          {Tone::BrandDark, {28, 88, 128}},
                                          {Tone::Accent, {242, 140, 64}},
                                          {Tone::Danger, {222, 78, 78}},
                                          {Tone::Ink, {58, 66, 78}},
                                          {Tone::Slate, {86, 96, 112}},
                                          {Tone::Muted, {150, 156, 166}},
                                          {Tone::Light, {244, 246, 249}},
                                          {Tone::Green, {76, 170, 96}},
                                          {Tone::Amber, {238, 178, 50}},
                                          {Tone::Violet, {140, 96, 206}},
                                          {Tone::Sky, {64, 160, 222}},
                                          {Tone::Rose, {226, 88, 136}},
                                          {Tone::Teal, {38, 160, 150}}}};

}  // namespace

Rgb Palette::tone(Tone t) {
    for (const ToneRow& row : kTones)
        if (row.tone == t) return row.rgb;
    return kBlack;
}

// The ids -1, 0 and 13 are caught here first; id 5, for example, falls through to lineColor(5).
Rgb Palette::nodeColor(int id) {
    if (id == -1) return kBorderless;
    if (id == 0) return kRoot;
    if (id == 13) return kDragged;
    return lineColor(id);
}

Rgb Palette::lineColor(int id) {
    // The editor's own line colours, so that an image and a drawn line never disagree.
    const eng::Color3B c = line_colors::lineColorFor(id);
    return {c.r, c.g, c.b};
}
