/*
 * Draws the small one-colour symbols used on buttons, badges and panels. Pictogram::draw opens a
 * cairo group, maps a unit square onto the requested place and size, and hands over to drawUnit,
 * which picks the shapes for the glyph. The helpers above them either add to the current path or
 * paint and clear it, so a path must be stroked or filled before the next shape begins. Holes are
 * erased inside the group, which is then painted in one go with the requested alpha.
 */
#include "tools/assetgen/Pictogram.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "tools/assetgen/Shapes.h"
#include "tools/assetgen/TextPainter.h"

namespace {

// Pictograms are drawn in a unit square from (-1, -1) to (1, 1), y down.
constexpr double kStroke = 0.15;

using Point = std::pair<double, double>;

// Adds an open or closed line to the current path without painting it; the caller follows with
// stroke() or cairo_fill.
void polyline(cairo_t* cr, std::initializer_list<Point> points, bool close = false) {
    bool first = true;
    for (const Point& p : points) {
        if (first)
            cairo_move_to(cr, p.first, p.second);
        else
            cairo_line_to(cr, p.first, p.second);
        first = false;
    }
    // Closing gives the last corner a proper join, where merely returning to the first point would
    // leave two line ends.
    if (close) cairo_close_path(cr);
}

// The width is in unit coordinates and scales with the glyph: at size 34 one unit is 17 pixels, so
// the default 0.15 comes out about 2.6 pixels wide. Stroking also empties the path.
void stroke(cairo_t* cr, double width = kStroke) {
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Strokes the whole current path, so anything still pending would be painted along with the line.
void strokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width = kStroke) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    stroke(cr, width);
}

// Cuts the current path out of what was drawn so far.
void cut(cairo_t* cr, Rgb colour) {
    // CLEAR erases the covered pixels whatever the source colour is. As drawing goes to the group
    // opened in draw(), the hole shows the picture beneath the glyph and does not damage it.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    // Without the return to OVER, the shapes that follow would erase too.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    Shapes::setColor(cr, colour);
}

// Does for a line what cut() does for an area: the stroke of the current path is erased, and
// operator and colour are set back for further drawing.
void cutStroke(cairo_t* cr, Rgb colour, double width) {
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    stroke(cr, width);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    Shapes::setColor(cr, colour);
}

void dot(cairo_t* cr, double x, double y, double r) {
    Shapes::circle(cr, x, y, r);
    cairo_fill(cr);
}

void ring(cairo_t* cr, double x, double y, double r, double width = kStroke) {
    Shapes::circle(cr, x, y, r);
    stroke(cr, width);
}

// The arm is measured from the centre, so the sign is twice as wide as the value given.
void plus(cairo_t* cr, double x, double y, double arm, double width = kStroke) {
    strokeLine(cr, x - arm, y, x + arm, y, width);
    strokeLine(cr, x, y - arm, x, y + arm, width);
}

// Three circles stand on a rounded bar whose lower edge, at 0.53 + dy, lines up with the bottoms
// of the outer two. The shapes overlap, so the path suits a fill; a stroke would show the arcs
// inside the cloud.
void cloudPath(cairo_t* cr, double dy) {
    Shapes::circle(cr, -0.45, 0.2 + dy, 0.33);
    Shapes::circle(cr, 0.05, -0.08 + dy, 0.48);
    Shapes::circle(cr, 0.5, 0.2 + dy, 0.33);
    Shapes::roundedRect(cr, -0.78, 0.1 + dy, 1.61, 0.43, 0.2);
}

void document(cairo_t* cr) {
    // The page has its upper-right corner cut off by 0.4 in both directions; the second line adds
    // the folded flap in a thinner stroke.
    polyline(cr, {{0.25, -0.85}, {-0.65, -0.85}, {-0.65, 0.85}, {0.65, 0.85}, {0.65, -0.45}, {0.25, -0.85}});
    cairo_close_path(cr);
    stroke(cr);
    polyline(cr, {{0.25, -0.85}, {0.25, -0.45}, {0.65, -0.45}});
    stroke(cr, kStroke * 0.8);
}

// Leaves a closed path for the caller to fill. Ten points, 36 degrees apart, alternate between the
// outer and inner radius, starting with an outer one at the top.
void star(cairo_t* cr, double outer, double inner) {
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = (i % 2 == 0) ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, r * std::cos(a), r * std::sin(a) + 0.06);
        else
            cairo_line_to(cr, r * std::cos(a), r * std::sin(a) + 0.06);
    }
    cairo_close_path(cr);
}

// Text inside the unit square: laid out at a hundred times the size, so the font machinery
// never sees sizes of a unit or two.
void textGlyph(cairo_t* cr, const char* text, double size, Rgb colour, double cx = 0, double cy = 0) {
    constexpr double kUp = 100;
    cairo_save(cr);
    cairo_scale(cr, 1 / kUp, 1 / kUp);
    // The "PDF" label of size 0.5 at y 0.28 is laid out here at size 50 and y 28, then shrunk back
    // by the scale. The restore returns later strokes to unit coordinates.
    TextPainter::centred(cr, text, cx * kUp, cy * kUp, size * kUp, colour, TextPainter::Weight::Bold);
    cairo_restore(cr);
}

void arrowHead(cairo_t* cr, double x, double y, double dx, double dy, double size) {
    // Chevron at (x, y) pointing along (dx, dy).
    const double len = std::hypot(dx, dy);
    // Only the direction of (dx, dy) counts, not its length, but it must not be the zero vector,
    // as it is divided by its length.
    dx /= len;
    dy /= len;
    const double bx = x - dx * size, by = y - dy * size;
    // Each wing goes back by size and sideways by size, giving a right angle at the tip. For
    // Export, with tip (0, -0.8), direction (0, -1) and size 0.38, the wings end at (0.38, -0.42)
    // and (-0.38, -0.42).
    polyline(cr, {{bx - dy * size, by + dx * size}, {x, y}, {bx + dy * size, by - dx * size}});
    stroke(cr);
}

}  // namespace

void Pictogram::draw(cairo_t* cr, Glyph glyph, double cx, double cy, double size, Rgb colour, double alpha) {
    if (glyph == Glyph::None) return;
    cairo_save(cr);
    // The group is a temporary transparent layer. It lets the cut helpers erase without touching
    // the canvas, and it keeps overlapping strokes from showing darker where alpha is below 1.
    cairo_push_group(cr);
    cairo_translate(cr, cx, cy);
    // The unit square is two units wide, hence size / 2. The translation comes first, so the
    // origin lands on (cx, cy): at size 56 the point (0.7, 0) falls 19.6 pixels right of cx.
    cairo_scale(cr, size / 2, size / 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Shapes::setColor(cr, colour);
    drawUnit(cr, glyph, colour);
    // Popping the group also undoes the translation, scale and line style set since the push, so
    // the finished layer is painted under the caller's own transform.
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// Expects the transform, round line style and colour that draw() sets up. Cases leave no pending
// path behind, and those that change the transform restore it.
void Pictogram::drawUnit(cairo_t* cr, Glyph glyph, Rgb colour) {
    switch (glyph) {
        case Glyph::None:
            break;
        case Glyph::Home:
            polyline(cr, {{-0.88, -0.02}, {0, -0.8}, {0.88, -0.02}});
            stroke(cr);
            // The roof line passes x -0.6 at about y -0.27, so walls starting at -0.25 begin
            // inside its stroke and leave no gap.
            polyline(cr, {{-0.6, -0.25}, {-0.6, 0.8}, {0.6, 0.8}, {0.6, -0.25}});
            stroke(cr);
            polyline(cr, {{-0.18, 0.8}, {-0.18, 0.3}, {0.18, 0.3}, {0.18, 0.8}});
            stroke(cr);
            break;
        case Glyph::Export:
            polyline(cr, {{-0.75, 0.1}, {-0.75, 0.8}, {0.75, 0.8}, {0.75, 0.1}});
            stroke(cr);
            strokeLine(cr, 0, 0.4, 0, -0.8);
            arrowHead(cr, 0, -0.8, 0, -1, 0.38);
            break;
        case Glyph::Palette:
            cairo_new_sub_path(cr);
            // The arc stops short of a full circle on the right. The two curves then make the
            // thumb notch and end at (0.8, 0.29), which is where the arc began.
            cairo_arc(cr, 0, 0, 0.85, 0.35, 2 * M_PI - 0.1);
            cairo_curve_to(cr, 0.7, 0.05, 0.25, 0.0, 0.35, 0.35);
            cairo_curve_to(cr, 0.45, 0.7, 0.72, 0.62, 0.8, 0.29);
            stroke(cr);
            dot(cr, -0.42, -0.32, 0.15);
            dot(cr, 0.05, -0.5, 0.15);
            dot(cr, 0.48, -0.3, 0.15);
            dot(cr, -0.45, 0.25, 0.15);
            break;
        case Glyph::LineStyle:
            cairo_move_to(cr, -0.7, 0.3);
            cairo_curve_to(cr, -0.35, -0.9, 0.35, 0.9, 0.7, -0.3);
            stroke(cr);
            // The dots are larger than the line's round caps and cover both ends of the curve.
            dot(cr, -0.72, 0.35, 0.2);
            dot(cr, 0.72, -0.35, 0.2);
            break;
        case Glyph::Search:
            ring(cr, -0.15, -0.15, 0.52);
            // The handle starts about 0.57 from the lens centre, within the ring's stroke of 0.445
            // to 0.595, so its round cap does not poke into the lens.
            strokeLine(cr, 0.25, 0.25, 0.78, 0.78, kStroke * 1.5);
            break;
        case Glyph::Centre:
            ring(cr, 0, 0, 0.55);
            strokeLine(cr, 0, -0.9, 0, -0.55);
            strokeLine(cr, 0, 0.55, 0, 0.9);
            strokeLine(cr, -0.9, 0, -0.55, 0);
            strokeLine(cr, 0.55, 0, 0.9, 0);
            dot(cr, 0, 0, 0.17);
            break;
        case Glyph::AddChild:
            Shapes::roundedRect(cr, -0.9, -0.85, 0.95, 0.5, 0.25);
            cairo_fill(cr);
            // The connector leaves the lower edge of the filled pill at y -0.35 and stops at x
            // 0.05, short of the plus sign, whose left arm begins at 0.19.
            polyline(cr, {{-0.45, -0.35}, {-0.45, 0.45}, {0.05, 0.45}});
            stroke(cr);
            plus(cr, 0.52, 0.45, 0.33);
            break;
        case Glyph::AddSibling:
            Shapes::roundedRect(cr, -0.95, -0.92, 0.7, 0.38, 0.19);
            cairo_fill(cr);
            polyline(cr, {{-0.68, -0.55}, {-0.68, 0.62}, {0.0, 0.62}});
            stroke(cr);
            // This branch meets the second pill at half its height (-0.27 + 0.19 = -0.08); the
            // lower one leads to the plus sign as the new sibling.
            strokeLine(cr, -0.68, -0.08, -0.38, -0.08);
            Shapes::roundedRect(cr, -0.3, -0.27, 1.05, 0.38, 0.19);
            cairo_fill(cr);
            plus(cr, 0.45, 0.62, 0.3);
            break;
        case Glyph::Note:
            polyline(cr, {{-0.62, -0.85}, {0.62, -0.85}, {0.62, 0.35}, {0.12, 0.85}, {-0.62, 0.85}}, true);
            stroke(cr);
            polyline(cr, {{0.62, 0.35}, {0.12, 0.35}, {0.12, 0.85}});
            stroke(cr, kStroke * 0.8);
            strokeLine(cr, -0.32, -0.45, 0.32, -0.45);
            strokeLine(cr, -0.32, -0.12, 0.32, -0.12);
            // The third text line is shorter so that it stays clear of the folded corner, which
            // begins at x 0.12.
            strokeLine(cr, -0.32, 0.21, -0.05, 0.21);
            break;
        case Glyph::Link:
            cairo_save(cr);
            // The two links are laid out side by side, overlapping between x -0.1 and 0.1, and
            // turned together by 45 degrees so that the chain rises to the right.
            cairo_rotate(cr, -M_PI / 4);
            Shapes::roundedRect(cr, -0.95, -0.3, 1.05, 0.6, 0.3);
            stroke(cr);
            Shapes::roundedRect(cr, -0.1, -0.3, 1.05, 0.6, 0.3);
            stroke(cr);
            cairo_restore(cr);
            break;
        case Glyph::Image:
            Shapes::roundedRect(cr, -0.85, -0.68, 1.7, 1.36, 0.18);
            stroke(cr);
            polyline(cr, {{-0.78, 0.55}, {-0.3, 0.02}, {0.05, 0.38}, {0.35, 0.1}, {0.78, 0.55}});
            stroke(cr);
            dot(cr, 0.35, -0.3, 0.15);
            break;
        case Glyph::Smiley:
            ring(cr, 0, 0, 0.82);
            dot(cr, -0.3, -0.22, 0.12);
            dot(cr, 0.3, -0.22, 0.12);
            cairo_new_sub_path(cr);
            // With y pointing down, the sweep from 0.45 to pi - 0.45 passes through the bottom of
            // the circle, which makes a smile.
            cairo_arc(cr, 0, 0.02, 0.45, 0.45, M_PI - 0.45);
            stroke(cr);
            break;
        case Glyph::Trash:
            strokeLine(cr, -0.78, -0.55, 0.78, -0.55);
            polyline(cr, {{-0.25, -0.58}, {-0.25, -0.82}, {0.25, -0.82}, {0.25, -0.58}});
            stroke(cr);
            polyline(cr, {{-0.55, -0.5}, {-0.45, 0.82}, {0.45, 0.82}, {0.55, -0.5}});
            stroke(cr);
            strokeLine(cr, -0.16, -0.2, -0.16, 0.5, kStroke * 0.8);
            strokeLine(cr, 0.16, -0.2, 0.16, 0.5, kStroke * 0.8);
            break;
        case Glyph::Minus:
            strokeLine(cr, -0.6, 0, 0.6, 0, kStroke * 1.4);
            break;
        case Glyph::Plus:
            plus(cr, 0, 0, 0.6, kStroke * 1.4);
            break;
        case Glyph::Cut:
            ring(cr, -0.45, 0.55, 0.26);
            ring(cr, 0.45, 0.55, 0.26);
            strokeLine(cr, -0.3, 0.33, 0.42, -0.82);
            strokeLine(cr, 0.3, 0.33, -0.42, -0.82);
            break;
        case Glyph::Copy:
            Shapes::roundedRect(cr, -0.3, -0.35, 1.05, 1.2, 0.14);
            stroke(cr);
            // Just the visible part of the rear sheet is drawn. Its ends stop at x -0.42 and y
            // -0.5, before the front sheet's edges at -0.3 and -0.35, so nothing has to be erased.
            polyline(cr, {{-0.42, 0.4}, {-0.75, 0.4}, {-0.75, -0.85}, {0.35, -0.85}, {0.35, -0.5}});
            stroke(cr);
            break;
        case Glyph::Paste:
            Shapes::roundedRect(cr, -0.62, -0.68, 1.24, 1.55, 0.14);
            stroke(cr);
            Shapes::roundedRect(cr, -0.3, -0.9, 0.6, 0.36, 0.1);
            cairo_fill(cr);
            strokeLine(cr, -0.3, -0.1, 0.3, -0.1, kStroke * 0.8);
            strokeLine(cr, -0.3, 0.22, 0.3, 0.22, kStroke * 0.8);
            strokeLine(cr, -0.3, 0.54, 0.1, 0.54, kStroke * 0.8);
            break;
        case Glyph::Close:
        case Glyph::Cross:
            strokeLine(cr, -0.55, -0.55, 0.55, 0.55, kStroke * 1.3);
            strokeLine(cr, 0.55, -0.55, -0.55, 0.55, kStroke * 1.3);
            break;
        case Glyph::Back:
            strokeLine(cr, 0.7, 0, -0.65, 0, kStroke * 1.2);
            polyline(cr, {{-0.15, -0.52}, {-0.7, 0}, {-0.15, 0.52}});
            stroke(cr, kStroke * 1.2);
            break;
        case Glyph::Help:
        case Glyph::Question:
            // The size can exceed the two units of the square because a character fills only part
            // of its font size.
            textGlyph(cr, "?", 2.3, colour);
            break;
        case Glyph::Exclamation:
            textGlyph(cr, "!", 2.3, colour);
            break;
        case Glyph::Money:
            textGlyph(cr, "$", 2.2, colour);
            break;
        case Glyph::Menu:
            strokeLine(cr, -0.68, -0.5, 0.68, -0.5);
            strokeLine(cr, -0.68, 0, 0.68, 0);
            strokeLine(cr, -0.68, 0.5, 0.68, 0.5);
            break;
        case Glyph::StarTree:
            for (int i = 0; i < 6; ++i) {
                // Six spokes, 60 degrees apart, start straight up; the dots sit on their ends and
                // the larger one covers the hub.
                const double a = -M_PI / 2 + i * M_PI / 3;
                strokeLine(cr, 0, 0, 0.7 * std::cos(a), 0.7 * std::sin(a), kStroke * 0.8);
                dot(cr, 0.72 * std::cos(a), 0.72 * std::sin(a), 0.16);
            }
            dot(cr, 0, 0, 0.26);
            break;
        case Glyph::Share:
            strokeLine(cr, 0.5, -0.58, -0.5, 0, kStroke * 0.9);
            strokeLine(cr, -0.5, 0, 0.5, 0.58, kStroke * 0.9);
            dot(cr, 0.52, -0.6, 0.24);
            dot(cr, -0.52, 0, 0.24);
            dot(cr, 0.52, 0.6, 0.24);
            break;
        case Glyph::Download:
            polyline(cr, {{-0.75, 0.15}, {-0.75, 0.8}, {0.75, 0.8}, {0.75, 0.15}});
            stroke(cr);
            strokeLine(cr, 0, -0.85, 0, 0.35);
            arrowHead(cr, 0, 0.38, 0, 1, 0.36);
            break;
        case Glyph::ArchiveBox:
            Shapes::roundedRect(cr, -0.88, -0.72, 1.76, 0.45, 0.1);
            stroke(cr);
            polyline(cr, {{-0.7, -0.27}, {-0.7, 0.8}, {0.7, 0.8}, {0.7, -0.27}});
            stroke(cr);
            strokeLine(cr, -0.25, 0.1, 0.25, 0.1);
            break;
        case Glyph::CloudUpload:
        case Glyph::Cloud:
            cloudPath(cr, 0.05);
            cairo_fill(cr);
            // The arrow is erased from the filled cloud, shaft first and then head. The shaft's
            // round end reaches about y 0.56, just above the cloud's lower edge at 0.58, so the
            // slot stays closed at the bottom.
            if (glyph == Glyph::CloudUpload) {
                cairo_move_to(cr, 0, 0.48);
                cairo_line_to(cr, 0, -0.12);
                cutStroke(cr, colour, kStroke * 1.1);
                polyline(cr, {{-0.25, 0.08}, {0, -0.17}, {0.25, 0.08}});
                cutStroke(cr, colour, kStroke * 1.1);
            }
            break;
        case Glyph::PdfDocument:
            document(cr);
            // Centred at 0.28, the label sits in the free lower part of the page, below the fold
            // that ends at -0.45.
            textGlyph(cr, "PDF", 0.5, colour, 0, 0.28);
            break;
        case Glyph::CsvDocument:
            document(cr);
            for (double y : {-0.12, 0.2, 0.52}) strokeLine(cr, -0.4, y, 0.4, y, kStroke * 0.6);
            // The column rule runs from the first row line to the last, so the three lines and the
            // rule read as a table.
            strokeLine(cr, -0.05, -0.12, -0.05, 0.52, kStroke * 0.6);
            break;
        case Glyph::ArrowRight:
            polyline(cr,
                     {{-0.8, -0.35},
                      {0.1, -0.35},
                      {0.1, -0.75},
                      {0.85, 0},
                      {0.1, 0.75},
                      {0.1, 0.35},
                      {-0.8, 0.35}},
                     true);
            cairo_fill(cr);
            break;
        case Glyph::ArrowUp:
            polyline(cr,
                     {{-0.35, 0.8},
                      {-0.35, -0.1},
                      {-0.75, -0.1},
                      {0, -0.85},
                      {0.75, -0.1},
                      {0.35, -0.1},
                      {0.35, 0.8}},
                     true);
            cairo_fill(cr);
            break;
        case Glyph::NoIcon:
            ring(cr, 0, 0, 0.7);
            // The slash ends about 0.71 from the centre, on the ring of radius 0.7, so both meet
            // without sticking out.
            strokeLine(cr, -0.5, 0.5, 0.5, -0.5);
            break;
        case Glyph::Star:
            star(cr, 0.92, 0.4);
            cairo_fill(cr);
            break;
        case Glyph::Heart:
            // The outline starts at the lower point, goes up the left side to the dip at (0,
            // -0.45) and comes back down the right. The right half uses the left half's control
            // points mirrored and in reverse order, so a change to one side must be repeated on
            // the other.
            cairo_move_to(cr, 0, 0.82);
            cairo_curve_to(cr, -0.35, 0.5, -0.92, 0.15, -0.88, -0.3);
            cairo_curve_to(cr, -0.85, -0.8, -0.2, -0.92, 0, -0.45);
            cairo_curve_to(cr, 0.2, -0.92, 0.85, -0.8, 0.88, -0.3);
            cairo_curve_to(cr, 0.92, 0.15, 0.35, 0.5, 0, 0.82);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Glyph::Flag:
            strokeLine(cr, -0.6, -0.82, -0.6, 0.85);
            cairo_move_to(cr, -0.6, -0.8);
            cairo_curve_to(cr, -0.2, -0.98, 0.2, -0.6, 0.75, -0.78);
            cairo_line_to(cr, 0.75, 0.02);
            // The lower edge is the upper wave moved down by 0.8 and traversed backwards, so the
            // cloth keeps the same height along its length.
            cairo_curve_to(cr, 0.2, 0.2, -0.2, -0.18, -0.6, 0.0);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Glyph::Check:
            polyline(cr, {{-0.62, 0.02}, {-0.18, 0.46}, {0.66, -0.45}});
            stroke(cr, kStroke * 1.4);
            break;
        case Glyph::Bulb:
            cairo_new_sub_path(cr);
            // The arc runs clockwise over the top and leaves 1.5 radians open below. The lines
            // then narrow from about x 0.37 to the neck at 0.24, and closing the path draws the
            // left side.
            cairo_arc(cr, 0, -0.25, 0.55, M_PI / 2 + 0.75, 2 * M_PI + M_PI / 2 - 0.75);
            cairo_line_to(cr, 0.24, 0.45);
            cairo_line_to(cr, -0.24, 0.45);
            cairo_close_path(cr);
            stroke(cr);
            strokeLine(cr, -0.22, 0.68, 0.22, 0.68);
            strokeLine(cr, -0.12, 0.88, 0.12, 0.88);
            break;
        case Glyph::Clock:
            ring(cr, 0, 0, 0.82);
            polyline(cr, {{0, -0.5}, {0, 0}, {0.35, 0.22}});
            stroke(cr);
            break;
        case Glyph::Calendar:
            Shapes::roundedRect(cr, -0.78, -0.62, 1.56, 1.45, 0.14);
            stroke(cr);
            strokeLine(cr, -0.78, -0.22, 0.78, -0.22);
            strokeLine(cr, -0.38, -0.86, -0.38, -0.46);
            strokeLine(cr, 0.38, -0.86, 0.38, -0.46);
            // Gives dots at x -0.4, 0 and 0.4 on the rows y 0.13 and 0.48, below the header line
            // at -0.22.
            for (int row = 0; row < 2; ++row)
                for (int col = 0; col < 3; ++col) dot(cr, -0.4 + col * 0.4, 0.13 + row * 0.35, 0.09);
            break;
        case Glyph::Person:
            ring(cr, 0, -0.38, 0.32);
            cairo_new_sub_path(cr);
            // The upper half circle forms the shoulders. Its top at y 0.15 leaves a narrow gap
            // below the head, even with both stroke widths taken off.
            cairo_arc(cr, 0, 0.85, 0.7, M_PI, 2 * M_PI);
            stroke(cr);
            break;
        case Glyph::Mail:
            Shapes::roundedRect(cr, -0.85, -0.6, 1.7, 1.2, 0.12);
            stroke(cr);
            polyline(cr, {{-0.8, -0.52}, {0, 0.1}, {0.8, -0.52}});
            stroke(cr);
            break;
        case Glyph::Phone:
            Shapes::roundedRect(cr, -0.46, -0.88, 0.92, 1.76, 0.16);
            stroke(cr);
            strokeLine(cr, -0.12, 0.6, 0.12, 0.6);
            break;
        case Glyph::Chart:
            strokeLine(cr, -0.85, 0.8, 0.85, 0.8);
            // The three bars have different tops but all end at y 0.7, which leaves a thin gap
            // above the baseline stroke. They are collected in one path and filled together.
            Shapes::roundedRect(cr, -0.7, 0.05, 0.36, 0.65, 0.06);
            Shapes::roundedRect(cr, -0.18, -0.35, 0.36, 1.05, 0.06);
            Shapes::roundedRect(cr, 0.34, -0.75, 0.36, 1.45, 0.06);
            cairo_fill(cr);
            break;
        case Glyph::Lock:
            Shapes::roundedRect(cr, -0.62, -0.12, 1.24, 0.98, 0.14);
            cairo_fill(cr);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, -0.38, -0.12);
            // The arc starts at (-0.38, -0.42), and cairo joins it to the point set before, which
            // draws the left leg of the shackle. The line after the arc is the right leg.
            cairo_arc(cr, 0, -0.42, 0.38, M_PI, 2 * M_PI);
            cairo_line_to(cr, 0.38, -0.12);
            stroke(cr);
            Shapes::circle(cr, 0, 0.3, 0.13);
            // The keyhole has to come after the body fill, or the fill would cover it again.
            cut(cr, colour);
            break;
        case Glyph::Key:
            ring(cr, -0.42, 0, 0.38, kStroke * 1.2);
            strokeLine(cr, -0.04, 0, 0.86, 0, kStroke * 1.2);
            strokeLine(cr, 0.5, 0, 0.5, 0.36, kStroke * 1.2);
            strokeLine(cr, 0.8, 0, 0.8, 0.28, kStroke * 1.2);
            break;
        // The braces give the constant its own scope; without them the later case labels would
        // jump past its initialisation, which C++ rejects.
        case Glyph::Gear: {
            const int teeth = 8;
            for (int i = 0; i < teeth * 4; ++i) {
                const double a = i * 2 * M_PI / (teeth * 4);
                // Each tooth takes four of the 32 points, 11.25 degrees apart: two on the outer
                // radius and two on the inner. Points 0 and 1 are outer, 2 and 3 inner, and 4
                // starts the next tooth.
                const double r = (i % 4 == 0 || i % 4 == 1) ? 0.88 : 0.64;
                if (i == 0)
                    cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
                else
                    cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
            }
            cairo_close_path(cr);
            cairo_fill(cr);
            Shapes::circle(cr, 0, 0, 0.28);
            cut(cr, colour);
            break;
        }
        case Glyph::Pin:
            cairo_new_sub_path(cr);
            // The arc covers the top and sides of the head; the lines from its ends to (0, 0.9)
            // form the point. The hole cut below shares the head's centre.
            cairo_arc(cr, 0, -0.3, 0.55, M_PI - 0.55, 2 * M_PI + 0.55);
            cairo_line_to(cr, 0, 0.9);
            cairo_close_path(cr);
            cairo_fill(cr);
            Shapes::circle(cr, 0, -0.3, 0.2);
            cut(cr, colour);
            break;
        case Glyph::Sun:
            dot(cr, 0, 0, 0.38);
            for (int i = 0; i < 8; ++i) {
                const double a = i * M_PI / 4;
                // The rays run from radius 0.58 to 0.86, leaving a gap around the disc of radius
                // 0.38.
                strokeLine(cr, 0.58 * std::cos(a), 0.58 * std::sin(a), 0.86 * std::cos(a),
                           0.86 * std::sin(a));
            }
            break;
        case Glyph::Moon:
            dot(cr, -0.05, 0.05, 0.75);
            // Erasing a second disc, shifted up and to the right, leaves a crescent that opens to
            // the upper right.
            Shapes::circle(cr, 0.35, -0.25, 0.6);
            cut(cr, colour);
            break;
        case Glyph::Music:
            cairo_save(cr);
            cairo_translate(cr, -0.45, 0.58);
            // Stretches the round dot into an oval note head about its own centre. The restore
            // comes before the stems, as the uneven scale would distort their stroke width as
            // well.
            cairo_scale(cr, 1.25, 1.0);
            dot(cr, 0, 0, 0.2);
            cairo_restore(cr);
            cairo_save(cr);
            cairo_translate(cr, 0.42, 0.42);
            cairo_scale(cr, 1.25, 1.0);
            dot(cr, 0, 0, 0.2);
            cairo_restore(cr);
            // The stems stand at the right edges of the heads, which reach x -0.2 and 0.67.
            strokeLine(cr, -0.22, 0.55, -0.22, -0.55);
            strokeLine(cr, 0.65, 0.4, 0.65, -0.72);
            strokeLine(cr, -0.22, -0.58, 0.65, -0.75, kStroke * 1.6);
            break;
        case Glyph::Camera:
            Shapes::roundedRect(cr, -0.88, -0.48, 1.76, 1.22, 0.16);
            cairo_fill(cr);
            Shapes::roundedRect(cr, -0.35, -0.72, 0.7, 0.35, 0.08);
            cairo_fill(cr);
            Shapes::circle(cr, 0, 0.12, 0.4);
            cut(cr, colour);
            // The lens goes back into the erased circle and leaves a clear ring 0.16 wide. This
            // relies on cut() having set the operator and colour back.
            dot(cr, 0, 0.12, 0.24);
            break;
        case Glyph::Book:
            // Both pages stay open at the spine, which is drawn once as a line of its own
            // afterwards.
            polyline(cr, {{0, -0.55}, {-0.88, -0.72}, {-0.88, 0.62}, {0, 0.78}}, false);
            stroke(cr);
            polyline(cr, {{0, -0.55}, {0.88, -0.72}, {0.88, 0.62}, {0, 0.78}}, false);
            stroke(cr);
            strokeLine(cr, 0, -0.55, 0, 0.78);
            break;
    }
}
