#pragma once

#include "CairoHandles.h"
#include "Types.h"

namespace eng {

// Draws into a cairo image surface whose pixel rows run top to bottom; flips the engine's
// y-up window coordinates once, here. Node classes call these from their draw(). Every call
// skips what lies outside the view rectangle.
class Renderer {
public:
    // Does not take ownership of target; its size is the view.
    explicit Renderer(cairo_surface_t* target);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // Window rectangle, for culling.
    Rect getViewRect() const { return {0, 0, static_cast<float>(width_), static_cast<float>(height_)}; }
    // Whether a rectangle in world space touches the view.
    bool isVisible(const Rect& worldRect) const;
    void clear(Color4B c);

    // Draws an image surface whose content box is (0, 0, w, h) in node space.
    void drawSurface(cairo_surface_t* image, const Affine& nodeToWorld, float opacity, bool flipX = false);
    // Draws part of image (src, in whole image pixels, y down, origin its top-left corner) onto
    // dst (node space), stretched; the part's own edge pixels pad it.
    void drawSurfacePart(cairo_surface_t* image, const Rect& src, const Rect& dst, const Affine& nodeToWorld,
                         float opacity);
    void fillRect(const Rect& r, const Affine& nodeToWorld, Color4F c);
    // A line of width 2 * radius with round ends.
    void drawSegment(Vec2 from, Vec2 to, float radius, const Affine& nodeToWorld, Color4F c);
    // A filled disc, blitted from a small pre-rendered image.
    void drawDot(Vec2 centre, float radius, const Affine& nodeToWorld, Color4F c);

    // The cairo context, for drawing that the calls above do not cover. Its matrix is the one
    // the last call left; set your own (setTextMatrix, or flip with toDevice()).
    cairo_t* context() const { return cr_.get(); }
    // Sets the context's matrix to nodeToWorld (flipped to the surface), with y down in
    // content space of height h, as pango expects. False (matrix unchanged) when the map
    // flattens everything (scale 0) or is not finite: draw nothing then.
    bool setTextMatrix(const Affine& nodeToWorld, float contentHeight);
    // Window (y up) to surface pixels (y down), composed after m.
    Affine toDevice(const Affine& m) const { return Affine{1, 0, 0, -1, 0, double(height_)} * m; }

private:
    bool setMatrix(const Affine& m);
    // Composites a premultiplied ARGB32 image at whole pixels straight into the target.
    void blendOver(cairo_surface_t* image, int x, int y);
    CairoPtr cr_;
    cairo_surface_t* target_ = nullptr;
    cairo_surface_t* directTarget_ = nullptr;  // the target, when its pixels can be written here
    int width_ = 0, height_ = 0;
};

}  // namespace eng
