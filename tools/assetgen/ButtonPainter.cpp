/*
 * Draws buttons and picker tiles in the canvas's logical units, so sizes follow from its width and
 * height and not from the device. The methods are static and keep no state; colour, pictogram and
 * variant come in with the PaintJob. They paint from back to front, and the order matters because
 * later layers cover earlier ones. themeTile and lineTile build their previews on tileGround and
 * fall back to backTile for ids outside their range.
 */
#include "tools/assetgen/ButtonPainter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Shapes.h"

namespace {

constexpr double kGlyphShare = 0.5;  // pictogram size relative to the button's short side

// One pill of a theme preview.
struct MiniNode {
    double x, y;
    int parent;  // index into the node list, -1 for the root
};

// Root, three first-level nodes and one second-level node (child of node 1).
constexpr std::array<MiniNode, 5> kMiniMap{
    {{35, 37, -1}, {17, 16, 0}, {53, 16, 0}, {53, 58, 0}, {17, 58, 1}}};

// The index in kThemeLooks is the theme id, so the order of that table must not change. ids runs
// parallel to kMiniMap: entry i colours pill i and, for i above 0, the line from its parent.
struct MiniLook {
    Rgb ground;
    bool filled;             // filled pills, else outlines
    std::array<int, 5> ids;  // colour ids of root, 1, 2, 3 and the second-level node
    bool rootGrey;           // grey root of the grey themes
    Rgb rootTitle;
};

// Themes 0..5: what their maps look like.
constexpr std::array<MiniLook, 6> kThemeLooks{{
    {{230, 230, 230}, true, {0, 1, 2, 3, 1}, false, {255, 255, 255}},      // Follow Color
    {{230, 230, 230}, true, {0, 1, 1, 1, 2}, false, {255, 255, 255}},      // Level Color
    {{230, 230, 230}, false, {0, 12, 12, 12, 12}, true, {255, 255, 255}},  // Gray Scale
    {{0, 0, 0}, false, {0, 12, 12, 12, 12}, true, {255, 255, 255}},        // Night Mode
    {{230, 230, 230}, false, {-1, -1, -1, -1, -1}, false, {230, 60, 60}},  // No Border
    {{230, 230, 230}, false, {0, 5, 6, 8, 9}, false, {255, 255, 255}},     // No Theme
}};

// Paints the full pill in the border colour, then the fill inset by borderWidth with the end
// radius reduced by as much, so the rim stays even: a pill 10 high with a 1.6 rim has radii 5 and
// 3.4. With borderWidth 0 fill is not used. The title is just a short line.
void miniPill(cairo_t* cr, double cx, double cy, double w, double h, Rgb fill, Rgb border, double borderWidth,
              Rgb title) {
    Shapes::fillRoundedRect(cr, cx - w / 2, cy - h / 2, w, h, h / 2, border);
    if (borderWidth > 0)
        Shapes::fillRoundedRect(cr, cx - w / 2 + borderWidth, cy - h / 2 + borderWidth, w - 2 * borderWidth,
                                h - 2 * borderWidth, h / 2 - borderWidth, fill);
    Shapes::line(cr, cx - w * 0.22, cy, cx + w * 0.22, cy, title, 1.6);
}

}  // namespace

void ButtonPainter::disc(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2, cy = c.height() / 2;
    // The 3 units left around the disc give the shadow room. A 64-unit box gives radius 29, and so
    // does variant 2 in a 96-unit box, as 96 / 3 - 3 = 29.
    const double r = std::min(c.width(), c.height()) / (job.variant == 2 ? 3 : 2) - 3;
    Shapes::shadow(cr, cx - r, cy - r, 2 * r, 2 * r, r, 2.5, 1.0, 0.22);
    if (job.variant >= 1) {
        Shapes::fillCircle(cr, cx, cy, r, Palette::kWhite);
        Shapes::fillCircle(cr, cx, cy, r - 3, Palette::tone(job.tone));
    } else {
        Shapes::fillCircle(cr, cx, cy, r, Palette::tone(job.tone));
    }
    Pictogram::draw(cr, job.glyph, cx, cy, 2 * r * kGlyphShare, Palette::kWhite);
}

void ButtonPainter::nodeBadge(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2, cy = c.height() / 2;
    // Half a unit keeps the antialiased edge inside the canvas; a 30-unit box gives radius 14.5,
    // of which the outer 2 are the rim.
    const double r = std::min(c.width(), c.height()) / 2 - 0.5;
    Shapes::fillCircle(cr, cx, cy, r, Palette::kWhite);
    Shapes::fillCircle(cr, cx, cy, r - 2, Palette::tone(job.tone));
    Pictogram::draw(cr, job.glyph, cx, cy, 2 * r * 0.58, Palette::kWhite);
}

void ButtonPainter::tile(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double m = 3;
    const double w = c.width() - 2 * m, h = c.height() - 2 * m;
    const double r = std::min(w, h) * 0.24;
    Shapes::shadow(cr, m, m, w, h, r, 2.5, 1.0, 0.2);
    // fillVertical is given no shape, only a height range and two colours, so the path set here is
    // what it fills; no other path may come in between.
    Shapes::roundedRect(cr, m, m, w, h, r);
    const Rgb base = Palette::tone(job.tone);
    Shapes::fillVertical(cr, m, m + h, base.mix(Palette::kWhite, 0.08), base.mix(Palette::kBlack, 0.06));
    Pictogram::draw(cr, job.glyph, c.width() / 2, c.height() / 2, std::min(w, h) * kGlyphShare,
                    Palette::kWhite);
}

void ButtonPainter::glyph(Canvas& c, const PaintJob& job) {
    Pictogram::draw(c.cr(), job.glyph, c.width() / 2, c.height() / 2, std::min(c.width(), c.height()) * 0.62,
                    Palette::tone(job.tone));
}

void ButtonPainter::solid(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double m = 2;
    const double w = c.width() - 2 * m, h = c.height() - 2 * m;
    const double r = h * 0.3;
    Shapes::shadow(cr, m, m, w, h, r, 2, 1.0, 0.18);
    Shapes::roundedRect(cr, m, m, w, h, r);
    const Rgb base = Palette::tone(job.tone);
    Shapes::fillVertical(cr, m, m + h, base.mix(Palette::kWhite, 0.08), base.mix(Palette::kBlack, 0.06));
    // The pictogram's centre lies 0.65 of the height from the left edge, so a 56-unit button has
    // it at 2 + 52 * 0.65 = 35.8.
    if (job.glyph != Glyph::None)
        Pictogram::draw(cr, job.glyph, m + h * 0.65, c.height() / 2, h * 0.5, Palette::kWhite);
}

void ButtonPainter::outlined(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    // Variant 1 turns a 150 x 64 box into a 130 x 44 button.
    const double m = job.variant == 1 ? 10 : 2;
    const double w = c.width() - 2 * m, h = c.height() - 2 * m;
    const double r = h * 0.3;
    Shapes::shadow(cr, m, m, w, h, r, 2, 1.0, 0.12);
    Shapes::fillRoundedRect(cr, m, m, w, h, r, Palette::kWhite);
    Shapes::strokeRoundedRect(cr, m, m, w, h, r, Palette::tone(job.tone), 2);
}

void ButtonPainter::segment(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const double m = 3;
    Shapes::fillRoundedRect(cr, m, m, c.width() - 2 * m, c.height() - 2 * m, 8, Palette::tone(job.tone));
}

void ButtonPainter::tileGround(Canvas& c, Rgb fill, Rgb border) {
    cairo_t* cr = c.cr();
    const double m = 2;
    const double w = c.width() - 2 * m, h = c.height() - 2 * m;
    Shapes::shadow(cr, m, m, w, h, 12, 2, 1.0, 0.15);
    Shapes::fillRoundedRect(cr, m, m, w, h, 12, border);
    Shapes::fillRoundedRect(cr, m + 1.5, m + 1.5, w - 3, h - 3, 10.5, fill);
}

void ButtonPainter::backTile(Canvas& c) {
    tileGround(c, Palette::kWhite, Palette::kBorder);
    Pictogram::draw(c.cr(), Glyph::Back, c.width() / 2, c.height() / 2,
                    std::min(c.width(), c.height()) * 0.45, Palette::tone(Tone::Ink));
}

void ButtonPainter::themeTile(Canvas& c, const PaintJob& job) {
    // The image list asks for ids -1 to 5; -1 ends up here, and the test also guards the array
    // index below.
    if (job.id < 0 || job.id >= static_cast<int>(kThemeLooks.size())) {
        backTile(c);
        return;
    }
    const MiniLook& look = kThemeLooks[job.id];
    tileGround(c, look.ground, look.ground == Palette::kBlack ? Rgb{80, 80, 80} : Rgb{196, 200, 206});
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Scales the 70-unit layout to the canvas, on top of the canvas's own device scale, until the
    // restore below.
    cairo_scale(cr, c.width() / 70.0, c.height() / 70.0);
    // Connectors go first so the pills cover their ends. Starting at 1 skips the root, whose
    // parent of -1 is no valid index.
    for (std::size_t i = 1; i < kMiniMap.size(); ++i) {
        const MiniNode& n = kMiniMap[i];
        const MiniNode& p = kMiniMap[n.parent];
        Shapes::line(cr, p.x, p.y, n.x, n.y, Palette::lineColor(look.ids[i]), 1.6);
    }
    for (std::size_t i = 0; i < kMiniMap.size(); ++i) {
        const MiniNode& n = kMiniMap[i];
        const bool root = i == 0;
        const double w = root ? 28 : 20, h = root ? 12 : 10;
        if (root) {
            const Rgb fill = look.rootGrey ? Palette::kRootGrey : Palette::nodeColor(look.ids[0]);
            miniPill(cr, n.x, n.y, w, h, fill, fill, 0, look.rootTitle);
        } else {
            const Rgb colour = Palette::nodeColor(look.ids[i]);
            if (look.filled)
                miniPill(cr, n.x, n.y, w, h, colour, colour, 0, Rgb{40, 40, 40});
            else
                miniPill(cr, n.x, n.y, w, h, Palette::kWhite.mix(colour, 0.1), colour, 1.6, Rgb{40, 40, 40});
        }
    }
    cairo_restore(cr);
}

void ButtonPainter::lineTile(Canvas& c, const PaintJob& job) {
    if (job.id < 0 || job.id > 2) {
        backTile(c);
        return;
    }
    tileGround(c, Palette::kWhite, Palette::kBorder);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_scale(cr, c.width() / 70.0, c.height() / 70.0);
    const double x0 = 16, y0 = 52, x1 = 54, y1 = 18;
    const Rgb ink = Palette::tone(Tone::Brand);
    if (job.id == 0) {
        Shapes::line(cr, x0, y0, x1, y1, ink, 3.2);
    } else {
        // The editor's dotted and curved connectors: dots along the line, the curved ones
        // shifted up and down by a sine wave.
        const int count = 9;
        // Nine dots take f from 0 to 1 in steps of 1/8, both ends included. In the curved style
        // the third dot has f = 0.25 and moves down by the full 8 units, to 52 - 34 * 0.25 + 8 =
        // 51.5; at both ends the wave is back at zero.
        for (int i = 0; i < count; ++i) {
            const double f = static_cast<double>(i) / (count - 1);
            const double wave = job.id == 2 ? 8.0 * std::sin(f * 2 * M_PI) : 0.0;
            Shapes::fillCircle(cr, x0 + (x1 - x0) * f, y0 + (y1 - y0) * f + wave, job.id == 2 ? 2.4 : 2.0,
                               ink);
        }
    }
    // Drawn last, the end discs of radius 6 hide the first and last dot.
    Shapes::fillCircle(cr, x0, y0, 6, Palette::tone(Tone::Ink));
    Shapes::fillCircle(cr, x1, y1, 6, Palette::tone(Tone::Ink));
    cairo_restore(cr);
}
