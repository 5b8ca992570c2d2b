/*
 * Carries out screen changes and answers questions about the open screen through the pointers in
 * AppManager's screens. Those pointers may be null, so the methods test them before use and then
 * do nothing or answer false.
 */
#include "app/AppScreenFlow.h"

#include "app/Splash.h"
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Director.h"
#include "shell/AppManager.h"
#include "store/DatabaseManager.h"
#include "ui/HUD.h"

void AppScreenFlow::showHomeScreen() {
    eng::Director::getInstance()->replaceScene(Splash::createScene());
}

void AppScreenFlow::showImportingEditor() {
    eng::Director::getInstance()->replaceScene(HelloWorld::createScene());
}

bool AppScreenFlow::homeScreenShown() const {
    return AppManager::sharedAppManager()->screens.homeScreen != nullptr;
}

void AppScreenFlow::homeAlertAnswered(bool yes) {
    AppManager* app = AppManager::sharedAppManager();
    Splash* home = app->screens.homeScreen;
    if (home == nullptr) return;
    // Closed for both answers. Hiding the alert leaves mapIdToDelete alone, so the id can still be
    // read below.
    home->hide_alert_popup();
    if (!yes) return;
    app->deleteWholeMap(home->mapIdToDelete);
    // The list is read again after the deletion, so the removed map's row is gone and the header
    // count fits.
    home->replotAllMaps();
}

bool AppScreenFlow::editorImporting() const {
    const HelloWorld* editor = AppManager::sharedAppManager()->screens.editor;
    return editor && editor->importing;
}

bool AppScreenFlow::screenCanTakeDocument() const {
    const AppManager* app = AppManager::sharedAppManager();
    if (app->onHomeScreen) return app->screens.homeScreen != nullptr;
    const HelloWorld* editor = app->screens.editor;
    // Each condition rules out a state in which the editor is not ready or is showing something
    // else; one failure is enough to refuse the document.
    return editor && editor->isRunning() && editor->hud && editor->appActive && !editor->busyShown &&
           !editor->treeViewShown && !app->session.treeShown;
}

void AppScreenFlow::showImportedMapNames() {
    HelloWorld* editor = AppManager::sharedAppManager()->screens.editor;
    if (editor && editor->hud) editor->hud->plotImportedMapNamesBtns();
}

void AppScreenFlow::iconClickedOnSelectedNode(int iconId) {
    AppManager* app = AppManager::sharedAppManager();
    HelloWorld* editor = app->screens.editor;
    if (editor == nullptr || editor->selectedNode == nullptr) return;
    SprtNode* node = editor->selectedNode;
    node->iconSelected(iconId);
    // The sprite has changed already. If the store refuses the icon, the screen would differ from
    // the stored map, hence the call below.
    if (!DatabaseManager::sharedDatabaseManager()->updateIcon(node->nodeId, app->session.currentMapId, iconId,
                                                              node->isRoot)) {
        editor->showStoredMapAfterRefusal();
    }
}
