/*
 * Small value types for geometry, colour and text alignment, shared by the drawing and input code.
 * Points and rectangles use floats, while Affine computes in doubles and narrows to float only in
 * its results. Transforms are built from the static makers, chained with the product operator, and
 * then applied to points or whole rectangles; inverse maps results back.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

// Window pixels, origin bottom-left, y up.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Exact comparison, without a tolerance, so two computed points that differ by rounding are
    // unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;  // lower-left corner
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    // Inclusive of the edges.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& r) const {
        // Touching edges count: spans 0 to 10 and 10 to 20 intersect.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
};

struct Color3B {
    // White by default, which as a tint leaves an image unchanged.
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

// Components 0..1, as used by the draw node.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    constexpr explicit Color4F(Color4B c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    // The alpha here is already 0 to 1 and is not divided by 255.
    constexpr explicit Color4F(Color3B c, float alpha = 1)
        : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(alpha) {}
    constexpr bool operator==(const Color4F&) const = default;
};

// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine identity() { return {}; }
    static Affine translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise rotation in degrees (y up).
    static Affine rotation(double degrees) {
        // The minus turns clockwise degrees into the counter-clockwise angle that cos and sin
        // expect. For 90 the point (1, 0) goes to (0, -1), apart from rounding.
        const double r = -degrees * M_PI / 180.0;
        const double cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // (*this) after o: first o, then this.
    Affine operator*(const Affine& o) const {
        // Order matters: translation(10, 0) * scaling(2, 2) takes x = 3 to 6 and then 16, while
        // the factors swapped give 26.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 apply(Vec2 p) const {
        return {static_cast<float>(a * p.x + c * p.y + tx), static_cast<float>(b * p.x + d * p.y + ty)};
    }
    Affine inverse() const {
        const double det = a * d - b * c;
        // A map that flattens the plane, such as scaling(0, 1), cannot be undone; the identity is
        // returned instead of dividing by zero.
        if (det == 0) return {};
        const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The shift is mapped through the inverted matrix and negated. For a scale of 2 with tx =
        // 10 the result is a scale of 0.5 with tx = -5, which takes 16 back to 3.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Axis-aligned bounds of a rectangle mapped through this transform.
    Rect applyRect(const Rect& r) const {
        // All four corners are needed, since after a rotation any of them can be the outermost. A
        // 4 by 2 rectangle at the origin, turned by 90 degrees, gives about origin (0, -4) and
        // size 2 by 4.
        const Vec2 p[4] = {apply(r.origin), apply({r.getMaxX(), r.getMinY()}),
                           apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
        // Starts from a real corner, not from zero, so that bounds lying away from the origin are
        // not stretched to include it.
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vec2& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

}  // namespace eng
