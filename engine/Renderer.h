#pragma once

#include "Types.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace eng {

// Draws into a cairo image surface whose pixel rows run top to bottom; flips the engine's
// y-up window coordinates once, here. Node classes call these from their draw().
class Renderer {
public:
    // Does not take ownership of target. Height is the surface's pixel height.
    explicit Renderer(cairo_surface_t* target);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // Window rectangle, for culling.
    Rect getViewRect() const { return {0, 0, static_cast<float>(width_), static_cast<float>(height_)}; }
    void clear(Color4B c);

    // Draws an image surface whose content box is (0, 0, w, h) in node space.
    void drawSurface(cairo_surface_t* image, const Affine& nodeToWorld, float opacity,
                     bool flipX = false);
    // Draws part of image (src, in image pixels, y down) onto dst (node space).
    void drawSurfacePart(cairo_surface_t* image, const Rect& src, const Rect& dst,
                         const Affine& nodeToWorld, float opacity);
    void fillRect(const Rect& r, const Affine& nodeToWorld, Color4F c);
    void drawSegment(Vec2 from, Vec2 to, float radius, const Affine& nodeToWorld, Color4F c);
    void drawDot(Vec2 centre, float radius, const Affine& nodeToWorld, Color4F c);

    // The cairo context with the window's y-up transform applied, for labels.
    cairo_t* context() const { return cr_; }
    // Sets the context's matrix to nodeToWorld (flipped to the surface), with y down in
    // content space of height h, as pango expects.
    void setTextMatrix(const Affine& nodeToWorld, float contentHeight);

private:
    cairo_t* cr_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace eng
