#pragma once

#include <string>

#include "Ref.h"
#include "RefPtr.h"

typedef struct _cairo_surface cairo_surface_t;

namespace eng {

class Node;
class Renderer;

// An off-screen transparent surface: begin, draw nodes (each with all its children, at its
// place in the world), end, save as PNG with alpha.
class RenderTexture : public Ref {
public:
    ~RenderTexture() override;
    static RefPtr<RenderTexture> create(int width, int height);
    void begin();
    // Draws node and its subtree as the window would, but into this surface.
    void drawNode(Node* node);
    void end();
    // Writes writable directory + fileName. Returns false (and logs) on failure.
    bool saveToFile(const std::string& fileName, bool withAlpha = true);
    cairo_surface_t* getSurface() const { return surface_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

private:
    cairo_surface_t* surface_ = nullptr;
    Renderer* renderer_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace eng
