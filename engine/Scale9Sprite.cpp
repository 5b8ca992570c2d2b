/*
 * Builds a node from one image and draws it as a three by three grid. create() takes the node's
 * size from the texture; draw() turns the four insets into cut lines on the image and on the
 * content box, then hands each pair of cells to the renderer.
 */
#include "Scale9Sprite.h"

#include <cmath>

#include "Renderer.h"
#include "TextureCache.h"

namespace eng {

Scale9Sprite::Scale9Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

RefPtr<Scale9Sprite> Scale9Sprite::create(const std::string& fileName) {
    auto s = makeRef<Scale9Sprite>();
    s->texture_ = TextureCache::getInstance()->addImage(fileName);
    // Without a texture the size stays as it was and draw() returns at once.
    if (s->texture_) s->setContentSize(s->texture_->getContentSize());
    return s;
}

void Scale9Sprite::setCapInsets(float left, float right, float top, float bottom) {
    left_ = left;
    right_ = right;
    top_ = top;
    bottom_ = bottom;
}

void Scale9Sprite::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (!texture_ || getOpacity() == 0) return;
    const Size cs = getContentSize();
    if (cs.width <= 0 || cs.height <= 0) return;
    const float iw = texture_->getPixelsWide(), ih = texture_->getPixelsHigh();

    // Insets in image pixels (a third of each side unless set), never overlapping.
    auto inset = [](float v, float side) { return std::round(v < 0 ? side / 3 : std::min(v, side)); };
    float l = inset(left_, iw), r = inset(right_, iw), t = inset(top_, ih), b = inset(bottom_, ih);
    // Left and top win: insets of 60 and 70 on a 100 pixel side become 60 and 40, leaving a middle
    // of zero width.
    if (l + r > iw) r = iw - l;
    if (t + b > ih) b = ih - t;

    // Corners keep their size unless the content is too small for two of them.
    const float fx = l + r > cs.width ? cs.width / (l + r) : 1.f;
    // Each axis shrinks by itself: two caps of 30 on a content side of 40 scale by 2/3 to 20 each,
    // leaving no middle.
    const float fy = t + b > cs.height ? cs.height / (t + b) : 1.f;
    const float dl = l * fx, dr = r * fx, dt = t * fy, db = b * fy;

    const float srcX[4] = {0, l, iw - r, iw};
    const float srcY[4] = {0, t, ih - b, ih};  // y down
    const float dstX[4] = {0, dl, cs.width - dr, cs.width};
    const float dstY[4] = {cs.height, cs.height - dt, db, 0};  // y up, top first

    const Color3B tint = getColor();
    cairo_surface_t* image =
        tint == Color3B::white() ? texture_->getSurface() : texture_->getTintedSurface(tint);
    const float opacity = getOpacity() / 255.f;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect src(srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]);
            // y runs up in node space, so the row's lower edge, dstY[row + 1], is the rectangle's
            // origin.
            const Rect dst(dstX[col], dstY[row + 1], dstX[col + 1] - dstX[col], dstY[row] - dstY[row + 1]);
            renderer.drawSurfacePart(image, src, dst, nodeToWorld, opacity);
        }
    }
}

}  // namespace eng
