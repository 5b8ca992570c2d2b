/*
 * Draws one image as a scene node: the file and texture routes both end in setTexture, which holds
 * the texture and sizes the node, and draw hands the matching surface to the renderer.
 */
#include "Sprite.h"

#include "Renderer.h"
#include "TextureCache.h"

namespace eng {

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite::~Sprite() = default;

RefPtr<Sprite> Sprite::create() {
    return makeRef<Sprite>();
}

RefPtr<Sprite> Sprite::create(const std::string& fileName) {
    auto s = makeRef<Sprite>();
    s->initWithFile(fileName);
    return s;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture2D* texture) {
    auto s = makeRef<Sprite>();
    s->initWithTexture(texture);
    return s;
}

bool Sprite::initWithFile(const std::string& fileName) {
    return initWithTexture(TextureCache::getInstance()->addImage(fileName));
}

bool Sprite::initWithTexture(Texture2D* texture) {
    setTexture(texture);
    return texture != nullptr;
}

void Sprite::setTexture(Texture2D* texture) {
    // Null is accepted: the old texture is let go and draw then returns early.
    texture_ = texture;
    setContentSize(texture ? texture->getContentSize() : Size());
}

void Sprite::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (!texture_ || getOpacity() == 0) return;
    const Color3B tint = getColor();
    // White skips the tinting path, so an untinted sprite needs no extra pixel copy.
    cairo_surface_t* image =
        tint == Color3B::white() ? texture_->getSurface() : texture_->getTintedSurface(tint);
    renderer.drawSurface(image, nodeToWorld, getOpacity() / 255.f, flippedX_);
}

}  // namespace eng
