#pragma once

#include <memory>
#include <string>

#include "engine/CairoHandles.h"

namespace eng {
class Renderer;
}

// The window's pixels: an ARGB32 image surface of the window size with its renderer. The
// director draws into it; the desktop host uploads it, and `shot` saves it.
class FrameSurface {
public:
    FrameSurface(int width, int height);
    ~FrameSurface();
    FrameSurface(const FrameSurface&) = delete;
    FrameSurface& operator=(const FrameSurface&) = delete;

    bool isValid() const { return renderer_ != nullptr; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    cairo_surface_t* getSurface() const { return surface_.get(); }
    eng::Renderer* getRenderer() const { return renderer_.get(); }

    // Makes the surface follow the director's window size (after a resize the app took);
    // returns whether it changed. A size that cannot be made keeps the old surface.
    bool followWindowSize();
    // Draws the running scene now.
    void drawScene();
    // Writes what the surface holds as a PNG. On failure returns false with a one-line reason.
    bool writePng(const std::string& path, std::string* error) const;

private:
    int width_ = 0, height_ = 0;
    eng::SurfacePtr surface_;
    std::unique_ptr<eng::Renderer> renderer_;
};
