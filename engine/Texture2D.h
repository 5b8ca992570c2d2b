#pragma once

#include <string>
#include <vector>

#include "CairoHandles.h"
#include "Ref.h"
#include "RefPtr.h"
#include "Types.h"

namespace eng {

// An image in memory (premultiplied ARGB32, or RGB24 for opaque PNGs). Reference counted:
// holders keep it after the texture cache lets it go.
class Texture2D : public Ref {
public:
    Texture2D() = default;
    ~Texture2D() override;

    // Null when the file is missing or unreadable (one log line unless quiet).
    static RefPtr<Texture2D> createWithFile(const std::string& fullPath, bool quiet = false);
    // Takes over the surface reference. Null for a null or failed surface.
    static RefPtr<Texture2D> createWithSurface(cairo_surface_t* surface);

    // The file the image was read from, as given to createWithFile; empty for other textures.
    const std::string& getFilePath() const { return filePath_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    cairo_surface_t* getSurface() const { return surface_.get(); }
    // The image multiplied by the colour; white gives the image itself. The last few colours
    // are kept. Null only when cairo cannot allocate the copy.
    cairo_surface_t* getTintedSurface(Color3B tint) const;

    // How many tinted copies have been made (a cache check for tests).
    int getTintBuilds() const { return tintBuilds_; }

private:
    static constexpr size_t kMaxTints = 8;
    struct Tinted {
        Color3B color;
        SurfacePtr surface;
    };
    SurfacePtr surface_;
    std::string filePath_;
    int width_ = 0, height_ = 0;
    mutable std::vector<Tinted> tinted_;  // most recently used last
    mutable int tintBuilds_ = 0;
};

}  // namespace eng
