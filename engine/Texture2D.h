#pragma once

#include <string>

#include "Ref.h"
#include "RefPtr.h"
#include "Types.h"

typedef struct _cairo_surface cairo_surface_t;

namespace eng {

// An image in memory (premultiplied ARGB32). Reference counted: holders keep it after the
// texture cache lets it go.
class Texture2D : public Ref {
public:
    Texture2D() = default;
    ~Texture2D() override;

    // Null when the file is missing or unreadable (one log line).
    static RefPtr<Texture2D> createWithFile(const std::string& fullPath);
    // Takes over the surface reference.
    static RefPtr<Texture2D> createWithSurface(cairo_surface_t* surface);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    cairo_surface_t* getSurface() const { return surface_; }
    // A copy multiplied by the colour, cached for the last colour asked for.
    cairo_surface_t* getTintedSurface(Color3B tint) const;

private:
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    mutable cairo_surface_t* tinted_ = nullptr;
    mutable Color3B tintedColor_;
};

}  // namespace eng
