/*
 * Gives tests a scratch directory and, through cairo, writes one-colour PNG files and measures PNG
 * files.
 */
#include "tests/hosts/HostTestSupport.h"

#include <cairo.h>
#include <stdlib.h>

#include <filesystem>
#include <utility>

namespace hosttest {

TempDir::TempDir() {
    char tmpl[] = "/tmp/iw-hosts-XXXXXX";
    // mkdtemp fills in the X's in place, so the template must be a writable array.
    path_ = ::mkdtemp(tmpl) ? tmpl : "/tmp";
}

TempDir::~TempDir() {
    std::error_code ec;
    // The shared /tmp is never deleted, and the error_code overload reports failure without
    // throwing from a destructor.
    if (path_ != "/tmp") std::filesystem::remove_all(path_, ec);
}

std::string writeSolidPng(const std::string& path, int w, int h, double r, double g, double b) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    return path;
}

std::pair<int, int> pngSize(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    std::pair<int, int> size{-1, -1};
    // For an unreadable file cairo returns an error surface, not null; it may still be destroyed.
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
        size = {cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
    cairo_surface_destroy(s);
    return size;
}

}  // namespace hosttest
