#pragma once

#include <string>

#include "Node.h"
#include "Texture2D.h"

namespace eng {

// An image node; its content size is its texture's size, anchor (0.5, 0.5). A missing image
// gives an empty sprite (content size 0) and one log line.
class Sprite : public Node {
public:
    Sprite();
    ~Sprite() override;

    static RefPtr<Sprite> create();
    static RefPtr<Sprite> create(const std::string& fileName);
    static RefPtr<Sprite> createWithTexture(Texture2D* texture);

    bool initWithFile(const std::string& fileName);
    bool initWithTexture(Texture2D* texture);

    // Sets the content size to the texture's size (zero for none).
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    void setFlippedX(bool f) { flippedX_ = f; }
    bool isFlippedX() const { return flippedX_; }

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

private:
    RefPtr<Texture2D> texture_;
    bool flippedX_ = false;
};

}  // namespace eng
