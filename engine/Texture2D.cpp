/*
 * Wraps a cairo image surface as a counted texture and makes coloured copies on request. File
 * loading goes through createWithSurface, which takes ownership and records the pixel size.
 * getTintedSurface first looks for a copy in that colour, and otherwise multiplies the pixels into
 * a new surface and stores it in a short list.
 */
#include "Texture2D.h"

#include <cairo.h>

#include <cstring>

#include "Log.h"

namespace eng {

Texture2D::~Texture2D() = default;

RefPtr<Texture2D> Texture2D::createWithFile(const std::string& fullPath, bool quiet) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(fullPath.c_str());
    const cairo_status_t status = cairo_surface_status(s);
    if (status != CAIRO_STATUS_SUCCESS) {
        // On failure cairo returns an error surface, not null, and it still has to be destroyed.
        cairo_surface_destroy(s);
        if (!quiet) Log::info("image not loaded: %s (%s)", fullPath.c_str(), cairo_status_to_string(status));
        return nullptr;
    }
    RefPtr<Texture2D> t = createWithSurface(s);
    if (t) t->filePath_ = fullPath;
    return t;
}

RefPtr<Texture2D> Texture2D::createWithSurface(cairo_surface_t* surface) {
    // Owned before the checks, so a rejected surface is released too.
    SurfacePtr owned(surface);
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        Log::info("texture not created: no usable image surface");
        return nullptr;
    }
    auto t = makeRef<Texture2D>();
    t->width_ = cairo_image_surface_get_width(surface);
    t->height_ = cairo_image_surface_get_height(surface);
    t->surface_ = std::move(owned);
    return t;
}

cairo_surface_t* Texture2D::getTintedSurface(Color3B tint) const {
    if (tint == Color3B::white() || !surface_) return surface_.get();
    for (size_t i = 0; i < tinted_.size(); ++i) {
        if (tinted_[i].color == tint) {
            if (i + 1 != tinted_.size()) std::swap(tinted_[i], tinted_.back());
            return tinted_.back().surface.get();
        }
    }

    cairo_surface_t* src = surface_.get();
    // Cairo wants pending drawing finished before the pixels are read directly.
    cairo_surface_flush(src);
    const cairo_format_t format = cairo_image_surface_get_format(src);
    // Other pixel layouts do not fit the loop below, so the image comes back untinted.
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return src;
    SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_));
    if (cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS) return nullptr;

    // Premultiplied pixels stay valid when each colour channel is scaled down.
    const uint32_t tr = tint.r, tg = tint.g, tb = tint.b;
    // RGB24 leaves the top byte undefined; setting it makes the copy fully opaque.
    const uint32_t opaque = format == CAIRO_FORMAT_RGB24 ? 0xFF000000u : 0u;
    const int srcStride = cairo_image_surface_get_stride(src),
              dstStride = cairo_image_surface_get_stride(out.get());
    const unsigned char* srcData = cairo_image_surface_get_data(src);
    unsigned char* dstData = cairo_image_surface_get_data(out.get());
    for (int y = 0; y < height_; ++y) {
        const uint32_t* s = reinterpret_cast<const uint32_t*>(srcData + y * srcStride);
        uint32_t* d = reinterpret_cast<uint32_t*>(dstData + y * dstStride);
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = s[x] | opaque;
            // Adding 127 rounds to nearest: 201 tinted by 128 gives 101, where plain division
            // gives 100.
            const uint32_t r = (((p >> 16) & 0xFF) * tr + 127) / 255;
            const uint32_t g = (((p >> 8) & 0xFF) * tg + 127) / 255;
            const uint32_t b = ((p & 0xFF) * tb + 127) / 255;
            d[x] = (p & 0xFF000000u) | r << 16 | g << 8 | b;
        }
    }
    // Tells cairo that the pixels were written behind its back.
    cairo_surface_mark_dirty(out.get());
    ++tintBuilds_;

    // Drops the first copy once eight are held, so callers should not keep a returned pointer
    // across later tint requests.
    if (tinted_.size() >= kMaxTints) tinted_.erase(tinted_.begin());
    tinted_.push_back({tint, std::move(out)});
    return tinted_.back().surface.get();
}

}  // namespace eng
