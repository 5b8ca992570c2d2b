/*
 * Fills a layer's content rectangle with the node's current colour and opacity. initWithColor only
 * splits the RGBA value into those two properties, so later changes to either show at the next
 * draw.
 */
#include "LayerColor.h"

#include "Director.h"
#include "Renderer.h"

namespace eng {

RefPtr<LayerColor> LayerColor::create(Color4B color) {
    const Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

RefPtr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    auto layer = makeRef<LayerColor>();
    // Replaces the window size set by Layer's constructor; init is not run on this path.
    layer->initWithColor(color, width, height);
    return layer;
}

void LayerColor::initWithColor(Color4B color, float width, float height) {
    setContentSize(Size(width, height));
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
}

void LayerColor::draw(Renderer& renderer, const Affine& nodeToWorld) {
    const Size cs = getContentSize();
    renderer.fillRect(Rect(0, 0, cs.width, cs.height), nodeToWorld,
                      Color4F(getColor(), getOpacity() / 255.f));
}

}  // namespace eng
