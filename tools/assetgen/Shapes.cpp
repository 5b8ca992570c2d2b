/*
 * Builds cairo paths and paints them. The bare path builders only add a closed sub-path, while the
 * fill and stroke helpers also set the source and paint at once, which uses up the current path.
 * Whatever path was pending before such a call is painted along with the new shape. Source and
 * line width stay changed on the context afterwards, and a dash pattern set by the caller applies
 * to strokes.
 */
#include "tools/assetgen/Shapes.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct PatternRelease {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};

}  // namespace

void Shapes::setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), alpha);
}

void Shapes::roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius so that opposite corners never overlap: a 10 by 4 box asked for r = 5 gets
    // 2, a pill. A negative radius becomes 0.
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    // Without a new sub-path, the first arc would be joined by a line to the current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Shapes::topRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Only the top corners are round, so the radius may use the full height: 20 by 6 with r = 8
    // gives 6.
    r = std::max(0.0, std::min({r, w / 2, h}));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x, y + h);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Shapes::circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void Shapes::fillRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c,
                             double alpha) {
    roundedRect(cr, x, y, w, h, r);
    setColor(cr, c, alpha);
    cairo_fill(cr);
}

void Shapes::strokeRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c,
                               double width, double alpha) {
    // Keep the stroke inside the box.
    const double half = width / 2;
    // Cairo centres a stroke on its path, so the path moves in by half the width. With x = 1 and
    // width 3 it runs at 2.5 and the ink starts at 1.
    roundedRect(cr, x + half, y + half, w - width, h - width, std::max(0.0, r - half));
    setColor(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void Shapes::fillCircle(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    circle(cr, cx, cy, r);
    setColor(cr, c, alpha);
    cairo_fill(cr);
}

void Shapes::shadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread, double dy,
                    double alpha) {
    // At least one ring, so a zero spread doesn't divide by zero below.
    const int steps = std::max(1, static_cast<int>(std::ceil(spread * 2)));
    for (int i = steps; i >= 1; --i) {
        const double grow = spread * i / steps;
        roundedRect(cr, x - grow, y - grow + dy, w + 2 * grow, h + 2 * grow, r + grow);
        // The rings overlap, so darkness builds up inwards. A spread of 3 gives 6 rings growing by
        // 3 down to 0.5, and the middle, covered by all six, ends slightly below alpha.
        setColor(cr, Rgb{0, 0, 0}, alpha / steps);
        cairo_fill(cr);
    }
}

void Shapes::fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    std::unique_ptr<cairo_pattern_t, PatternRelease> pattern(cairo_pattern_create_linear(0, y0, 0, y1));
    cairo_pattern_add_color_stop_rgba(pattern.get(), 0, top.red(), top.green(), top.blue(), alpha);
    cairo_pattern_add_color_stop_rgba(pattern.get(), 1, bottom.red(), bottom.green(), bottom.blue(), alpha);
    // The context takes its own reference, so the local one can be released on return.
    cairo_set_source(cr, pattern.get());
    cairo_fill(cr);
}

void Shapes::line(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double width,
                  double alpha) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColor(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}
