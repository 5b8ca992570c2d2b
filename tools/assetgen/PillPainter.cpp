#include "tools/assetgen/PillPainter.h"

#include <cmath>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Shapes.h"

namespace {

// Colour 13 is the dragged look: it stays a dark filled pill with a white title even where
// the theme asks for outlines, so the white title remains readable.
constexpr int kDraggedColorId = 13;
// How much of the node colour tints the inside of an outline pill.
constexpr double kOutlineTint = 0.10;

}  // namespace

PillPainter::Look PillPainter::look(const PaintJob& job) {
    if (job.variant == kGrey) return {Palette::kRootGrey, Palette::kRootGrey, false};
    const Rgb colour = Palette::nodeColor(job.id);
    if (job.variant == kFilled || job.id == kDraggedColorId) return {colour, colour, false};
    return {Palette::kWhite.mix(colour, kOutlineTint), colour, true};
}

void PillPainter::body(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const Look l = look(job);
    const double b = kBorder * c.height() / 44.0;
    cairo_rectangle(cr, 0, 0, c.width(), c.height());
    Shapes::setColor(cr, l.fill);
    cairo_fill(cr);
    if (!l.outlined) return;
    Shapes::setColor(cr, l.border);
    cairo_rectangle(cr, 0, 0, c.width(), b);
    cairo_rectangle(cr, 0, c.height() - b, c.width(), b);
    cairo_fill(cr);
}

void PillPainter::cap(Canvas& c, const PaintJob& job) {
    cairo_t* cr = c.cr();
    const Look l = look(job);
    const double r = c.height() / 2;
    const double b = kBorder * c.height() / 44.0;
    // The circle's centre sits on the left edge, where the cap meets the body.
    Shapes::fillCircle(cr, 0, r, r, l.outlined ? l.border : l.fill);
    if (l.outlined) Shapes::fillCircle(cr, 0, r, r - b, l.fill);
}

void PillPainter::highlight(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double w = 3.0;
    const double dashes[] = {7.0, 5.0};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    Shapes::strokeRoundedRect(cr, 1, 1, c.width() - 2, c.height() - 2, (c.height() - 2) / 2,
                              Palette::tone(Tone::Sky), w);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void PillPainter::starTreeNode(Canvas& c, const PaintJob&) {
    cairo_t* cr = c.cr();
    const double h = c.height();
    Shapes::fillRoundedRect(cr, 0, 0, c.width(), h, h / 2, Rgb{200, 200, 200});
    Shapes::fillRoundedRect(cr, 2, 2, c.width() - 4, h - 4, h / 2 - 2, Palette::kWhite);
}
