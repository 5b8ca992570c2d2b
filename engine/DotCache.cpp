/*
 * Discs are drawn once with cairo and then found again by a key packed from colour, rounded radius
 * and phase. A stamp borrows its surface from the cache, so use it before a later get can empty
 * the map.
 */
#include "DotCache.h"

#include <cairo.h>

#include <cmath>

namespace eng {

namespace {

constexpr float kRadiusSteps = 8.f;  // radius key resolution: 1/8 pixel

uint32_t channel(float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

DotCache& DotCache::getInstance() {
    static DotCache cache;
    return cache;
}

DotCache::Stamp DotCache::get(float radiusPx, Color4F c, int phaseX, int phaseY) {
    const uint32_t rq = static_cast<uint32_t>(std::clamp<long>(std::lround(radiusPx * kRadiusSteps), 1,
                                                               static_cast<long>(kMaxRadius * kRadiusSteps)));
    const uint32_t rgba = channel(c.r) << 24 | channel(c.g) << 16 | channel(c.b) << 8 | channel(c.a);
    // Colour takes the top 32 bits, the phases four bits each at the bottom; the radius step, at
    // most 192, sits from bit 8.
    const uint64_t key =
        uint64_t(rgba) << 32 | uint64_t(rq) << 8 | uint64_t(phaseX & 0xF) << 4 | (phaseY & 0xF);

    auto it = stamps_.find(key);
    if (it != stamps_.end()) return {it->second.surface.get(), it->second.offset};

    if (stamps_.size() >= kMaxEntries) stamps_.clear();
    const double r = rq / kRadiusSteps;
    // The spare pixel leaves room for the phase shift and soft edge: radius 2.3 becomes step 18, r
    // 2.25, pad 4, side 9.
    const int pad = static_cast<int>(std::ceil(r)) + 1;
    const int side = 2 * pad + 1;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
    {
        CairoPtr cr(cairo_create(surface.get()));
        // Painted from the rounded key colour, so the image doesn't depend on which caller asked
        // first.
        cairo_set_source_rgba(cr.get(), (rgba >> 24) / 255.0, ((rgba >> 16) & 0xFF) / 255.0,
                              ((rgba >> 8) & 0xFF) / 255.0, (rgba & 0xFF) / 255.0);
        cairo_arc(cr.get(), pad + double(phaseX) / kPhases, pad + double(phaseY) / kPhases, r, 0, 2 * M_PI);
        cairo_fill(cr.get());
    }
    cairo_surface_flush(surface.get());
    Entry& e = stamps_[key];
    e.surface = std::move(surface);
    e.offset = pad;
    return {e.surface.get(), e.offset};
}

}  // namespace eng
