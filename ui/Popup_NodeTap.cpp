/*
 * Lays out the buttons around a tapped node once, then fits them to the current node each time
 * setData(true) runs. The handlers share one pattern: ask targetNode for the node, return if there
 * is none, and pass the choice to the editor. The root takes its own path in several of them, with
 * other text box purposes, no sibling and a delete warning in every case. The icon grid hangs from
 * the strip, so it moves and hides with it, and setData closes it on each call.
 */
#include "ui/Popup_NodeTap.h"

#include <algorithm>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/FadeIn.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MoveTo.h"
#include "engine/NodeSize.h"
#include "engine/Sprite.h"
#include "shell/AppManager.h"
#include "ui/Popup_Icon.h"

namespace {
// Text box purposes opened from here (a node's own, then the root's).
constexpr int kEditTitle = 2, kEditRootTitle = 3;
constexpr int kEditLink = 6, kEditRootLink = 7;

constexpr const char* kCategory = "Node";

void track(const char* action) {
    AppManager::sharedAppManager()->track_GA_eventWithCategory(kCategory, action, "");
}

using eng::heightOf;
using eng::setShown;
using eng::widthOf;
}  // namespace

Popup_NodeTap::Popup_NodeTap(HelloWorld* editor, const WindowMetrics& windowMetrics) : editor_(editor) {
    metrics = windowMetrics;
    // plotScreen must run first, because initIconPopup adds the grid to the strip made there.
    plotScreen();
    initIconPopup();
}

eng::RefPtr<Popup_NodeTap> Popup_NodeTap::create(HelloWorld* editor, const WindowMetrics& windowMetrics) {
    return eng::makeRef<Popup_NodeTap>(editor, windowMetrics);
}

void Popup_NodeTap::plotScreen() {
    AppManager* app = AppManager::sharedAppManager();
    const std::string frameImage = app->getImg("oval_node_2");
    titleFrame = addChild(eng::Sprite::create(frameImage));
    titleFrame->setPosition(0, 0);
    titleFrame->setOpacity(0);
    const eng::Size frame = titleFrame->getContentSize();

    strip = titleFrame->addChild(eng::Sprite::create(app->getImg("Btn_bg_small")));
    const eng::Size bar = strip->getContentSize();
    // The y is the strip's centre, counted from the frame's bottom edge. With layoutScaleY 2 and a
    // strip 40 high it is -10 - 20 = -30, which puts the strip's top 10 below the frame.
    strip->setPosition(frame.width / 2, -kStripGap * metrics.layoutScaleY - bar.height / 2);

    auto item = [&](const char* image, void (Popup_NodeTap::*handler)(eng::Ref*)) {
        return eng::MenuItemImage::create(app->getImg(image), this, handler);
    };
    auto child = item("add_node_btn", &Popup_NodeTap::addChildNode);
    auto sibling = item("add_node_sybling_btn", &Popup_NodeTap::addChildNodeForParent);
    auto note = item("btn_node_note", &Popup_NodeTap::editNote);
    auto link = item("add_link_btn", &Popup_NodeTap::editLink);
    auto image = item("add_image_btn", &Popup_NodeTap::openImagePopup);
    auto icon = item("add_icon_btn", &Popup_NodeTap::openIconPopup);
    // The members are plain pointers. The local references keep the items alive until the menus at
    // the end of this method are in the tree.
    addChildItem = child.get();
    addSiblingItem = sibling.get();
    noteItem = note.get();
    linkItem = link.get();
    imageItem = image.get();
    iconItem = icon.get();

    // Left to right, each touching the one before, all at Add child's height.
    const eng::Size first = addChildItem->getContentSize();
    addChildItem->setPosition(first.width / 2 + kButtonInset * metrics.layoutScaleX,
                              first.height / 2 + kButtonInset * metrics.layoutScaleY);
    eng::MenuItemImage* previous = addChildItem;
    for (eng::MenuItemImage* next : {addSiblingItem, noteItem, linkItem, imageItem, iconItem}) {
        // Centres lie half of each width apart: a button 40 wide at x 22 puts a next one 60 wide
        // at 22 + 20 + 30 = 72.
        next->setPosition(previous->getPositionX() + widthOf(previous) / 2 + widthOf(next) / 2,
                          addChildItem->getPositionY());
        previous = next;
    }

    auto remove = item("btn_node_delete", &Popup_NodeTap::deleteNode);
    auto edit = eng::MenuItemImage::create(frameImage, frameImage, [this](eng::Ref* s) { editTitle(s); });
    deleteItem = remove.get();
    editTitleItem = edit.get();
    // The x is only a starting value; setData moves the button to suit the node's width.
    deleteItem->setPosition(0, frame.height);
    editTitleItem->setPosition(frame.width / 2, frame.height / kEditTitleRise);
    editTitleItem->setOpacity(0);
    // A finger that goes down on the node and moves drags the node, as if no popup were open.
    HelloWorld* editor = editor_;
    // The callbacks copy the editor pointer and use nothing of the popup, so the editor must
    // outlive the button. The slop is scaled like the layout, so the finger's allowance grows with
    // the buttons.
    editTitleItem->setDragHandOff(
        {HelloWorld::kTapSlop * metrics.layoutScaleX,
         [editor](eng::Vec2 start, eng::Vec2 at) { editor->takeOverHandedDrag(start, at); },
         [editor](eng::Vec2 at) { editor->moveHandedDrag(at); },
         [editor](eng::Vec2 at) { editor->endHandedDrag(at); }});

    auto stripMenu =
        eng::Menu::create({addChildItem, addSiblingItem, noteItem, linkItem, imageItem, iconItem});
    // With the menu at 0, 0, the item positions set above count from the strip's own corner. The
    // frame's menu works the same way.
    stripMenu->setPosition(0, 0);
    strip->addChild(stripMenu);
    auto frameMenu = eng::Menu::create({deleteItem, editTitleItem});
    frameMenu->setPosition(0, 0);
    titleFrame->addChild(frameMenu);
}

void Popup_NodeTap::initIconPopup() {
    auto grid = Popup_Icon::create(metrics);
    iconPopup = strip->addChild(grid);
    // Below the strip on every layout: over it, the grid would cover its own Icon button, and a
    // second press meant to close it would pick the cell in that place.
    iconPopupY = 0;
    iconPopup->setPosition(0, iconPopupY);
    iconPopup->setVisible(false);
}

SprtNode* Popup_NodeTap::targetNode() const {
    if (!editor_) return nullptr;
    // The node is looked up afresh on each call, so a handler keeps the result in a local before
    // it asks the editor to change anything.
    for (SprtNode* n : {editor_->tappedNode, editor_->selectedNode}) {
        if (n && n->isAlive) return n;
    }
    return nullptr;
}

void Popup_NodeTap::setData(bool show) {
    hideIconPopup();
    // The Image and Icon buttons are left out because they sit in the strip and disappear with it.
    for (eng::Node* n : {static_cast<eng::Node*>(deleteItem), static_cast<eng::Node*>(addChildItem),
                         static_cast<eng::Node*>(addSiblingItem), static_cast<eng::Node*>(editTitleItem),
                         static_cast<eng::Node*>(noteItem), static_cast<eng::Node*>(linkItem),
                         static_cast<eng::Node*>(strip)}) {
        setShown(n, show);
    }
    if (!addSiblingItem || !editTitleItem || !deleteItem || !titleFrame) return;  // left the scene
    // One popup serves node after node, so the state left by a root must be undone before the next
    // node is examined.
    addSiblingItem->setEnabled(true);
    addSiblingItem->setOpacity(255);
    SprtNode* node = targetNode();
    if (!node) return;
    if (node->isRoot) {
        addSiblingItem->setEnabled(false);
        addSiblingItem->setOpacity(kDisabledOpacity);
    }
    const float editWidth = widthOf(editTitleItem);
    // A button 100 wide on a node 150 wide gets scale 1.5. The check above guards the division
    // against a zero width.
    if (editWidth > 0) editTitleItem->setScaleX(node->nodeWidth / editWidth);
    // With a frame 200 wide, a node 120, a Delete button 30 and a cap 10, x is 100 - 60 - 10 + 10
    // = 40. A wider node moves the button further left.
    deleteItem->setPositionX(widthOf(titleFrame) / 2 - node->nodeWidth / 2 - widthOf(deleteItem) / 3 +
                             widthOf(node->rightCap));
}

void Popup_NodeTap::hideIconPopup() {
    setShown(iconPopup, false);
}

void Popup_NodeTap::deleteNode(eng::Ref*) {
    SprtNode* node = targetNode();
    if (!editor_ || !node) return;
    // Hiding or deleting may make the editor drop the popup, and this reference keeps it valid
    // until the handler ends.
    eng::RefPtr<Popup_NodeTap> self(this);
    editor_->showHideTappedOptions(false, node);
    if (node->isRoot) {
        editor_->openDeleteWarning(true);
    } else {
        // Looks for a node whose parent is this one. A leaf is deleted at once, while a node with
        // children opens the warning instead. The node is not touched after the editor's
        // deleteNode.
        const bool hasChildren =
            std::any_of(editor_->allNodes.begin(), editor_->allNodes.end(),
                        [node](const auto& n) { return n.get() != node && n->parent == node; });
        if (hasChildren) {
            editor_->openDeleteWarning(false);
        } else {
            editor_->deleteNode(node);
        }
    }
    track("Delete");
}

void Popup_NodeTap::addChildNode(eng::Ref*) {
    SprtNode* node = targetNode();
    if (!editor_ || !node) return;
    editor_->generateChildForNode(node);
    node->chkForOpenPopups();
    track("Add Child");
}

void Popup_NodeTap::addChildNodeForParent(eng::Ref*) {
    SprtNode* node = targetNode();
    // The root has no parent to hold a sibling, so it is refused here as well as by the disabled
    // button.
    if (!editor_ || !node || node->isRoot) return;
    editor_->generateChildForParent(node);
    track("Add Sybling");
}

void Popup_NodeTap::editTitle(eng::Ref*) {
    SprtNode* node = targetNode();
    if (!editor_ || !node) return;
    editor_->open_keyboard_for_id(node->isRoot ? kEditRootTitle : kEditTitle);
    track("Edit Name");
}

void Popup_NodeTap::editLink(eng::Ref*) {
    SprtNode* node = targetNode();
    if (!editor_ || !node) return;
    editor_->open_keyboard_for_id(node->isRoot ? kEditRootLink : kEditLink);
    node->chkForOpenPopups();
    track("Add Link");
}

void Popup_NodeTap::editNote(eng::Ref*) {
    SprtNode* node = targetNode();
    if (!editor_ || !node) return;
    editor_->open_keyboard_for_id(node->isRoot ? HelloWorld::kEditRootNote : HelloWorld::kEditNote);
    node->showAssets_Notes();
    track("Add Note");
}

void Popup_NodeTap::openImagePopup(eng::Ref*) {
    SprtNode* node = targetNode();
    if (!editor_ || !node) return;
    // The alert call carries no node, so the target is stored on the editor before it opens.
    editor_->pictureTargetNode = node;
    editor_->openImageSelectionAlert();
}

void Popup_NodeTap::openIconPopup(eng::Ref*) {
    if (!iconPopup || !iconPopup->background) return;
    const bool show = !iconPopup->isVisible();
    iconPopup->setVisible(show);
    if (!show) return;
    // Old actions are stopped and the start values set again, so a quick close and reopen starts
    // the effect afresh. With layoutScaleY 2 the grid rises from -20 to 0 while its background
    // fades in.
    iconPopup->background->stopAllActions();
    iconPopup->background->setOpacity(0);
    iconPopup->background->runAction(eng::FadeIn::create(kIconFadeSeconds));
    iconPopup->stopAllActions();
    iconPopup->setPosition(0, iconPopupY - kIconDrop * metrics.layoutScaleY);
    iconPopup->runAction(eng::MoveTo::create(kIconFadeSeconds, eng::Vec2(0, iconPopupY)));
    // Without a live node the grid still opens, and its highlight stays as it was.
    if (SprtNode* node = targetNode()) iconPopup->setInitalIcon(node->iconId);
}

void Popup_NodeTap::onExit() {
    eng::Layer::onExit();
    removeAllChildrenWithCleanup(true);
    // The children are gone, so the pointers are cleared; setData and openIconPopup test for null
    // and return early.
    titleFrame = strip = nullptr;
    deleteItem = editTitleItem = addChildItem = addSiblingItem = nullptr;
    noteItem = linkItem = imageItem = iconItem = nullptr;
    iconPopup = nullptr;
}
