/*
 * Makes a root node as large as the director's window, anchored at its centre.
 */
#include "Scene.h"

#include "Director.h"

namespace eng {

Scene::Scene() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
}

RefPtr<Scene> Scene::create() {
    return makeRef<Scene>();
}

}  // namespace eng
