/*
 * Keeps ready-scaled, tinted copies of a few textures and makes each on first request. A request
 * finds the texture's slot, packs tint, slot and size into one key, and draws a picture only if
 * that key is new. The cache owns the pictures, and any later call may empty it, so a returned
 * pointer must not be kept across calls.
 */
#include "startree/StarTreeSpriteCache.h"

#include "engine/Texture2D.h"

cairo_surface_t* StarTreeSpriteCache::get(const eng::Texture2D* texture, eng::Color3B tint, int width,
                                          int height) {
    // Width and height each get 16 bits of the key; 65536 would spill into the neighbouring field.
    if (texture == nullptr || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return nullptr;
    if (pictures_.size() >= kMaxPictures) pictures_.clear();
    size_t slot = 0;
    while (slot < kMaxTextures && textures_[slot] != texture && textures_[slot] != nullptr) ++slot;
    if (slot == kMaxTextures) {  // a fifth texture: start again with it alone
        pictures_.clear();
        textures_.fill(nullptr);
        slot = 0;
    }
    textures_[slot] = texture;
    // From the top: 8 bits each for red, green, blue and slot, then width and height. A size of 40
    // x 20 gives low bits 40 * 65536 + 20 = 2621460.
    const uint64_t key = (static_cast<uint64_t>(tint.r) << 56) | (static_cast<uint64_t>(tint.g) << 48) |
                         (static_cast<uint64_t>(tint.b) << 40) | (static_cast<uint64_t>(slot) << 32) |
                         (static_cast<uint64_t>(width) << 16) | static_cast<uint64_t>(height);
    auto it = pictures_.find(key);
    if (it != pictures_.end()) return it->second.get();
    cairo_surface_t* source = texture->getTintedSurface(tint);
    if (source == nullptr) return nullptr;
    eng::SurfacePtr picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_t* cr = cairo_create(picture.get());
    cairo_scale(cr, static_cast<double>(width) / texture->getPixelsWide(),
                static_cast<double>(height) / texture->getPixelsHigh());
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    // Padding repeats the edge pixels, so the bilinear filter does not blend the border with
    // transparency.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(picture.get());
    return pictures_.emplace(key, std::move(picture)).first->second.get();
}
