#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "shell/AppManager.h"

// --- the mouse wheel ---

void HelloWorld::scrollCanvas(eng::Vec2 delta) {
    AppManager* app = AppManager::sharedAppManager();
    if (!appActive || autoMoveRunning || treeViewShown || app->session.treeShown || !rootNode ||
        isTextBoxOpen())
        return;
    // As a touch on the canvas would: a glide stops, open node assets and menus close.
    if (inertiaRunning) stopMovingNodesOnScroll();
    checkForSelecetedOpenNode();
    checkForOpenMenus();
    rootNode->setPosition(rootNode->getPosition() + delta / canvasScale);  // window points
    moveAllNodesOnFingerMove(false);  // the rest follows the root, as in a pan
}
