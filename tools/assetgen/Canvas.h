#pragma once

#include <cairo.h>

#include <memory>
#include <string>

// A transparent ARGB image being drawn. Painters work in logical units (the phone size of
// the image); the canvas scales them to its pixels, so one painter serves both devices.
class Canvas {
public:
    // An image of logical size w x h drawn at `scale` pixels per unit.
    Canvas(double w, double h, double scale);

    cairo_t* cr() const { return cr_.get(); }
    cairo_surface_t* surface() const { return surface_.get(); }
    double width() const { return w_; }
    double height() const { return h_; }
    double scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;
    // False when the surface could not be made (out of memory, bad size).
    bool ok() const;

    // Writes the image as PNG; false (with the cairo reason in `error`) when it fails.
    bool writePng(const std::string& path, std::string& error) const;

private:
    struct SurfaceRelease {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    struct ContextRelease {
        void operator()(cairo_t* c) const { cairo_destroy(c); }
    };

    double w_, h_, scale_;
    std::unique_ptr<cairo_surface_t, SurfaceRelease> surface_;
    std::unique_ptr<cairo_t, ContextRelease> cr_;
};
