#pragma once

#include <memory>
#include <string>

#include "CairoHandles.h"
#include "Ref.h"
#include "RefPtr.h"

namespace eng {

class Node;
class Renderer;

// An off-screen transparent surface: begin, draw nodes (each with all its children, at its
// place in the world), end, save as PNG with alpha. A size cairo cannot make gives a texture
// that draws nothing and does not save.
class RenderTexture : public Ref {
public:
    RenderTexture();
    ~RenderTexture() override;
    static RefPtr<RenderTexture> create(int width, int height);
    void begin();
    // Draws node and its subtree as the window would, but into this surface (begins if needed).
    void drawNode(Node* node);
    void end();
    // Writes writable directory + fileName. Returns false (and logs) on failure.
    bool saveToFile(const std::string& fileName, bool withAlpha = true);
    // Null when the surface could not be made.
    cairo_surface_t* getSurface() const { return surface_.get(); }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

private:
    SurfacePtr surface_;
    std::unique_ptr<Renderer> renderer_;
    int width_ = 0, height_ = 0;
};

}  // namespace eng
