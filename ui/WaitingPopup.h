#pragma once

#include "engine/Layer.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

// The busy indicator: a box with a spinning icon and "Processing...".
class WaitingPopup : public eng::Layer {
public:
    static constexpr float kSpinInterval = 0.01f;  // seconds between spin steps
    static constexpr float kSpinStep = 20.0f;      // degrees per step

    WaitingPopup();
    static eng::RefPtr<WaitingPopup> create();

    void plotScreen();
    void rotateIcon(float elapsed);
    void onExit() override;

    int windowWidth = 0, windowHeight = 0;
    float scaleX = 1, scaleY = 1, fontScale = 2;
    eng::Sprite* box = nullptr;
    eng::Sprite* icon = nullptr;
    eng::Label* label = nullptr;
};
