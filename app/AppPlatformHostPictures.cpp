/*
 * Passes picture events on to the editor or the store. Requests that need a visible node go
 * through shownEditor and are dropped when the editor is not the running screen.
 */
#include "app/AppPlatformHost.h"
#include "editor/HelloWorld.h"
#include "shell/AppManager.h"
#include "store/DatabaseManager.h"

namespace {

// The editor while it is the open screen.
HelloWorld* shownEditor() {
    AppManager* app = AppManager::sharedAppManager();
    HelloWorld* editor = app->screens.editor;
    return !app->onHomeScreen && editor && editor->isRunning() ? editor : nullptr;
}

}  // namespace

void AppPlatformHost::nodePictureWanted(int nodeId, bool big) {
    if (HelloWorld* editor = shownEditor()) editor->storedPictureWanted(nodeId, big);
}

void AppPlatformHost::nodePictureCopied(int fromNodeId, int toNodeId) {
    // Needs no open editor: the copy is made in the store, within the current map.
    DatabaseManager::sharedDatabaseManager()->copyNodeImages(
        AppManager::sharedAppManager()->session.currentMapId, fromNodeId, toNodeId);
}

void AppPlatformHost::pictureChosen(const std::string& path) {
    if (HelloWorld* editor = shownEditor()) editor->pictureChosen(path);
}
