#pragma once

#include <cairo.h>

#include "tools/assetgen/Rgb.h"

// Small path and paint helpers shared by the painters (image space, y down).
class Shapes {
public:
    static void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
    static void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
    // A rectangle whose top corners are rounded and bottom corners square (sheets on an edge).
    static void topRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
    static void circle(cairo_t* cr, double cx, double cy, double r);
    static void fillRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c,
                                double alpha = 1.0);
    static void strokeRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c,
                                  double width, double alpha = 1.0);
    static void fillCircle(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha = 1.0);
    // A soft shadow under a rounded rectangle: `spread` units of fading rings, offset down by dy.
    static void shadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread,
                       double dy, double alpha);
    // Fills the current path with a top-to-bottom gradient between y0 and y1.
    static void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);
    static void line(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double width,
                     double alpha = 1.0);
};
