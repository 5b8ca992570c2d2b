#pragma once

#include "Layer.h"

namespace eng {

// A layer filled with one colour; its opacity starts at the colour's alpha.
class LayerColor : public Layer {
public:
    LayerColor() = default;
    static RefPtr<LayerColor> create(Color4B color);  // window-sized
    static RefPtr<LayerColor> create(Color4B color, float width, float height);
    void initWithColor(Color4B color, float width, float height);
    void draw(Renderer& renderer, const Affine& nodeToWorld) override;
};

}  // namespace eng
