#pragma once

#include <vector>

#include "Node.h"

namespace eng {

// Segments with round ends and filled dots, in the node's space. Only what lies inside the
// window is drawn.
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
    std::vector<Segment> segments_;
    std::vector<Dot> dots_;
};

}  // namespace eng
