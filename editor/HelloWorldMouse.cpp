#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "shell/AppManager.h"

// --- the desktop's right click and double click ---

void HelloWorld::onPointerGesture(eng::PointerGesture gesture, eng::Vec2 at) {
    AppManager* app = AppManager::sharedAppManager();
    if (!appActive || importing || autoMoveRunning || treeViewShown || app->session.treeShown ||
        bigPictureShown || isTextBoxOpen() || !rootNode || app->session.plotTarget != kPlotTargetEditor)
        return;
    SprtNode* node = isLocationisInsideAnyNode(toCanvas(at)) ? foundNode : nullptr;
    if (gesture == eng::PointerGesture::SECONDARY_TAP) {
        if (!node) return;
        // As a long press that has just fired, with no finger down to drag the subtree.
        if (inertiaRunning) stopMovingNodesOnScroll();
        showHideTappedOptions(false, nullptr);
        showHideLogPressOptions(false, nullptr);
        checkForSelecetedOpenNode();
        checkForOpenMenus();
        setNodeOnTop(node);
        node->setButtonVisibility(true);
        showHideLogPressOptions(true, node);
        unLockNodes();
        return;
    }
    // A double click: its first click was a tap (a node under it is selected and slides to the
    // centre; on the canvas it cleared the selection, which is taken from before it).
    showHideTappedOptions(false, nullptr);
    if (node) {
        if (node != selectedNode) {
            checkForSelecetedOpenNode();
            setNodeOnTop(node);
            node->setButtonVisibility(true);
        }
        open_keyboard_for_id(node->isRoot ? kEditRootTitle : kEditNodeTitle);
        return;
    }
    // Kept from before the touch: a node of the map still, looked up before it is read.
    SprtNode* before = nullptr;
    for (const auto& n : allNodes) {
        if (n.get() == selectedBeforeTouch && n->isAlive) before = n.get();
    }
    SprtNode* parent = isLiveNode(selectedNode) ? selectedNode : before ? before : rootNode;
    checkForSelecetedOpenNode();
    nodeSelected(parent);
    generateChildForNode(parent);
    selectNodeWhenMade = isTextBoxOpen();
}
