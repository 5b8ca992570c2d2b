#include "editor/HelloWorld.h"

// Placeholder until the editor lands.
eng::RefPtr<eng::Scene> HelloWorld::createScene() {
    auto scene = eng::Scene::create();
    scene->addChild(create());
    return scene;
}

eng::RefPtr<HelloWorld> HelloWorld::create() {
    auto layer = eng::makeRef<HelloWorld>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool HelloWorld::init() { return true; }

void HelloWorld::plotRootNode(std::string, std::string, std::string, int, std::string) {}

void HelloWorld::plotNode(float, float, bool, int, int, SprtNode*, bool, bool, std::string,
                          std::string, std::string, int, int, std::string) {}

SprtNode* HelloWorld::getNodeWithID(int) { return nullptr; }
