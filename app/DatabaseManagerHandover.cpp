// The store's members that belong to the application layer: handing the rows it has read to
// the home screen and the editor, and taking what it needs from the application state.
#include "app/AppManager.h"
#include "app/Gateway.h"
#include "app/Splash.h"
#include "editor/HelloWorld.h"
#include "engine/SettingsStore.h"
#include "startree/StarTree.h"
#include "store/DatabaseManager.h"

namespace {
// Whether the node being built has a picture, for the length of one row's hand-over: set for
// the row and cleared afterwards on every path, so that it never reaches a later node.
class PictureFlag {
public:
    PictureFlag(AppManager& app, bool hasPicture) : app_(app) { app_.nodeHasPicture = hasPicture; }
    ~PictureFlag() { app_.nodeHasPicture = false; }
    PictureFlag(const PictureFlag&) = delete;
    PictureFlag& operator=(const PictureFlag&) = delete;

private:
    AppManager& app_;
};
}  // namespace

// Rows are read first and handed on after the read has finished, so that the receiving layer
// may itself use the store.

void DatabaseManager::getMapsFromDB() {
    const std::vector<MapListRow> rows = readMapsNewestFirst();
    Splash* home = AppManager::sharedAppManager()->homeScreen;
    if (home == nullptr) return;
    for (const MapListRow& r : rows) home->addMapToScroller(r.mapId, r.name, r.date, r.sourceId);
}

void DatabaseManager::getNodesFromDB(int mapId) {
    const std::vector<NodeRow> rows = readNodesOfMap(mapId);
    AppManager* app = AppManager::sharedAppManager();
    for (const NodeRow& r : rows) {
        PictureFlag picture(*app, r.imageBytes > 0);
        if (app->plotTarget != 0) {
            HelloWorld* editor = app->editor;
            if (editor == nullptr) return;
            editor->plotNode(r.x, r.y, r.isRoot != 0, r.nodeId, r.levelId, editor->getNodeWithID(r.parentId),
                             false, false, r.name, r.note, r.link, r.color, r.icon, r.linkedStr);
        } else {
            StarTree* tree = app->starTree;
            if (tree == nullptr) return;
            tree->plotNode(r.name, r.x, r.y, r.nodeId, r.parentId, r.color, r.levelId, r.note, r.link);
        }
    }
}

void DatabaseManager::getDetailsOfMapAndPlot(int mapId) {
    const std::vector<MapRootRow> rows = readMapRoot(mapId);
    HelloWorld* editor = AppManager::sharedAppManager()->editor;
    if (editor == nullptr) return;
    for (const MapRootRow& r : rows) editor->plotRootNode(r.name, r.note, r.link, r.icon, r.linkedStr);
}

std::string DatabaseManager::currentTime() const {
    return AppManager::sharedAppManager()->getCurrentTime();
}

std::string DatabaseManager::deviceLanguage() const {
    return Gateway().getlanguage();
}

DatabaseManager::SampleLayout DatabaseManager::sampleLayout() const {
    const AppManager* app = AppManager::sharedAppManager();
    return {app->layoutScaleX, app->layoutScaleY, app->windowHeight};
}

void DatabaseManager::resetMapType(int mapId) {
    eng::SettingsStore::getInstance()->setIntegerForKey(AppManager::keyWithId(settings_keys::kMapType, mapId),
                                                        -1);
}
