#pragma once

#include <string>

#include "engine/Layer.h"
#include "engine/Scene.h"

// The opening screen: the logo and the product's address on white, for 1.5 s.
class Loading : public eng::Layer {
public:
    static constexpr float kShowSeconds = 1.5f;

    static eng::RefPtr<eng::Scene> createScene();
    static eng::RefPtr<Loading> create();
    bool init() override;

    void initVars();
    std::string getImg(const std::string& name);
    void gotoSplash(float dt);

    int windowWidth = 0, windowHeight = 0;
};
