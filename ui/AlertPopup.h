#pragma once

#include "engine/Layer.h"
#include "shell/WindowMetrics.h"

namespace eng {
class Label;
class MenuItemImage;
class Sprite;
}  // namespace eng

// A yes/no dialog with a fixed message chosen by its kind. It slides in from below the window.
// The answers go to the home screen or to the editor, as AppManager::onHomeScreen says.
class AlertPopup : public eng::Layer {
public:
    enum Kind { kDeleteMap = 0, kDeleteChildNodes = 1, kRateApp = 2 };

    // Builds and animates the dialog.
    AlertPopup(int kind, const WindowMetrics& windowMetrics);
    static eng::RefPtr<AlertPopup> create(int kind, const WindowMetrics& windowMetrics);

    void plotScreen();
    void yes_clicked(eng::Ref* sender);
    void no_clicked(eng::Ref* sender);
    // The dialog's own tap catcher: taps on the dialog do not fall through.
    void doNothing(eng::Ref* sender);
    void onExit() override;

    int kind = 0;
    WindowMetrics metrics;  // the window it is laid out for
    eng::Sprite* dialog = nullptr;
    eng::Label* messageLabel = nullptr;
    eng::MenuItemImage* tapCatcher = nullptr;
    eng::MenuItemImage* yesItem = nullptr;
    eng::MenuItemImage* noItem = nullptr;
    eng::Label* yesLabel = nullptr;
    eng::Label* noLabel = nullptr;
};
