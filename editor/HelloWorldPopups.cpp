/*
 * Builds the tap and long-press popups for map nodes and moves them between a node and a parking
 * position. Both are children of the editor, so a node's canvas position is converted to editor
 * space before a popup is placed. Showing needs a live node; hiding ignores the node argument, so
 * null is fine there.
 */
#include <algorithm>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Sprite.h"
#include "shell/AppManager.h"
#include "ui/Popup_LongPress.h"
#include "ui/Popup_NodeTap.h"

// --- node popups ---

namespace {
// The node's position in the editor layer's space.
eng::Vec2 positionOnEditor(const HelloWorld* editor, const SprtNode* node) {
    // A node's position is in its parent's space, which zoom and pan scale and shift; going
    // through world space cancels that out.
    const eng::Node* parent = node->getParent();
    return parent ? editor->convertToNodeSpace(parent->convertToWorldSpace(node->getPosition()))
                  : node->getPosition();
}
}  // namespace

void HelloWorld::plotNodePopups() {
    if (nodeTapPopup && longPressPopup) return;
    auto tap = Popup_NodeTap::create(this, AppManager::sharedAppManager()->metrics);
    nodeTapPopup = addChild(tap, kHudZOrder - 1);
    nodeTapPopupHeld = tap;
    auto press = Popup_LongPress::create(this, AppManager::sharedAppManager()->metrics);
    longPressPopup = addChild(press, kHudZOrder - 1);
    longPressPopupHeld = press;
    showHideTappedOptions(false, nullptr);
    showHideLogPressOptions(false, nullptr);
}

bool HelloWorld::isLiveNode(const SprtNode* node) const {
    return node && node->isAlive &&
           std::any_of(allNodes.begin(), allNodes.end(), [node](const auto& n) { return n.get() == node; });
}

void HelloWorld::showHideTappedOptions(bool show, SprtNode* node) {
    if (!nodeTapPopup || nodeTapPopup->getParent() != this) return;  // not built, or the editor left
    if (show) {
        // Refusal comes before any change, so a popup already open stays on its earlier node.
        if (AppManager::sharedAppManager()->session.treeShown || !isLiveNode(node)) return;
        tappedNode = node;
        const eng::Vec2 at = positionOnEditor(this, node);
        nodeTapPopup->setPosition(at.x, at.y + kTapPopupRaise * scaleY);
        nodeTapPopup->setVisible(true);
        nodeTapPopup->setData(true);
        node->hide_highlight();
    } else {
        nodeTapPopup->setVisible(false);
        nodeTapPopup->setPosition(screenWidth / 2.0f, screenHeight + kTapPopupParking * scaleY);
    }
}

void HelloWorld::showHideLogPressOptions(bool show, SprtNode* node) {
    if (!longPressPopup || longPressPopup->getParent() != this) {
        // The flag is cleared even without a popup, so it cannot stay set after a hide request.
        if (!show) longPressOptionsShown = false;
        return;
    }
    if (show) {
        if (!isLiveNode(node)) return;
        longPressOptionsShown = true;
        const eng::Vec2 at = positionOnEditor(this, node);
        const float backgroundHeight =
            longPressPopup->background ? longPressPopup->background->getContentSize().height : 0;
        // Half of each height keeps the popup clear of the node: heights 40 and 60 give 20 + 30 =
        // 50, plus the scaled raise.
        longPressPopup->setPosition(
            at.x, at.y + node->getContentSize().height / 2 + backgroundHeight / 2 + kTapPopupRaise * scaleY);
        longPressPopup->setVisible(true);
        longPressPopup->setData(true);
        // The root is neither collected nor locked; for it the popup is merely shown.
        if (!node->isRoot) {
            startFeedingNodeAndChildrenInArray(node, true);
            lockNodes();
        }
    } else {
        longPressOptionsShown = false;
        longPressPopup->setVisible(false);
        longPressPopup->setPosition(screenWidth / 2.0f, screenHeight + kLongPressParking * scaleY);
    }
}
