/*
 * Creates the editor's HUD once and registers new maps with it. plotHud must run before addNewMap,
 * which does nothing while hud is null. cancelNewMap leaves for the home screen with no current
 * map set.
 */
#include "editor/HelloWorld.h"
#include "engine/Director.h"
#include "engine/SettingsStore.h"
#include "shell/AppManager.h"
#include "ui/HUD.h"

namespace {
namespace keys = settings_keys;

eng::SettingsStore* settings() {
    return eng::SettingsStore::getInstance();
}
}  // namespace

// --- menu bar ---

void HelloWorld::plotHud() {
    if (hud) return;
    hudHeld = HUD::create(this);
    hud = addChild(hudHeld, kHudZOrder);
    hud->setModeLabel();
}

void HelloWorld::addNewMap(int mapId, const std::string& title, const std::string& homeName) {
    if (!hud) return;
    AppManager* app = AppManager::sharedAppManager();
    // Only an import brings a note and link, left in pendingNode by plotImportedMap; otherwise the
    // map starts with both empty.
    const std::string note = importing ? pendingNode.note : std::string();
    const std::string link = importing ? pendingNode.link : std::string();
    hud->addMap(mapId, title, note, link, true, homeName);
    // Start-up read the counters under the map open before; these are the new map's own.
    mapNodesCreated = settings()->getIntegerForKey(
        AppManager::keyWithId(keys::kCreatedMapNodes, app->session.currentMapId), 0);
    mapNodesImported = settings()->getIntegerForKey(
        AppManager::keyWithId(keys::kImportedNodes, app->session.currentMapId), 0);
    hud->setHomeMapName();
    if (app->session.plotTarget != kPlotTargetEditor) changeMode();
    // Written and flushed only while still unset, so later maps skip the write.
    if (!settings()->getBoolForKey(keys::kMapCreated, false)) {
        settings()->setBoolForKey(keys::kMapCreated, true);
        settings()->flush();
    }
}

void HelloWorld::checkForOpenMenus() {
    if (hud) hud->checkForOpenMenus();
}

bool HelloWorld::isNewMapTitleCancelled(const std::string& text) const {
    // An empty title counts as a cancel only in the frame recorded for the title change; a frame
    // later it no longer does.
    return text.empty() && newMapTitleChanged &&
           newMapTitleChangeFrame == eng::Director::getInstance()->getTotalFrames();
}

void HelloWorld::cancelNewMap() {
    // No map is open: leaving updates no map's date, so the home screen lists as before.
    AppManager::sharedAppManager()->session.currentMapId = kNoMap;
    gotoHome(nullptr);
}
