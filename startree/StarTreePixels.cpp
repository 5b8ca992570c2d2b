#include "startree/StarTreePixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "startree/StarTreePixelBatch.h"

namespace {
// What the last context showed of its target, kept until the next forgetTarget(): a frame draws
// thousands of nodes through one context, and asking cairo each time costs more than a node.
struct Seen {
    cairo_t* cr = nullptr;
    StarTreePixels::Target target;
};
Seen lastTarget;

Seen inspect(cairo_t* cr) {
    Seen seen;
    seen.cr = cr;
    StarTreePixels::Target& t = seen.target;
    cairo_surface_t* s = cairo_get_group_target(cr);
    if (s == nullptr || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return seen;
    const cairo_format_t f = cairo_image_surface_get_format(s);
    if (f != CAIRO_FORMAT_ARGB32 && f != CAIRO_FORMAT_RGB24) return seen;
    double dx = 0, dy = 0;
    cairo_surface_get_device_offset(s, &dx, &dy);
    if (dx != 0 || dy != 0) return seen;
    // Keep inside the clip as well as the surface.
    double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    cairo_restore(cr);
    t.minX = std::max(0, static_cast<int>(std::ceil(cx0)));
    t.minY = std::max(0, static_cast<int>(std::ceil(cy0)));
    t.maxX = std::min(cairo_image_surface_get_width(s), static_cast<int>(std::floor(cx1)));
    t.maxY = std::min(cairo_image_surface_get_height(s), static_cast<int>(std::floor(cy1)));
    if (t.maxX > t.minX && t.maxY > t.minY) {
        t.data = cairo_image_surface_get_data(s);
        t.stride = cairo_image_surface_get_stride(s);
        if (t.data) t.surface = s;
    }
    return seen;
}
}  // namespace

StarTreePixels::StarTreePixels(cairo_t* cr) {
    if (cr == nullptr) return;
    if (lastTarget.cr != cr || cairo_get_group_target(cr) != lastTarget.target.surface)
        lastTarget = inspect(cr);
    const Target& t = lastTarget.target;
    if (t.surface == nullptr) return;
    StarTreePixelBatch& batch = StarTreePixelBatch::current();
    if (batch.isOpen()) {
        batch.use(t);
        keep_ = true;
    } else {
        surface_ = t.surface;
        cairo_surface_flush(surface_);
    }
    data_ = t.data;
    stride_ = t.stride;
    minX_ = t.minX;
    minY_ = t.minY;
    maxX_ = t.maxX;
    maxY_ = t.maxY;
}

StarTreePixels::StarTreePixels(const Target& target, int minY, int maxY)
    : data_(target.data),
      stride_(target.stride),
      minX_(target.minX),
      minY_(std::max(minY, target.minY)),
      maxX_(target.maxX),
      maxY_(std::min(maxY, target.maxY)) {}

void StarTreePixels::forgetTarget() {
    lastTarget = Seen();
}

StarTreePixels::~StarTreePixels() {
    if (surface_) cairo_surface_mark_dirty(surface_);
}

void StarTreePixels::beginBatch() {
    StarTreePixelBatch::current().begin();
}

void StarTreePixels::endBatch() {
    StarTreePixelBatch::current().end();
}

void StarTreePixels::flush() {
    StarTreePixelBatch::current().draw();
}

void StarTreePixels::setThreads(int threads) {
    StarTreePixelBatch::current().setThreads(threads);
}

int StarTreePixels::threads() {
    return StarTreePixelBatch::current().threads();
}

StarTreePixels::Ink::Ink(const eng::Color4F& c) : alpha(std::clamp(c.a, 0.0f, 1.0f) * 256) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    rb = (byte(c.r) << 16) | byte(c.b);
    ag = (255u << 16) | byte(c.g);
}

namespace {
using Ink = StarTreePixels::Ink;

// Source over one premultiplied pixel with weight a of 256, two channels at a time (weight and
// what is kept add up to 256, so no channel spills into the next).
inline void over(unsigned char* p, const Ink& ink, uint32_t a) {
    if (a == 0) return;
    if (a >= 256) {  // opaque: the ink replaces the pixel
        const uint32_t px = ink.rb | (ink.ag << 8);
        std::memcpy(p, &px, 4);
        return;
    }
    const uint32_t keep = 256 - a;
    uint32_t px;
    std::memcpy(&px, p, 4);
    const uint32_t rb = (((px & 0x00FF00FFu) * keep + ink.rb * a) >> 8) & 0x00FF00FFu;
    const uint32_t ag = (((px >> 8) & 0x00FF00FFu) * keep + ink.ag * a) & 0xFF00FF00u;
    px = rb | ag;
    std::memcpy(p, &px, 4);
}
}  // namespace

void StarTreePixels::fillBox(double x0, double y0, double x1, double y1, eng::Color4F c) {
    if (!valid() || !(x1 > x0) || !(y1 > y0)) return;
    if (keep_) {
        StarTreePixelBatch::current().box(x0, y0, x1, y1, Ink(c));
        return;
    }
    drawBox(x0, y0, x1, y1, Ink(c));
}

void StarTreePixels::drawBox(double x0, double y0, double x1, double y1, const Ink& ink) {
    if (!(x1 > x0) || !(y1 > y0)) return;
    const int ix0 = std::max(minX_, static_cast<int>(std::floor(x0)));
    const int iy0 = std::max(minY_, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(maxX_, static_cast<int>(std::ceil(x1)));
    const int iy1 = std::min(maxY_, static_cast<int>(std::ceil(y1)));
    if (ix1 <= ix0 || iy1 <= iy0) return;
    // Coverage of the first and last column; those between are whole.
    auto part = [](double lo, double hi, int px) {
        return std::min<double>(px + 1, hi) - std::max<double>(px, lo);
    };
    const double firstX = part(x0, x1, ix0), lastX = part(x0, x1, ix1 - 1);
    const uint32_t opaque = ink.rb | (ink.ag << 8);
    for (int y = iy0; y < iy1; ++y) {
        const double rowAlpha = part(y0, y1, y) * ink.alpha;
        unsigned char* row = data_ + static_cast<size_t>(y) * stride_;
        over(row + static_cast<size_t>(ix0) * 4, ink, static_cast<uint32_t>(firstX * rowAlpha + 0.5));
        if (ix1 - 1 == ix0) continue;
        // The columns between the first and the last are covered whole.
        const auto whole = static_cast<uint32_t>(rowAlpha + 0.5);
        unsigned char* p = row + static_cast<size_t>(ix0 + 1) * 4;
        unsigned char* const end = row + static_cast<size_t>(ix1 - 1) * 4;
        if (whole >= 256) {
            for (; p < end; p += 4) std::memcpy(p, &opaque, 4);
        } else {
            for (; p < end; p += 4) over(p, ink, whole);
        }
        over(end, ink, static_cast<uint32_t>(lastX * rowAlpha + 0.5));
    }
}

namespace {
constexpr double kMaxCoordinate = 1 << 19;
constexpr double kMaxLength = 1 << 24;  // along a line
// Places across a line in 1 / 65536 of a pixel.
constexpr int kFraction = 16;
constexpr int64_t kWhole = int64_t{1} << kFraction;
}  // namespace

namespace {
// Where a picture's pixels are clear, opaque or in between, row by row: most of a node's
// picture is one opaque run and most of a caption's is clear, so a blit copies and skips whole
// runs and blends only the rest. Made on a picture's first blit and kept with it.
struct Runs {
    struct Run {
        uint16_t start, length;
        bool opaque;
    };
    std::vector<Run> runs;
    std::vector<uint32_t> rowStart;  // runs of row r: [rowStart[r], rowStart[r + 1])
};
const cairo_user_data_key_t kRunsKey{};

const Runs* runsOf(cairo_surface_t* image, const unsigned char* src, int w, int h, int stride) {
    if (auto* r = static_cast<const Runs*>(cairo_surface_get_user_data(image, &kRunsKey))) return r;
    if (w > 0xFFFF) return nullptr;
    auto runs = std::make_unique<Runs>();
    runs->rowStart.reserve(static_cast<size_t>(h) + 1);
    for (int y = 0; y < h; ++y) {
        runs->rowStart.push_back(static_cast<uint32_t>(runs->runs.size()));
        const unsigned char* row = src + static_cast<size_t>(y) * stride;
        int x = 0;
        while (x < w) {
            uint32_t px;
            std::memcpy(&px, row + static_cast<size_t>(x) * 4, 4);
            if (px == 0) {
                ++x;
                continue;
            }
            const bool opaque = (px >> 24) == 255;
            const int first = x;
            for (++x; x < w; ++x) {
                std::memcpy(&px, row + static_cast<size_t>(x) * 4, 4);
                if (px == 0 || ((px >> 24) == 255) != opaque) break;
            }
            runs->runs.push_back({static_cast<uint16_t>(first), static_cast<uint16_t>(x - first), opaque});
        }
    }
    runs->rowStart.push_back(static_cast<uint32_t>(runs->runs.size()));
    const Runs* kept = runs.get();
    if (cairo_surface_set_user_data(image, &kRunsKey, runs.get(),
                                    [](void* p) { delete static_cast<Runs*>(p); }) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    runs.release();
    return kept;
}

// Source over n premultiplied pixels, the source scaled by op of 256 first when op is below 256.
inline void blend(const unsigned char* s, unsigned char* d, int n, uint32_t op) {
    for (int i = 0; i < n; ++i, s += 4, d += 4) {
        uint32_t sp;
        std::memcpy(&sp, s, 4);
        if (sp == 0) continue;
        if (op < 256) {  // the whole premultiplied pixel scaled by the opacity
            const uint32_t rb = (((sp & 0x00FF00FFu) * op) >> 8) & 0x00FF00FFu;
            const uint32_t ag = (((sp >> 8) & 0x00FF00FFu) * op) & 0xFF00FF00u;
            sp = rb | ag;
        }
        const uint32_t keep = 255 - (sp >> 24);
        if (keep == 0) {
            std::memcpy(d, &sp, 4);
            continue;
        }
        uint32_t dp;
        std::memcpy(&dp, d, 4);
        // dst * (255 - src alpha) / 255, two channels at a time, plus the source.
        uint32_t rb = (dp & 0x00FF00FFu) * keep + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        uint32_t ag = ((dp >> 8) & 0x00FF00FFu) * keep + 0x00800080u;
        ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
        const uint32_t out = (rb | ag) + sp;
        std::memcpy(d, &out, 4);
    }
}
}  // namespace

bool StarTreePixels::blit(cairo_surface_t* image, int x, int y, float opacity) {
    if (!valid() || image == nullptr || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32)
        return false;
    cairo_surface_flush(image);
    Picture picture;
    picture.width = cairo_image_surface_get_width(image);
    picture.height = cairo_image_surface_get_height(image);
    picture.stride = cairo_image_surface_get_stride(image);
    picture.data = cairo_image_surface_get_data(image);
    if (picture.data == nullptr) return false;
    const auto op = static_cast<uint32_t>(std::clamp(opacity, 0.0f, 1.0f) * 256 + 0.5f);
    if (op == 0) return true;
    const int x0 = std::max(minX_, x), x1 = std::min(maxX_, x + picture.width);
    const int y0 = std::max(minY_, y), y1 = std::min(maxY_, y + picture.height);
    if (x1 <= x0 || y1 <= y0) return true;
    picture.runs = runsOf(image, picture.data, picture.width, picture.height, picture.stride);
    if (keep_) {
        StarTreePixelBatch::current().copy(image, picture, x, y, op);
        return true;
    }
    copy(picture, x, y, op);
    return true;
}

void StarTreePixels::copy(const Picture& picture, int x, int y, uint32_t op) {
    const int x0 = std::max(minX_, x), x1 = std::min(maxX_, x + picture.width);
    const int y0 = std::max(minY_, y), y1 = std::min(maxY_, y + picture.height);
    const auto* runs = static_cast<const Runs*>(picture.runs);
    for (int row = y0; row < y1; ++row) {
        const unsigned char* s = picture.data + static_cast<size_t>(row - y) * picture.stride;
        unsigned char* d = data_ + static_cast<size_t>(row) * stride_;
        if (runs == nullptr) {
            blend(s + static_cast<size_t>(x0 - x) * 4, d + static_cast<size_t>(x0) * 4, x1 - x0, op);
            continue;
        }
        const auto r = static_cast<size_t>(row - y);
        for (uint32_t i = runs->rowStart[r]; i < runs->rowStart[r + 1]; ++i) {
            const Runs::Run& run = runs->runs[i];
            const int from = std::max(x0, x + run.start), to = std::min(x1, x + run.start + run.length);
            if (to <= from) continue;
            const size_t at = static_cast<size_t>(from - x) * 4;
            unsigned char* out = d + static_cast<size_t>(from) * 4;
            if (run.opaque && op >= 256) {
                std::memcpy(out, s + at, static_cast<size_t>(to - from) * 4);
            } else {
                blend(s + at, out, to - from, op);
            }
        }
    }
}

void StarTreePixels::line(double ax, double ay, double bx, double by, double width, eng::Color4F c) {
    Stroke stroke;
    if (!valid() || !prepare(ax, ay, bx, by, width, c, stroke)) return;
    if (keep_) {
        StarTreePixelBatch::current().stroke(stroke);
        return;
    }
    drawStroke(stroke);
}

bool StarTreePixels::prepare(double ax, double ay, double bx, double by, double width, eng::Color4F c,
                             Stroke& out) {
    if (!(width > 0)) return false;
    const double dx = bx - ax, dy = by - ay;
    const bool steep = std::abs(dy) > std::abs(dx);
    double u0 = steep ? ay : ax, v0 = steep ? ax : ay, u1 = steep ? by : bx, v1 = steep ? bx : by;
    if (u1 < u0) {
        std::swap(u0, u1);
        std::swap(v0, v1);
    }
    const double du = u1 - u0;
    const double len = std::hypot(dx, dy);
    if (!std::isfinite(len) || !std::isfinite(u0) || !std::isfinite(v0)) return false;
    const double half = width * (du > 0 ? len / du : 1) / 2;  // across the minor axis
    if (std::abs(v0) > kMaxCoordinate || std::abs(v1) > kMaxCoordinate || half > kMaxCoordinate) return false;
    const double slope = du > 0 ? (v1 - v0) / du : 0;
    // Ends far beyond any target are brought in along the line: the same pixels are drawn.
    if (u0 < -kMaxLength) {
        v0 += slope * (-kMaxLength - u0);
        u0 = -kMaxLength;
    }
    u1 = std::min(u1, kMaxLength);
    if (!(u1 >= u0)) return false;
    out.u0 = u0;
    out.u1 = u1;
    out.v0 = v0;
    out.slope = slope;
    out.half = half;
    out.ink = Ink(c);
    out.steep = steep;
    return true;
}

// Walks the major axis a pixel at a time and covers the span across it, so every pixel is
// written about once. Each column's span is worked out from the stroke alone, whatever the
// clip: a band of rows draws exactly the pixels the whole target would.
void StarTreePixels::drawStroke(const Stroke& st) {
    const bool steep = st.steep;
    const double u0 = st.u0, u1 = st.u1, v0 = st.v0, slope = st.slope, half = st.half;
    const int uMin = steep ? minY_ : minX_, uMax = steep ? maxY_ : maxX_;
    const int vMin = steep ? minX_ : minY_, vMax = steep ? maxX_ : maxY_;
    double from = std::max<double>(uMin, std::floor(u0)), to = std::min<double>(uMax - 1, std::ceil(u1) - 1);
    // Only the columns whose span can reach [vMin, vMax) across.
    const double reachLo = vMin - half - 1, reachHi = vMax + half + 1;
    if (slope == 0) {
        if (v0 < reachLo || v0 > reachHi) return;
    } else {
        double a = u0 - 0.5 + (reachLo - v0) / slope, b = u0 - 0.5 + (reachHi - v0) / slope;
        if (a > b) std::swap(a, b);
        from = std::max(from, std::floor(a));
        to = std::min(to, std::ceil(b));
    }
    if (!(to >= from)) return;
    const int first = static_cast<int>(from), last = static_cast<int>(to);
    // The centre across, column by column, in fixed point from one reference column of the
    // line's own: the same whatever part of the line is drawn.
    const auto uRef = static_cast<int64_t>(std::floor(u0));
    const auto midRef = static_cast<int64_t>(std::llround((v0 + slope * (uRef + 0.5 - u0)) * kWhole));
    const auto step = static_cast<int64_t>(std::llround(slope * kWhole));
    const auto halfSpan = static_cast<int64_t>(std::llround(half * kWhole));
    constexpr int64_t kOffset = int64_t{1} << 21;  // keeps the shifted values positive
    const Ink& ink = st.ink;
    const auto fullWeight = static_cast<int64_t>(ink.alpha + 0.5f);
    const size_t stepV = steep ? 4 : static_cast<size_t>(stride_);
    for (int u = first; u <= last; ++u) {
        int64_t weight = fullWeight;
        if (u < u0 + 1 || u + 1 > u1) {  // an end of the line covers part of its column
            const double along = std::min<double>(u + 1, u1) - std::max<double>(u, u0);
            if (along <= 0) continue;
            weight = static_cast<int64_t>(along * ink.alpha + 0.5);
        }
        const int64_t mid = midRef + (u - uRef) * step;
        const int64_t lo = mid - halfSpan, hi = mid + halfSpan;
        const int loPixel = static_cast<int>(((lo + (kOffset << kFraction)) >> kFraction) - kOffset);
        const int hiPixel = static_cast<int>(((hi + (kOffset << kFraction)) >> kFraction) - kOffset);
        const int vFirst = std::max(vMin, loPixel), vLast = std::min(vMax - 1, hiPixel);
        if (vLast < vFirst) continue;
        unsigned char* p = steep ? data_ + static_cast<size_t>(u) * stride_ + static_cast<size_t>(vFirst) * 4
                                 : data_ + static_cast<size_t>(vFirst) * stride_ + static_cast<size_t>(u) * 4;
        auto edge = [&](int v) {
            const int64_t cover =
                std::min((int64_t{v} + 1) << kFraction, hi) - std::max(int64_t{v} << kFraction, lo);
            if (cover > 0) over(p, ink, static_cast<uint32_t>((cover * weight + kWhole / 2) >> kFraction));
        };
        // The pixels of the two ends of the span are partly covered; those between are whole.
        int v = vFirst;
        if (v == loPixel) {
            edge(v);
            ++v;
            p += stepV;
        }
        for (const int wholeTo = std::min(vLast, hiPixel - 1); v <= wholeTo; ++v, p += stepV)
            over(p, ink, static_cast<uint32_t>(weight));
        if (v <= vLast) edge(v);
    }
}
