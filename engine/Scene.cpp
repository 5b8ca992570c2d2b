#include "Scene.h"

#include "Director.h"

namespace eng {

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
}

RefPtr<Scene> Scene::create() { return makeRef<Scene>(); }

}  // namespace eng
