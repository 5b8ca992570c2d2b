#pragma once

#include <array>

#include "engine/Layer.h"
#include "shell/WindowMetrics.h"

namespace eng {
class Label;
class MenuItemImage;
class Ref;
class Sprite;
}  // namespace eng

class HelloWorld;

// Cut, Copy and Paste for a long-pressed node. Options that do not apply are greyed and
// disabled, not hidden. The editor places the popup above the node and shows it.
class Popup_LongPress : public eng::Layer {
public:
    enum Option { kCut = 0, kCopy = 1, kPaste = 2 };  // also the items' tags
    static constexpr int kOptionCount = 3;
    static constexpr float kLabelSize = 12;  // times the font scale
    static constexpr float kItemRaise = 3;   // items above the background's centre, times scaleY

    Popup_LongPress(HelloWorld* editor, const WindowMetrics& windowMetrics);
    static eng::RefPtr<Popup_LongPress> create(HelloWorld* editor, const WindowMetrics& windowMetrics);

    void plotScreen();
    // Called each time the editor shows the popup (true) for the selected node.
    void setData(bool show);
    void longPressOptionClicked(eng::Ref* sender);
    void onExit() override;

    WindowMetrics metrics;  // the window it is laid out for
    eng::Sprite* background = nullptr;
    std::array<eng::MenuItemImage*, kOptionCount> items{};  // by option id
    std::array<eng::Label*, kOptionCount> labels{};         // each a child of its item

private:
    void setOffered(Option option, bool offered);

    HelloWorld* editor_ = nullptr;  // owns this popup; not owned
};
