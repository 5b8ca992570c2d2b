#pragma once

#include "engine/DrawNode.h"

// The Star Tree's connector lines: a draw node that strokes each run of segments of one colour
// and width as a single path, instead of one stroke per segment. Every line of the view is
// redrawn on each drag step, so this is most of what a step draws.
class StarTreeLines : public eng::DrawNode {
public:
    static eng::RefPtr<StarTreeLines> create();
    void draw(eng::Renderer& renderer, const eng::Affine& nodeToWorld) override;
};
