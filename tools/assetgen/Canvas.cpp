/*
 * Wraps a cairo image surface and its context. Drawing errors are not reported as they happen:
 * cairo keeps them in the object's status, which ok and writePng check.
 */
#include "tools/assetgen/Canvas.h"

#include <cmath>

Canvas::Canvas(double w, double h, double scale) : w_(w), h_(h), scale_(scale) {
    // Rounded, not cut off, as a size may be fractional.
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::lround(w * scale)),
                                              static_cast<int>(std::lround(h * scale))));
    // If the surface failed, cairo_create returns a context in an error state, not null, so the
    // calls below have no effect and ok reports the failure.
    cr_.reset(cairo_create(surface_.get()));
    cairo_scale(cr_.get(), scale, scale);
    cairo_set_antialias(cr_.get(), CAIRO_ANTIALIAS_BEST);
    cairo_set_line_cap(cr_.get(), CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_.get(), CAIRO_LINE_JOIN_ROUND);
}

int Canvas::pixelWidth() const {
    return cairo_image_surface_get_width(surface_.get());
}

int Canvas::pixelHeight() const {
    return cairo_image_surface_get_height(surface_.get());
}

bool Canvas::ok() const {
    return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS &&
           cairo_status(cr_.get()) == CAIRO_STATUS_SUCCESS;
}

bool Canvas::writePng(const std::string& path, std::string& error) const {
    if (!ok()) {
        error = cairo_status_to_string(cairo_status(cr_.get()));
        return false;
    }
    cairo_surface_flush(surface_.get());
    const cairo_status_t status = cairo_surface_write_to_png(surface_.get(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return false;
    }
    return true;
}
