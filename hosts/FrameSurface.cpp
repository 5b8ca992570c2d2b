#include "hosts/FrameSurface.h"

#include <cairo.h>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/PngWriter.h"
#include "engine/Renderer.h"

FrameSurface::FrameSurface(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) {
        eng::Log::info("frame: cannot create a %dx%d surface: %s", width, height,
                       cairo_status_to_string(cairo_surface_status(surface_.get())));
        return;
    }
    renderer_ = std::make_unique<eng::Renderer>(surface_.get());
}

FrameSurface::~FrameSurface() = default;

void FrameSurface::drawScene() {
    if (!renderer_) return;
    eng::Director::getInstance()->drawScene(*renderer_);
    cairo_surface_flush(surface_.get());
}

bool FrameSurface::writePng(const std::string& path, std::string* error) const {
    if (!renderer_) {
        if (error) *error = "no frame to save";
        return false;
    }
    return eng::PngWriter::write(surface_.get(), path, error);
}
