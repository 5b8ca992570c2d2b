/*
 * Paints bars, panels, badges, notes, the logo and the app icon with cairo. The painters share the
 * Painter signature, so a table row can name one by function pointer, and they take their measures
 * from the width and height of the canvas they are given. A PaintJob supplies the id, tone or
 * variant where a painter has a choice to make; many ignore it. Later shapes cover earlier ones,
 * so the order of calls is the stacking order, with shadows first and marks last. No state is kept
 * between calls.
 */
#include "tools/assetgen/PanelPainter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/PillPainter.h"
#include "tools/assetgen/Shapes.h"
#include "tools/assetgen/TextPainter.h"

namespace {

constexpr Rgb kHairline{226, 229, 234};
constexpr Rgb kNoteYellow{255, 243, 176};
constexpr Rgb kNoteEdge{232, 208, 120};
constexpr Rgb kTooltipFill{255, 248, 214};

struct SourceRow {
    Glyph glyph;
    Tone tone;
};

// Badges of the places a map can come from (0 is this app).
constexpr std::array<SourceRow, 6> kSources{{{Glyph::StarTree, Tone::Brand},
                                             {Glyph::Cloud, Tone::Sky},
                                             {Glyph::CsvDocument, Tone::Teal},
                                             {Glyph::Share, Tone::Violet},
                                             {Glyph::ArchiveBox, Tone::Amber},
                                             {Glyph::Phone, Tone::Green}}};

// A small mind map: a root pill with branches to coloured leaves (logo and app icon).
void drawEmblem(cairo_t* cr, double cx, double cy, double scale, bool onDark) {
    struct Leaf {
        double angle;  // degrees, clockwise from the right
        double dist;
        int colorId;
    };
    // With y pointing down, -90 is straight up and 90 straight down. The upper and lower leaves
    // sit closer in at 0.8, because their offset is purely vertical.
    constexpr std::array<Leaf, 6> kLeaves{
        {{-150, 1.0, 1}, {-90, 0.8, 2}, {-30, 1.0, 3}, {30, 1.0, 5}, {90, 0.8, 6}, {150, 1.0, 8}}};
    const double reach = 62 * scale;
    for (const Leaf& leaf : kLeaves) {
        const double a = leaf.angle * M_PI / 180;
        // The factor 1.45 stretches the ring of leaves sideways to make room for the wide pills.
        // At scale 1 the leaf at -30 degrees lands about 78 right of the centre and 31 above it.
        const double x = cx + std::cos(a) * reach * leaf.dist * 1.45,
                     y = cy + std::sin(a) * reach * leaf.dist;
        const Rgb colour = Palette::lineColor(leaf.colorId);
        // Branches start at the very centre; the leaf and, after the loop, the root pill are
        // painted over their ends, so no trimming is needed. On a dark ground the branches turn
        // white, as the leaf colours could get lost there.
        Shapes::line(cr, cx, cy, x, y, onDark ? Palette::kWhite : colour, 4 * scale, onDark ? 0.85 : 1.0);
        const double w = 34 * scale, h = 18 * scale;
        Shapes::fillRoundedRect(cr, x - w / 2, y - h / 2, w, h, h / 2, colour);
        if (onDark)
            Shapes::strokeRoundedRect(cr, x - w / 2, y - h / 2, w, h, h / 2, Palette::kWhite, 2 * scale);
    }
    const double w = 76 * scale, h = 34 * scale;
    const Rgb root = onDark ? Palette::kWhite : Palette::tone(Tone::Brand);
    // Drawn after the loop so that it hides the point where the six branches meet.
    Shapes::fillRoundedRect(cr, cx - w / 2, cy - h / 2, w, h, h / 2, root);
    const Rgb bar = onDark ? Palette::tone(Tone::Brand) : Palette::kWhite;
    Shapes::line(cr, cx - w * 0.25, cy, cx + w * 0.25, cy, bar, 4 * scale);
}

}  // namespace

void PanelPainter::solidRect(Canvas& c, const PaintJob& job) {
    // Variants other than 1 and 2 give white.
    const Rgb colour = job.variant == 1 ? Palette::kBlack : job.variant == 2 ? kHairline : Palette::kWhite;
    cairo_rectangle(c.cr(), 0, 0, c.width(), c.height());
    Shapes::setColor(c.cr(), colour);
    cairo_fill(c.cr());
}

void PanelPainter::homeTopBar(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const Rgb brand = Palette::tone(Tone::Brand);
    // The lowest 4 pixels are kept out of the bar fill and hold the shadow rows instead. The
    // canvas must be taller than this for a bar to appear.
    const double shade = 4;
    cairo_rectangle(cr, 0, 0, c.width(), c.height() - shade);
    Shapes::fillVertical(cr, 0, c.height() - shade, brand.mix(Palette::kWhite, 0.1), brand);
    // A soft shadow along the lower edge lifts the bar off the list.
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, 0, c.height() - shade + i, c.width(), 1);
        // The alpha falls by a quarter per row: 0.16, 0.12, 0.08, 0.04.
        Shapes::setColor(cr, Palette::kBlack, 0.16 * (4 - i) / 4);
        cairo_fill(cr);
    }
}

void PanelPainter::sourceBadge(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    // An id outside 0..5 is clamped to the nearest end of the table, so -1 shows the first badge
    // and 9 the last, with no read past the array.
    const SourceRow& row = kSources[std::clamp(job.id, 0, static_cast<int>(kSources.size()) - 1)];
    const double m = 3, w = c.width() - 2 * m, h = c.height() - 2 * m, r = w * 0.26;
    const Rgb base = Palette::tone(row.tone);
    Shapes::roundedRect(cr, m, m, w, h, r);
    Shapes::fillVertical(cr, m, m + h, base.mix(Palette::kWhite, 0.12), base);
    Pictogram::draw(cr, row.glyph, c.width() / 2, c.height() / 2, w * 0.52, Palette::kWhite);
}

void PanelPainter::logo(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    // The layout is designed for a width of 440 and scales with the width alone: at 880 wide the
    // text centre moves from y 226 to 452. The height is not consulted, so a table row has to give
    // enough of it for the text.
    const double s = c.width() / 440.0;
    drawEmblem(cr, c.width() / 2, 96 * s, 1.2 * s, false);
    TextPainter::centred(cr, "Ideaweave", c.width() / 2, 226 * s, 54 * s, Palette::tone(Tone::Ink));
}

void PanelPainter::appIcon(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    // The width serves for both directions, so the canvas is expected to be square.
    const double w = c.width(), m = w * 0.04;
    const Rgb brand = Palette::tone(Tone::Brand);
    Shapes::roundedRect(cr, m, m, w - 2 * m, w - 2 * m, w * 0.22);
    Shapes::fillVertical(cr, m, w - m, brand.mix(Palette::kWhite, 0.15), brand.mix(Palette::kBlack, 0.12));
    // At 260 wide the emblem has scale 1 and reaches about 96 to each side, inside the tile's half
    // width of about 120.
    drawEmblem(cr, w / 2, w / 2, w / 260.0, true);
}

void PanelPainter::cloudIntroPanel(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double m = 6, w = c.width() - 2 * m, h = c.height() - 2 * m, r = 18;
    Shapes::shadow(cr, m, m, w, h, r, 5, 2, 0.25);
    Shapes::fillRoundedRect(cr, m, m, w, h, r, Palette::kWhite);
    // Header band behind the title and subtitle.
    const double band = 150;
    // The band is a plain rectangle, so it is clipped to the panel's outline to follow the rounded
    // upper corners. The restore drops the clip again before the picture is drawn.
    cairo_save(cr);
    Shapes::roundedRect(cr, m, m, w, h, r);
    cairo_clip(cr);
    cairo_rectangle(cr, m, m, w, band);
    Shapes::fillVertical(cr, m, m + band, Rgb{253, 240, 240}, Rgb{248, 248, 250});
    Shapes::line(cr, m, m + band, m + w, m + band, kHairline, 1.5);
    cairo_restore(cr);
    // A cloud holding a small map, linked to a phone, a tablet and a computer screen.
    const double cx = c.width() / 2, cy = m + band + 108;
    const Rgb sky = Palette::tone(Tone::Sky);
    struct Device {
        double dx, dy;
        Glyph glyph;
    };
    constexpr std::array<Device, 3> kDevices{
        {{-285, 22, Glyph::Phone}, {260, 22, Glyph::Image}, {0, 0, Glyph::None}}};
    const double dashes[] = {5.0, 6.0};
    for (const Device& d : kDevices) {
        if (d.glyph == Glyph::None) continue;
        cairo_set_dash(cr, dashes, 2, 0);
        // The line starts 80 from the cloud's centre, just outside its half width of about 79 at
        // size 190, and stops 34 short of the device, whose disc has radius 32. For the phone at
        // dx -285 it runs from cx - 80 to cx - 251.
        Shapes::line(cr, cx + (d.dx > 0 ? 80 : -80), cy + 10, cx + d.dx + (d.dx > 0 ? -34 : 34), cy + d.dy,
                     Palette::tone(Tone::Muted), 2.5);
        // The dash pattern stays in the cairo context until changed, so it is switched off before
        // the pictogram strokes its own lines with the same context.
        cairo_set_dash(cr, nullptr, 0, 0);
        Shapes::fillCircle(cr, cx + d.dx, cy + d.dy, 32, Palette::kWhite.mix(sky, 0.14));
        Pictogram::draw(cr, d.glyph, cx + d.dx, cy + d.dy, 34, sky);
    }
    Pictogram::draw(cr, Glyph::Cloud, cx, cy, 190, sky.mix(Palette::kWhite, 0.1));
    // The white tree must follow the cloud, since it is drawn on top of it.
    Pictogram::draw(cr, Glyph::StarTree, cx + 4, cy + 22, 56, Palette::kWhite);
}

void PanelPainter::sidePanel(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    // The panel ends 6 pixels before the right edge; the columns left over take a shadow that
    // fades from 0.12 to 0.02.
    const double shade = 6;
    cairo_rectangle(cr, 0, 0, c.width() - shade, c.height());
    Shapes::setColor(cr, Palette::kWhite);
    cairo_fill(cr);
    // A stroke is centred on its line, so the half pixel offset makes this 1 pixel hairline cover
    // exactly the last column of the panel.
    Shapes::line(cr, c.width() - shade - 0.5, 0, c.width() - shade - 0.5, c.height(), kHairline, 1);
    for (int i = 0; i < 6; ++i) {
        cairo_rectangle(cr, c.width() - shade + i, 0, 1, c.height());
        Shapes::setColor(cr, Palette::kBlack, 0.12 * (6 - i) / 6);
        cairo_fill(cr);
    }
}

void PanelPainter::topBar(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double shade = 3;
    cairo_rectangle(cr, 0, 0, c.width(), c.height() - shade);
    Shapes::fillVertical(cr, 0, c.height() - shade, Palette::kWhite, Rgb{246, 247, 249});
    // The offset of 0.25 is half the line width, which keeps the whole hairline inside the bar and
    // off the shadow rows.
    Shapes::line(cr, 0, c.height() - shade - 0.25, c.width(), c.height() - shade - 0.25, kHairline, 0.5);
    for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, 0, c.height() - shade + i, c.width(), 1);
        Shapes::setColor(cr, Palette::kBlack, 0.12 * (3 - i) / 3);
        cairo_fill(cr);
    }
}

void PanelPainter::panel(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double m = 4, w = c.width() - 2 * m, h = c.height() - 2 * m;
    // Small panels get a radius of a quarter of their shorter side: a canvas 40 high has h 32 and
    // so radius 8. From 64 upwards it stays at 16.
    const double r = std::min(16.0, std::min(w, h) / 4);
    Shapes::shadow(cr, m, m, w, h, r, 3.5, 1.5, 0.22);
    Shapes::fillRoundedRect(cr, m, m, w, h, r, Palette::kBorder);
    // The border is what remains of the grey shape after a white one is laid 1 pixel further in.
    // The radius shrinks by the same 1 so that the rim keeps its width round the corners.
    Shapes::fillRoundedRect(cr, m + 1, m + 1, w - 2, h - 2, r - 1, Palette::kWhite);
}

void PanelPainter::highlight(Canvas& c, const PaintJob& job) {
    // Capping the radius at half the shorter side turns blocks less than 28 pixels high or wide
    // into pills.
    const double r = std::min(14.0, std::min(c.width(), c.height()) / 2);
    Shapes::fillRoundedRect(c.cr(), 0, 0, c.width(), c.height(), r, Palette::tone(job.tone));
}

void PanelPainter::searchBox(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double m = 2, w = c.width() - 2 * m, h = c.height() - 2 * m, r = 12;
    Shapes::shadow(cr, m, m, w, h, r, 2, 1, 0.12);
    Shapes::fillRoundedRect(cr, m, m, w, h, r, Rgb{196, 202, 210});
    Shapes::fillRoundedRect(cr, m + 1.5, m + 1.5, w - 3, h - 3, r - 1.5, Palette::kWhite);
}

void PanelPainter::searchRow(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double r = 8;
    // Unlike searchBox, the row fills the canvas to its edges, with no margin or shadow.
    Shapes::fillRoundedRect(cr, 0, 0, c.width(), c.height(), r, Rgb{206, 211, 218});
    Shapes::fillRoundedRect(cr, 1, 1, c.width() - 2, c.height() - 2, r - 1, Palette::kWhite);
}

void PanelPainter::tooltip(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    // The bubble hangs under the Star Tree button; its tip points up at the button, near the
    // bubble's right end.
    const double tip = 14, r = 12;
    // Leaves 1 pixel free around the bubble: the body starts at y 15, below the tip, and ends at
    // the canvas height minus 1.
    const double w = c.width() - 2, h = c.height() - tip - 2;
    const double tipX = c.width() - 18;
    // Builds the outline shrunk by inset without painting it. It is filled first in amber at inset
    // 0 and then in the pale colour at 1.5, and the difference shows as the rim.
    auto path = [&](double inset) {
        const double x = 1 + inset, y = tip + 1 + inset, ww = w - 2 * inset, hh = h - 2 * inset,
                     rr = r - inset;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x + rr, y);
        cairo_line_to(cr, tipX - 11 + inset * 0.4, y);
        // The point moves down by more than the inset because its sides are steep; at inset 1.5 it
        // goes from y 1 to 4.3, which keeps the rim visible along the slopes.
        cairo_line_to(cr, tipX, 1 + inset * 2.2);
        // The right foot may not pass the start of the corner arc. Here tipX + 9 is the width
        // minus 9, but the arc begins at the width minus 13, so the foot stands 5 pixels right of
        // the tip.
        cairo_line_to(cr, std::min(tipX + 9 - inset * 0.4, x + ww - rr), y);
        // cairo_arc joins the current point to the arc's start with a straight line, so the four
        // corners also produce the bubble's sides.
        cairo_arc(cr, x + ww - rr, y + rr, rr, -M_PI / 2, 0);
        cairo_arc(cr, x + ww - rr, y + hh - rr, rr, 0, M_PI / 2);
        cairo_arc(cr, x + rr, y + hh - rr, rr, M_PI / 2, M_PI);
        cairo_arc(cr, x + rr, y + rr, rr, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    };
    path(0);
    Shapes::setColor(cr, Palette::tone(Tone::Amber));
    cairo_fill(cr);
    path(1.5);
    Shapes::setColor(cr, kTooltipFill);
    cairo_fill(cr);
}

void PanelPainter::notePaper(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double m = 4, w = c.width() - 2 * m, h = c.height() - 2 * m, fold = 26;
    Shapes::shadow(cr, m, m, w, h, 4, 3, 1.5, 0.2);
    // Paper with its lower-right corner folded up.
    cairo_move_to(cr, m + 4, m);
    cairo_line_to(cr, m + w, m);
    cairo_line_to(cr, m + w, m + h - fold);
    cairo_line_to(cr, m + w - fold, m + h);
    cairo_line_to(cr, m, m + h);
    cairo_line_to(cr, m, m + 4);
    // Closing from (m, m + 4) to the start at (m + 4, m) bevels the upper-left corner.
    cairo_close_path(cr);
    Shapes::setColor(cr, kNoteYellow);
    // The path is preserved for the edge stroke; a plain cairo_fill would clear it and leave
    // nothing to stroke.
    cairo_fill_preserve(cr);
    Shapes::setColor(cr, kNoteEdge);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The flap is the triangle on the inner side of the diagonal cut. It is filled after the
    // stroke, in a mix of the paper and edge colours, so that it stands out from the sheet.
    cairo_move_to(cr, m + w, m + h - fold);
    cairo_line_to(cr, m + w - fold, m + h - fold);
    cairo_line_to(cr, m + w - fold, m + h);
    cairo_close_path(cr);
    Shapes::setColor(cr, kNoteYellow.mix(kNoteEdge, 0.6));
    cairo_fill(cr);
}

void PanelPainter::imageHolder(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // A clip that holds the picture (its upper part lies behind the picture) on a short stem
    // that comes out of the node.
    const Rgb slate = Palette::tone(Tone::Slate);
    // The stem starts at 0.3 of the height, above the clip's lower edge at 0.42, so the clip drawn
    // next overlaps it and no gap shows.
    Shapes::fillRoundedRect(cr, w * 0.42, h * 0.3, w * 0.16, h * 0.7, 3, slate);
    Shapes::fillRoundedRect(cr, w * 0.12, 0, w * 0.76, h * 0.42, 5, slate);
    Shapes::fillRoundedRect(cr, w * 0.12 + 2, 2, w * 0.76 - 4, h * 0.42 - 4, 3.5,
                            slate.mix(Palette::kWhite, 0.25));
}

void PanelPainter::darkStrip(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    // The pointer's 8 pixels are taken from the strip's height, so its tip lands on the canvas's
    // lower edge.
    const double pointer = job.variant == 1 ? 8 : 0;
    const double w = c.width(), h = c.height() - pointer, r = 14;
    // Body and pointer are gathered in one path, and a single fill paints both in the same
    // translucent colour.
    Shapes::roundedRect(cr, 0, 0, w, h, r);
    if (pointer > 0) {
        cairo_move_to(cr, w / 2 - 10, h - 0.5);
        cairo_line_to(cr, w / 2, h + pointer);
        cairo_line_to(cr, w / 2 + 10, h - 0.5);
        cairo_close_path(cr);
    }
    Shapes::setColor(cr, Palette::tone(Tone::Ink), 0.96);
    cairo_fill(cr);
}

void PanelPainter::bottomSheet(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double top = 6, r = 22;
    // The shadow shape runs r past the lower edge of the canvas, so its lower corners fall outside
    // and the sheet seems to continue below the window.
    Shapes::shadow(cr, 0, top, c.width(), c.height() - top + r, r, top, 0, 0.14);
    Shapes::topRoundedRect(cr, 0, top, c.width(), c.height() - top, r);
    Shapes::setColor(cr, Palette::kWhite);
    cairo_fill(cr);
    // Grab handle.
    Shapes::fillRoundedRect(cr, c.width() / 2 - 28, top + 8, 56, 5, 2.5, Rgb{208, 212, 218});
}

void PanelPainter::spinner(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2, cy = c.height() / 2, r = std::min(cx, cy);
    const int spokes = 12;
    for (int i = 0; i < spokes; ++i) {
        const double a = i * 2 * M_PI / spokes;
        // The spokes go clockwise from the right, since y points down, and grow from alpha 0.15 at
        // the first to 1 at the twelfth.
        const double alpha = 0.15 + 0.85 * i / (spokes - 1);
        Shapes::line(cr, cx + std::cos(a) * r * 0.5, cy + std::sin(a) * r * 0.5, cx + std::cos(a) * r * 0.88,
                     cy + std::sin(a) * r * 0.88, Palette::tone(Tone::Brand), r * 0.16, alpha);
    }
}

void PanelPainter::nineSliceBox(Canvas& c, const PaintJob&) {
    // The corners fit in the outer 6 pixels; between them the edges and the middle are uniform,
    // whatever the size.
    Shapes::fillRoundedRect(c.cr(), 0, 0, c.width(), c.height(), 6, Palette::kBorder);
    Shapes::fillRoundedRect(c.cr(), 1, 1, c.width() - 2, c.height() - 2, 5, Palette::kWhite);
}
