#include "Renderer.h"

#include <cairo.h>

#include <cmath>

#include "DotCache.h"
#include "Log.h"

namespace eng {

namespace {

constexpr double kEpsilon = 1e-6;

cairo_matrix_t toCairo(const Affine& m) {
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

// True when m only moves (and possibly mirrors) whole pixels: no scale, no rotation.
bool isUnscaled(const Affine& m) {
    return std::abs(std::abs(m.a) - 1) < kEpsilon && std::abs(std::abs(m.d) - 1) < kEpsilon &&
           std::abs(m.b) < kEpsilon && std::abs(m.c) < kEpsilon;
}

void setSource(cairo_t* cr, Color4F c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void paint(cairo_t* cr, float opacity) {
    if (opacity >= 1.f)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, opacity);
}

// For a stretch without rotation: moves the image's edges to whole pixels, as unscaled
// images are, so that pieces laid edge to edge (a pill's caps and body) meet without a
// half-covered seam. False when an edge pair meets (nothing left to draw).
bool snapEdges(Affine& m, int w, int h) {
    if (std::abs(m.b) >= kEpsilon || std::abs(m.c) >= kEpsilon) return true;
    const double x0 = std::round(m.tx), x1 = std::round(m.tx + m.a * w);
    const double y0 = std::round(m.ty), y1 = std::round(m.ty + m.d * h);
    if (x0 == x1 || y0 == y1) return false;
    m.a = (x1 - x0) / w;
    m.tx = x0;
    m.d = (y1 - y0) / h;
    m.ty = y0;
    return true;
}

}  // namespace

Renderer::Renderer(cairo_surface_t* target) : cr_(cairo_create(target)), target_(target) {
    if (target && cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE) {
        width_ = cairo_image_surface_get_width(target);
        height_ = cairo_image_surface_get_height(target);
        const cairo_format_t format = cairo_image_surface_get_format(target);
        if (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24) directTarget_ = target;
    }
    setMatrix(Affine::identity());
}

Renderer::~Renderer() {
    if (cairo_surface_t* target = cairo_get_target(cr_.get())) cairo_surface_flush(target);
}

bool Renderer::isVisible(const Rect& worldRect) const {
    // A node at a non-finite place (a division by zero upstream) shows nothing.
    return std::isfinite(worldRect.origin.x) && std::isfinite(worldRect.origin.y) &&
           std::isfinite(worldRect.size.width) && std::isfinite(worldRect.size.height) &&
           worldRect.intersectsRect(getViewRect());
}

bool Renderer::setMatrix(const Affine& m) {
    // cairo puts the whole context into an error state for a matrix it cannot invert (a node
    // at scale 0, as the button pop starts): such a node shows nothing instead.
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::abs(det) < 1e-12 || !std::isfinite(m.tx) || !std::isfinite(m.ty))
        return false;
    const cairo_matrix_t cm = toCairo(m);
    cairo_set_matrix(cr_.get(), &cm);
    return true;
}

void Renderer::clear(Color4B c) {
    if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS) {
        // Never expected; start a fresh context rather than draw nothing from now on.
        Log::info("renderer: drawing context failed (%s), made anew",
                  cairo_status_to_string(cairo_status(cr_.get())));
        cr_.reset(cairo_create(target_));
    }
    cairo_t* cr = cr_.get();
    setMatrix(Affine::identity());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    setSource(cr, Color4F(c));
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void Renderer::drawSurface(cairo_surface_t* image, const Affine& nodeToWorld, float opacity, bool flipX) {
    if (!image || opacity <= 0.f || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return;
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    if (w <= 0 || h <= 0) return;
    if (!isVisible(nodeToWorld.applyRect(Rect(0, 0, w, h)))) return;

    // Image pixels (y down) to content space (y up), mirrored on request.
    const Affine imageToNode =
        flipX ? Affine{-1, 0, 0, -1, double(w), double(h)} : Affine{1, 0, 0, -1, 0, double(h)};
    Affine m = toDevice(nodeToWorld * imageToNode);
    cairo_t* cr = cr_.get();
    const bool unscaled = isUnscaled(m);
    if (unscaled) {
        // Whole-pixel blits are exact and several times cheaper than fractional ones.
        m.tx = std::round(m.tx);
        m.ty = std::round(m.ty);
    } else if (!snapEdges(m, w, h)) {
        return;  // narrower than half a pixel
    }
    if (!setMatrix(m)) return;
    cairo_set_source_surface(cr, image, 0, 0);
    if (unscaled) {
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
        paint(cr, opacity);
        return;
    }
    // Stretched, the outermost pixels would fade into the transparency beyond them over a
    // whole source pixel (a visible seam where a stretched body meets its end caps): pad the
    // image instead and cut it at its exact outline.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, w, h);
    if (opacity >= 1.f) {
        cairo_fill(cr);
        return;
    }
    cairo_save(cr);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, opacity);
    cairo_restore(cr);
}

void Renderer::drawSurfacePart(cairo_surface_t* image, const Rect& src, const Rect& dst,
                               const Affine& nodeToWorld, float opacity) {
    if (!image || opacity <= 0.f || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return;
    if (dst.size.width <= 0 || dst.size.height <= 0) return;
    // Whole image pixels, inside the image.
    const int iw = cairo_image_surface_get_width(image), ih = cairo_image_surface_get_height(image);
    const int x0 = std::clamp(int(std::lround(src.getMinX())), 0, iw),
              x1 = std::clamp(int(std::lround(src.getMaxX())), 0, iw);
    const int y0 = std::clamp(int(std::lround(src.getMinY())), 0, ih),
              y1 = std::clamp(int(std::lround(src.getMaxY())), 0, ih);
    if (x1 <= x0 || y1 <= y0) return;
    if (!isVisible(nodeToWorld.applyRect(dst))) return;

    // Part pixel (u, v) to the matching point of dst, y flipped.
    const double sx = dst.size.width / (x1 - x0), sy = dst.size.height / (y1 - y0);
    Affine m = toDevice(nodeToWorld * Affine{sx, 0, 0, -sy, dst.origin.x, dst.getMaxY()});
    const bool unscaled = isUnscaled(m);
    if (unscaled) {
        m.tx = std::round(m.tx);
        m.ty = std::round(m.ty);
    }
    // A part of its own: stretching samples only its pixels, padded at its edges, so slices
    // side by side do not bleed into each other.
    SurfacePtr part(cairo_surface_create_for_rectangle(image, x0, y0, x1 - x0, y1 - y0));
    cairo_t* cr = cr_.get();
    if (!setMatrix(m)) return;
    cairo_set_source_surface(cr, part.get(), 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_filter(pattern, unscaled ? CAIRO_FILTER_FAST : CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    paint(cr, opacity);
    cairo_restore(cr);
    // The context keeps the pattern, and with it the part, until the next source.
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
}

void Renderer::fillRect(const Rect& r, const Affine& nodeToWorld, Color4F c) {
    if (c.a <= 0.f || r.size.width <= 0 || r.size.height <= 0) return;
    if (!isVisible(nodeToWorld.applyRect(r))) return;
    cairo_t* cr = cr_.get();
    if (!setMatrix(toDevice(nodeToWorld))) return;
    setSource(cr, c);
    cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
    cairo_fill(cr);
}

void Renderer::drawSegment(Vec2 from, Vec2 to, float radius, const Affine& nodeToWorld, Color4F c) {
    if (c.a <= 0.f || radius <= 0.f) return;
    const Rect box(std::min(from.x, to.x) - radius, std::min(from.y, to.y) - radius,
                   std::abs(to.x - from.x) + 2 * radius, std::abs(to.y - from.y) + 2 * radius);
    if (!isVisible(nodeToWorld.applyRect(box))) return;
    cairo_t* cr = cr_.get();
    if (!setMatrix(toDevice(nodeToWorld))) return;
    setSource(cr, c);
    cairo_set_line_width(cr, 2.0 * radius);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    cairo_stroke(cr);
}

void Renderer::drawDot(Vec2 centre, float radius, const Affine& nodeToWorld, Color4F c) {
    if (c.a <= 0.f || radius <= 0.f) return;
    const Vec2 w = nodeToWorld.apply(centre);
    const float r = radius * static_cast<float>(std::sqrt(
                                 std::abs(nodeToWorld.a * nodeToWorld.d - nodeToWorld.b * nodeToWorld.c)));
    if (!(r > 0.f) || !isVisible(Rect(w.x - r, w.y - r, 2 * r, 2 * r))) return;
    cairo_t* cr = cr_.get();
    const double dx = w.x, dy = height_ - double(w.y);
    if (r > DotCache::kMaxRadius) {
        setMatrix(Affine::identity());
        setSource(cr, c);
        cairo_arc(cr, dx, dy, r, 0, 2 * M_PI);
        cairo_fill(cr);
        return;
    }
    // Centre in quarter pixels: whole pixel plus phase.
    constexpr int n = DotCache::kPhases;
    const long qx = std::lround(dx * n), qy = std::lround(dy * n);
    const long ix = qx >= 0 ? qx / n : -((-qx + n - 1) / n);
    const long iy = qy >= 0 ? qy / n : -((-qy + n - 1) / n);
    const DotCache::Stamp stamp = DotCache::getInstance().get(r, c, int(qx - ix * n), int(qy - iy * n));
    if (!stamp.surface) return;
    const int x0 = int(ix) - stamp.offset, y0 = int(iy) - stamp.offset;
    if (directTarget_) {
        blendOver(stamp.surface, x0, y0);
        return;
    }
    setMatrix(Affine::identity());
    cairo_set_source_surface(cr, stamp.surface, x0, y0);
    cairo_paint(cr);
}

void Renderer::blendOver(cairo_surface_t* stamp, int x0, int y0) {
    // A dot is a few dozen pixels: composited here it costs a fraction of a cairo paint.
    const int sw = cairo_image_surface_get_width(stamp), sh = cairo_image_surface_get_height(stamp);
    const int ax = std::max(x0, 0), ay = std::max(y0, 0);
    const int bx = std::min(x0 + sw, width_), by = std::min(y0 + sh, height_);
    if (ax >= bx || ay >= by) return;
    cairo_surface_t* target = directTarget_;
    cairo_surface_flush(target);
    unsigned char* dst = cairo_image_surface_get_data(target);
    const unsigned char* src = cairo_image_surface_get_data(stamp);
    const int dstStride = cairo_image_surface_get_stride(target),
              srcStride = cairo_image_surface_get_stride(stamp);
    for (int y = ay; y < by; ++y) {
        const uint32_t* s = reinterpret_cast<const uint32_t*>(src + (y - y0) * srcStride) + (ax - x0);
        uint32_t* d = reinterpret_cast<uint32_t*>(dst + y * dstStride) + ax;
        for (int x = ax; x < bx; ++x, ++s, ++d) {
            const uint32_t sp = *s, sa = sp >> 24;
            if (sa == 0) continue;
            if (sa == 255) {
                *d = sp;
                continue;
            }
            // Premultiplied over: d = s + d * (1 - sa), each channel rounded.
            const uint32_t k = 255 - sa, dp = *d;
            uint32_t rb = (dp & 0x00FF00FFu) * k + 0x00800080u;
            rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
            uint32_t ag = ((dp >> 8) & 0x00FF00FFu) * k + 0x00800080u;
            ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
            *d = sp + (rb | ag);
        }
    }
    cairo_surface_mark_dirty_rectangle(target, ax, ay, bx - ax, by - ay);
}

bool Renderer::setTextMatrix(const Affine& nodeToWorld, float contentHeight) {
    return setMatrix(toDevice(nodeToWorld * Affine{1, 0, 0, -1, 0, contentHeight}));
}

}  // namespace eng
