/*
 * Passes what the store reports to the part of the app it concerns: map rows to the home screen,
 * node rows to the editor, a deleted map to the settings and trouble to the user. Screens are
 * looked up through AppManager on every call and no pointer is kept, so a row that arrives while
 * its screen is absent is dropped.
 */
#include "app/StoreRowSink.h"

#include <set>

#include "app/Splash.h"
#include "editor/HelloWorld.h"
#include "engine/MessageBox.h"
#include "engine/SettingsStore.h"
#include "shell/AppManager.h"
#include "shell/SaveFailureNotice.h"
#include "store/DatabaseManager.h"

void StoreRowSink::mapListed(const MapListRow& row) {
    Splash* home = AppManager::sharedAppManager()->screens.homeScreen;
    if (home != nullptr) home->addMapToScroller(row.mapId, row.name, row.date, row.sourceId);
}

bool StoreRowSink::nodeRead(const NodeRow& r) {
    AppManager* app = AppManager::sharedAppManager();
    // The Star Tree reads its map from a model of its own; stored rows are only the editor's.
    if (app->session.plotTarget == 0) return false;
    HelloWorld* editor = app->screens.editor;
    if (editor == nullptr) return false;
    // The parent is searched for among the nodes the editor has now, so its row must come before
    // those of its children.
    editor->plotNode(r.x, r.y, r.isRoot != 0, r.nodeId, r.levelId, editor->getNodeWithID(r.parentId), false,
                     false, r.name, r.note, r.link, r.color, r.icon, r.linkedStr, r.imageBytes > 0);
    return true;
}

void StoreRowSink::mapRootRead(const MapRootRow& r) {
    HelloWorld* editor = AppManager::sharedAppManager()->screens.editor;
    if (editor != nullptr) editor->plotRootNode(r.name, r.note, r.link, r.icon, r.linkedStr);
}

void StoreRowSink::mapRowDeleted(int mapId) {
    eng::SettingsStore::getInstance()->setIntegerForKey(AppManager::keyWithId(settings_keys::kMapType, mapId),
                                                        -1);
}

void StoreRowSink::writeRefused(const StoreWriteFailure& failure) {
    SaveFailureNotice::tell(failure.reason());
}

void StoreRowSink::strayNodesAttached(int mapId, int count) {
    static std::set<std::pair<std::string, int>> told;  // per store file and map, once a run
    // insert reports false for a pair already present, so a repeat for the same map stays silent
    // even if its count differs.
    if (!told.insert({DatabaseManager::sharedDatabaseManager()->databasePath(), mapId}).second) return;
    eng::MessageBox::show(AppManager::formatted(kStrayPattern, count), kStrayTitle);
}
