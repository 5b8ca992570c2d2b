#pragma once

#include <string>

#include "Node.h"
#include "Texture2D.h"

namespace eng {

// A nine-slice image: corners keep their size, edges and centre stretch to the content size.
// Cap insets default to a third of the image on each side.
class Scale9Sprite : public Node {
public:
    Scale9Sprite();
    static RefPtr<Scale9Sprite> create(const std::string& fileName);
    // Insets in image pixels: left, right, top, bottom.
    void setCapInsets(float left, float right, float top, float bottom);
    Texture2D* getTexture() const { return texture_.get(); }
    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

private:
    RefPtr<Texture2D> texture_;
    float left_ = -1, right_ = -1, top_ = -1, bottom_ = -1;
};

}  // namespace eng
