#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "CairoHandles.h"
#include "Types.h"

namespace eng {

// Small pre-rendered discs, so that the thousands of dots of a map's lines are blits rather than
// paths. One image per radius (in 1/8 pixels), colour and quarter-pixel phase of the centre;
// blitted at whole pixels the phase keeps the centre within an eighth of a pixel of its place.
class DotCache {
public:
    static constexpr int kPhases = 4;
    // Above this radius in pixels a dot is drawn as a path instead.
    static constexpr float kMaxRadius = 24.f;
    // Beyond this many images the cache starts again (zooming makes many radii).
    static constexpr size_t kMaxEntries = 4096;

    struct Stamp {
        cairo_surface_t* surface = nullptr;
        int offset = 0;  // blit at (x - offset, y - offset) for a centre in pixel (x, y)
    };

    static DotCache& getInstance();

    // radiusPx in (0, kMaxRadius]; phases in [0, kPhases). Null surface when cairo fails.
    Stamp get(float radiusPx, Color4F c, int phaseX, int phaseY);
    size_t size() const { return stamps_.size(); }
    void clear() { stamps_.clear(); }

private:
    struct Entry {
        SurfacePtr surface;
        int offset = 0;
    };
    std::unordered_map<uint64_t, Entry> stamps_;
};

}  // namespace eng
