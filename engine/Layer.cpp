/*
 * Sizes a node to the window, then lets init refuse creation, in which case create returns null.
 */
#include "Layer.h"

#include "Director.h"

namespace eng {

Layer::Layer() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
}

RefPtr<Layer> Layer::create() {
    auto layer = makeRef<Layer>();
    if (!layer->init()) return nullptr;
    return layer;
}

}  // namespace eng
