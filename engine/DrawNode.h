#pragma once

#include <vector>

#include "Node.h"

namespace eng {

// Segments with round ends and filled dots, in the node's space. Only what lies inside the
// window is drawn; the node's own opacity scales the primitives' alpha.
class DrawNode : public Node {
public:
    static RefPtr<DrawNode> create();
    void clear();
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
    void drawDot(Vec2 centre, float radius, Color4F color);

    struct Segment {
        Vec2 from, to;
        float radius;
        Color4F color;
    };
    struct Dot {
        Vec2 centre;
        float radius;
        Color4F color;
    };
    const std::vector<Segment>& getSegments() const { return segments_; }
    const std::vector<Dot>& getDots() const { return dots_; }

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

private:
    // Consecutive dots (a line's dots lie together) share a bounding box, so whole runs off the
    // window are skipped at once.
    static constexpr size_t kDotsPerRun = 32;
    struct Bounds {
        float minX, minY, maxX, maxY;
    };
    std::vector<Segment> segments_;
    std::vector<Dot> dots_;
    std::vector<Bounds> dotRuns_;
};

}  // namespace eng
