#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "shell/AppManager.h"

// --- the mouse wheel ---

void HelloWorld::scrollCanvas(eng::Vec2 delta) {
    AppManager* app = AppManager::sharedAppManager();
    if (!appActive || autoMoveRunning || treeViewShown || app->session.treeShown || !rootNode ||
        !nodesLayer || isTextBoxOpen())
        return;
    // As a touch on the canvas would: a glide stops, open node assets and menus close.
    if (inertiaRunning) stopMovingNodesOnScroll();
    checkForSelecetedOpenNode();
    checkForOpenMenus();
    nodesLayer->setPosition(nodesLayer->getPosition() + delta);  // window points
    moveAllNodesOnFingerMove(false);                             // as in a pan
}
