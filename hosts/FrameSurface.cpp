/*
 * Keeps a cairo image surface and the renderer that draws on it in step with the director's window
 * size. The renderer is made only for a usable surface, so a null renderer marks an invalid frame,
 * which drawing and saving both check for.
 */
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
    // Cairo reports failure through an error surface rather than null, so the status has to be
    // asked.
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) {
        eng::Log::info("frame: cannot create a %dx%d surface: %s", width, height,
                       cairo_status_to_string(cairo_surface_status(surface_.get())));
        return;
    }
    renderer_ = std::make_unique<eng::Renderer>(surface_.get());
}

FrameSurface::~FrameSurface() = default;

bool FrameSurface::followWindowSize() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const int w = static_cast<int>(win.width), h = static_cast<int>(win.height);
    // Sizes are compared in whole pixels, and an empty or negative size leaves the frame as it is.
    if ((w == width_ && h == height_) || w <= 0 || h <= 0) return false;
    eng::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        eng::Log::info("frame: cannot create a %dx%d surface", w, h);
        return false;
    }
    // The renderer was built on the old surface, so it goes before that surface is released.
    renderer_.reset();
    surface_ = std::move(surface);
    renderer_ = std::make_unique<eng::Renderer>(surface_.get());
    width_ = w;
    height_ = h;
    return true;
}

void FrameSurface::drawScene() {
    if (!renderer_) return;
    eng::Director::getInstance()->drawScene(*renderer_);
    // Completes the drawing in memory for code that reads the pixels directly.
    cairo_surface_flush(surface_.get());
}

bool FrameSurface::writePng(const std::string& path, std::string* error) const {
    if (!renderer_) {
        if (error) *error = "no frame to save";
        return false;
    }
    return eng::PngWriter::write(surface_.get(), path, error);
}
