#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <unordered_map>

#include "engine/CairoHandles.h"
#include "engine/Types.h"

namespace eng {
class Texture2D;
}

// The node image (and the fold marks' images) tinted and shrunk to the sizes the fisheye draws
// them at, made once per size, so that a frame copies whole pixels instead of resampling the full
// image for every node. Sizes are whole pixels; the cache empties itself when it holds too many
// pictures or is asked for more textures than it keeps.
class StarTreeSpriteCache {
public:
    static constexpr size_t kMaxPictures = 2000;
    static constexpr float kScaleSteps = 32;  // sizes are made for scales rounded to 1 / 32
    static constexpr size_t kMaxTextures = 4;
    // Null when the texture has no image or the size is empty.
    cairo_surface_t* get(const eng::Texture2D* texture, eng::Color3B tint, int width, int height);
    size_t size() const { return pictures_.size(); }

private:
    std::unordered_map<uint64_t, eng::SurfacePtr> pictures_;
    std::array<const eng::Texture2D*, kMaxTextures> textures_{};  // what the pictures are made from
};
