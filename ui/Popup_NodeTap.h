#pragma once

#include "engine/Layer.h"
#include "shell/WindowMetrics.h"

namespace eng {
class MenuItemImage;
class Ref;
class Sprite;
}  // namespace eng

class HelloWorld;
class Popup_Icon;
class SprtNode;

// The actions of a tapped node: a transparent frame over the node with Delete on its left end
// and an invisible Edit title button over the pill, and below it a strip with Add child, Add
// sibling, Note, Link, Image and Icon. The editor places the popup on the node and shows it;
// the popup forwards each choice to the editor for the node it was opened for.
class Popup_NodeTap : public eng::Layer {
public:
    static constexpr float kStripGap = 5;          // strip top below the frame, times scaleY
    static constexpr float kButtonInset = 2;       // first strip button from the strip's corner
    static constexpr float kEditTitleRise = 3.4f;  // Edit title's centre at frame height / this
    static constexpr unsigned char kDisabledOpacity = 60;
    static constexpr float kIconFadeSeconds = 0.2f;
    static constexpr float kIconDrop = 10;  // the grid rises this far (times scaleY) as it opens

    Popup_NodeTap(HelloWorld* editor, const WindowMetrics& windowMetrics);
    static eng::RefPtr<Popup_NodeTap> create(HelloWorld* editor, const WindowMetrics& windowMetrics);

    void plotScreen();
    void initIconPopup();
    // Called each time the editor shows the popup (true) for a node.
    void setData(bool show);
    void hideIconPopup();

    // --- handlers ---
    void deleteNode(eng::Ref* sender);
    void addChildNode(eng::Ref* sender);
    void addChildNodeForParent(eng::Ref* sender);
    void editTitle(eng::Ref* sender);
    void editNote(eng::Ref* sender);
    void editLink(eng::Ref* sender);
    void openImagePopup(eng::Ref* sender);
    void openIconPopup(eng::Ref* sender);

    void onExit() override;

    // The node the popup acts on: the editor's tapped node, else its selected node; null when
    // neither is a live node.
    SprtNode* targetNode() const;

    WindowMetrics metrics;  // the window it is laid out for
    eng::Sprite* titleFrame = nullptr;
    eng::Sprite* strip = nullptr;
    eng::MenuItemImage* deleteItem = nullptr;
    eng::MenuItemImage* editTitleItem = nullptr;
    eng::MenuItemImage* addChildItem = nullptr;
    eng::MenuItemImage* addSiblingItem = nullptr;
    eng::MenuItemImage* noteItem = nullptr;
    eng::MenuItemImage* linkItem = nullptr;
    eng::MenuItemImage* imageItem = nullptr;
    eng::MenuItemImage* iconItem = nullptr;
    Popup_Icon* iconPopup = nullptr;  // child of the strip
    float iconPopupY = 0;             // the grid's place in the strip

private:
    HelloWorld* editor_ = nullptr;  // owns this popup; not owned
};
