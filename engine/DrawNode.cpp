/*
 * Primitives are kept in node space and replayed on each draw, all segments before all dots. Dots
 * are also grouped into runs with bounding boxes, which draw tests in world space to skip hidden
 * ones.
 */
#include "DrawNode.h"

#include "Renderer.h"

namespace eng {

RefPtr<DrawNode> DrawNode::create() {
    return makeRef<DrawNode>();
}

void DrawNode::clear() {
    segments_.clear();
    dots_.clear();
    // Must go together with the dots: drawDot finds its run from the dot count alone.
    dotRuns_.clear();
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) {
    segments_.push_back({from, to, radius, color});
}

void DrawNode::drawDot(Vec2 centre, float radius, Color4F color) {
    // A negative radius would turn the box inside out; the dot itself keeps the sign.
    const float r = std::abs(radius);
    const Bounds b{centre.x - r, centre.y - r, centre.x + r, centre.y + r};
    if (dots_.size() % kDotsPerRun == 0) {
        dotRuns_.push_back(b);
    } else {
        Bounds& run = dotRuns_.back();
        run = {std::min(run.minX, b.minX), std::min(run.minY, b.minY), std::max(run.maxX, b.maxX),
               std::max(run.maxY, b.maxY)};
    }
    dots_.push_back({centre, radius, color});
}

void DrawNode::draw(Renderer& renderer, const Affine& nodeToWorld) {
    const float alpha = getOpacity() / 255.f;
    if (alpha <= 0) return;
    auto faded = [alpha](Color4F c) { return Color4F(c.r, c.g, c.b, c.a * alpha); };
    for (const Segment& s : segments_)
        renderer.drawSegment(s.from, s.to, s.radius, nodeToWorld, faded(s.color));
    for (size_t run = 0; run < dotRuns_.size(); ++run) {
        const Bounds& b = dotRuns_[run];
        if (!renderer.isVisible(
                nodeToWorld.applyRect(Rect(b.minX, b.minY, b.maxX - b.minX, b.maxY - b.minY))))
            continue;
        // The last run may be short: 70 dots give runs of 32, 32 and 6, the third ending at 70,
        // not 96.
        const size_t end = std::min(dots_.size(), (run + 1) * kDotsPerRun);
        for (size_t i = run * kDotsPerRun; i < end; ++i)
            renderer.drawDot(dots_[i].centre, dots_[i].radius, nodeToWorld, faded(dots_[i].color));
    }
}

}  // namespace eng
