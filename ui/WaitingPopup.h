#pragma once

#include "engine/Layer.h"
#include "shell/WindowMetrics.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

// The busy indicator: a box with a spinning icon and "Processing...".
class WaitingPopup : public eng::Layer {
public:
    static constexpr float kSpinInterval = 0.01f;  // seconds between spin steps
    static constexpr float kSpinStep = 20.0f;      // degrees per step

    explicit WaitingPopup(const WindowMetrics& windowMetrics);
    static eng::RefPtr<WaitingPopup> create(const WindowMetrics& windowMetrics);

    void plotScreen();
    void rotateIcon(float elapsed);
    void onExit() override;

    WindowMetrics metrics;  // the window it is laid out for
    eng::Sprite* box = nullptr;
    eng::Sprite* icon = nullptr;
    eng::Label* label = nullptr;
};
