#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "shell/AppManager.h"
#include "startree/StarTree.h"
#include "store/DatabaseManager.h"
#include "ui/HUD.h"

// --- Star Tree view ---

namespace {
constexpr int kStarTreeZOrder = HelloWorld::kHudZOrder + 1;  // over the menu bar and the node popups
constexpr float kFrameWait = 0.1f;  // how often a Star Tree waiting for an import looks again
}  // namespace

bool HelloWorld::openStoredStarTree() {
    return openStoredStarTreeView();
}

// The map's root note and link come from its row, not from whatever an earlier view left in the
// application state.
bool HelloWorld::openStoredStarTreeView() {
    AppManager* app = AppManager::sharedAppManager();
    app->session.treeShown = true;
    pendingNode.title.clear();
    pendingNode.note.clear();
    pendingNode.link.clear();
    DatabaseManager* db = DatabaseManager::sharedDatabaseManager();
    for (const DatabaseManager::MapRootRow& r : db->readMapRoot(app->session.currentMapId)) {
        pendingNode.title = r.name;
        pendingNode.note = r.note;
        pendingNode.link = r.link;
    }
    app->session.homeMapName = db->getHomeTitleOfMap(app->session.currentMapId);
    if (backgroundLayer) backgroundLayer->setVisible(false);
    treeViewShown = true;
    // The view's back key: this layer builds no listeners of its own on this path.
    addKeyPadEvent();
    addChild(StarTree::create(this), kStarTreeZOrder);
    return true;
}

void HelloWorld::showStarTreeFromMenu() {
    if (treeViewShown) return;
    checkForSelecetedOpenNode();
    removeTouch_Event();
    deActivateApp();
    if (nodesLayer) nodesLayer->setVisible(false);
    if (hud) hud->setVisible(false);
    if (backgroundLayer) backgroundLayer->setVisible(false);  // the view has its own
    treeViewShown = true;
    addChild(StarTree::create(this), kStarTreeZOrder);
}

void HelloWorld::showTreeView(float) {
    unschedule(&HelloWorld::showTreeView);
    if (treeViewShown) return;
    if (importing) {
        // A large import is still adding its records: the tree follows once they are in.
        schedule(&HelloWorld::showTreeView, kFrameWait);
        return;
    }
    if (hud) hud->setVisible(false);
    removeTouch_Event();
    if (rootNode) {
        pendingNode.title = rootNode->title;
        pendingNode.note = rootNode->note;
        pendingNode.link = rootNode->link;
    }
    if (nodesLayer) nodesLayer->setVisible(false);
    if (backgroundLayer) backgroundLayer->setVisible(false);
    treeViewShown = true;
    addKeyPadEvent();
    addChild(StarTree::create(this), kStarTreeZOrder);
}

// The back key: while the view's search keyboard is up it acts as that keyboard's done key;
// otherwise it leaves the view.
void HelloWorld::leaveStarTree() {
    StarTree* tree = AppManager::sharedAppManager()->screens.starTree;
    if (tree == nullptr) {
        treeViewShown = false;
        return;
    }
    if (tree->isSearchOpen()) {
        tree->searchInput->pressReturn();
        return;
    }
    tree->gotoToMap(nullptr);
}
