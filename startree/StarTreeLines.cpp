/*
 * Turns the node's segments into device-space strokes written through StarTreePixels, fading each
 * by the node's opacity. When no direct pixel access is to be had, it flushes the pending writes
 * and lets the base class draw all of them. Segments without colour or width, or off the window,
 * are skipped first.
 */
#include "startree/StarTreeLines.h"

#include <algorithm>
#include <cmath>

#include "engine/Renderer.h"
#include "startree/StarTreePixels.h"

eng::RefPtr<StarTreeLines> StarTreeLines::create() {
    return eng::makeRef<StarTreeLines>();
}

void StarTreeLines::draw(eng::Renderer& renderer, const eng::Affine& nodeToWorld) {
    StarTreePixels::forgetTarget();  // drawn first in the view's frame: its clip may have changed
    const float alpha = getOpacity() / 255.f;
    if (alpha <= 0 || getSegments().empty()) return;
    StarTreePixels pixels(renderer.context());
    if (!pixels.valid()) {
        StarTreePixels::flush();  // cairo draws them
        eng::DrawNode::draw(renderer, nodeToWorld);
        return;
    }
    const eng::Affine m = renderer.toDevice(nodeToWorld);
    // The root of the determinant is the mean scale of both axes: a plain scale of 2 gives 4, so
    // widths double.
    const double widthScale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    for (const Segment& s : getSegments()) {
        if (s.color.a <= 0 || s.radius <= 0) continue;
        const eng::Rect box(std::min(s.from.x, s.to.x) - s.radius, std::min(s.from.y, s.to.y) - s.radius,
                            std::abs(s.to.x - s.from.x) + 2 * s.radius,
                            std::abs(s.to.y - s.from.y) + 2 * s.radius);
        if (!renderer.isVisible(nodeToWorld.applyRect(box))) continue;
        const eng::Vec2 a = m.apply(s.from), b = m.apply(s.to);
        pixels.line(a.x, a.y, b.x, b.y, 2 * s.radius * widthScale,
                    eng::Color4F(s.color.r, s.color.g, s.color.b, s.color.a * alpha));
    }
}
