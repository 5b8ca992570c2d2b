#pragma once

#include <vector>

#include "engine/Layer.h"
#include "shell/WindowMetrics.h"

namespace eng {
class MenuItemImage;
class Ref;
class Sprite;
}  // namespace eng

// The icon grid opened from the node-tap popup: 26 icons and a no-icon cell in 9 columns and
// 3 rows on a background that hangs below the layer's origin. Choosing a cell gives the
// selected node that icon and stores it.
class Popup_Icon : public eng::Layer {
public:
    static constexpr int kFirstIcon = 1;  // icon ids 1..26 show "popup_icon_%d"; below 1 is no icon
    static constexpr int kNoIconCell = 27;
    static constexpr int kColumns = 9;
    static constexpr int kRows = 3;
    static constexpr unsigned char kHighlightOpacity = 70;

    explicit Popup_Icon(const WindowMetrics& windowMetrics);
    static eng::RefPtr<Popup_Icon> create(const WindowMetrics& windowMetrics);

    void plotScreen();
    void plotIconBtns();
    // Highlights the node's current icon (an id below 1 means the no-icon cell) and applies it.
    void setInitalIcon(int iconId);
    void iconClicked(eng::Ref* sender);
    void setIcon(eng::MenuItemImage* item);
    // The background's tap catcher: taps on the grid's background do not reach the canvas.
    void doNothing(eng::Ref* sender);
    void onExit() override;

    WindowMetrics metrics;  // the window it is laid out for
    int noIconId = kNoIconCell;
    eng::Sprite* background = nullptr;
    float backgroundHeight = 0;
    eng::Sprite* highlight = nullptr;
    eng::MenuItemImage* tapCatcher = nullptr;
    std::vector<eng::MenuItemImage*> iconItems;  // ids 1..27 in order; children of the grid's menu
};
