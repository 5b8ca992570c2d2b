#pragma once

#include <cairo.h>

#include <string>

#include "tools/assetgen/Rgb.h"

// Text drawn with pango in an installed sans-serif face (Liberation Sans, else DejaVu Sans).
class TextPainter {
public:
    enum class Weight { Regular, Bold };

    // Draws `text` of `size` units with its inked extent centred on (cx, cy).
    static void centred(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb colour,
                        Weight weight = Weight::Bold, double alpha = 1.0);
    // Draws `text` with its left edge at x and its inked extent centred vertically on cy.
    static void leftAligned(cairo_t* cr, const std::string& text, double x, double cy, double size,
                            Rgb colour, Weight weight = Weight::Regular, double alpha = 1.0);
    // Width of `text` in units.
    static double width(cairo_t* cr, const std::string& text, double size, Weight weight = Weight::Bold);
    // Drops the font caches pango and fontconfig keep for the life of the process (call once,
    // at the end, so the leak checker sees a clean exit).
    static void releaseFonts();

private:
    struct Extent {
        double x, y, w, h;
    };
    static Extent draw(cairo_t* cr, const std::string& text, double size, Weight weight, bool paint);
};
