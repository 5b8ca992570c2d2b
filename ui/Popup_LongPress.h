#pragma once

#include <array>

#include "engine/Layer.h"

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

    explicit Popup_LongPress(HelloWorld* editor);
    static eng::RefPtr<Popup_LongPress> create(HelloWorld* editor);

    void plotScreen();
    // Called each time the editor shows the popup (true) for the selected node.
    void setData(bool show);
    void longPressOptionClicked(eng::Ref* sender);
    void onExit() override;

    int windowWidth = 0, windowHeight = 0;
    float scaleX = 1, scaleY = 1;
    eng::Sprite* background = nullptr;
    std::array<eng::MenuItemImage*, kOptionCount> items{};  // by option id
    std::array<eng::Label*, kOptionCount> labels{};         // each a child of its item

private:
    void setOffered(Option option, bool offered);

    HelloWorld* editor_ = nullptr;  // owns this popup; not owned
};
