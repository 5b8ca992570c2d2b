#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/SettingsBatch.h"
#include "engine/SettingsStore.h"
#include "hierarchy/HierarchyRecord.h"
#include "shell/AppManager.h"
#include "shell/SaveFailureNotice.h"
#include "store/DatabaseManager.h"
#include "store/DatabaseTransaction.h"
#include "theme/ThemeTable.h"
#include "ui/HUD.h"

namespace {
namespace keys = settings_keys;
namespace tt = theme_table;

constexpr int kEditorMapType = -1;
constexpr int kLastStarTreeMapType = 2;
constexpr int kImportTheme = 0;
constexpr float kImportedNodesDelay = 0.4f;
constexpr float kImportPlottingCompleteDelay = 0.1f;
constexpr float kStarTreeDelay = 1.0f;
constexpr const char* kNotSavedTitle = "Error";
constexpr const char* kNotSavedMessage = "The imported map could not be saved.";

// The root position of a map made on each device family: the centre of its screen.
struct FamilyCentre {
    float x, y;
    int family;
};
constexpr FamilyCentre kFamilyCentres[] = {{512, 384, 0}, {480, 320, 1}, {568, 320, 2}, {1024, 768, 3}};

eng::SettingsStore* settings() {
    return eng::SettingsStore::getInstance();
}
}  // namespace

// The store transaction and settings batch an import runs in, from the root to the last node.
struct HelloWorld::ImportScope {
    eng::SettingsBatch settingsBatch;
    DatabaseTransaction transaction{*DatabaseManager::sharedDatabaseManager()};
};

void HelloWorld::ImportScopeDeleter::operator()(ImportScope* scope) const {
    delete scope;
}

int HelloWorld::sourceFamilyOf(float rootX, float rootY) {
    for (const FamilyCentre& c : kFamilyCentres) {
        if (c.x == rootX && c.y == rootY) return c.family;
    }
    return kUnknownSourceFamily;
}

// --- import ---

bool HelloWorld::beginImport() {
    AppManager* app = AppManager::sharedAppManager();
    // The application's flag has done its work once this editor takes the import: another
    // editor started later must not import the same records again.
    app->imports.importing = false;
    const bool asStarTree = app->session.mapType >= 0 && app->session.mapType <= kLastStarTreeMapType;
    app->session.treeShown = asStarTree;
    deActivateApp();
    importScope_.reset(new ImportScope());
    settings()->setIntegerForKey(AppManager::keyWithId(keys::kMapType, nextMapId),
                                 asStarTree ? app->session.mapType : kEditorMapType);
    settings()->flush();
    app->session.plotTarget = kPlotTargetEditor;
    currentTheme = kImportTheme;
    if (backgroundLayer) backgroundLayer->setColor(tt::themeFor(currentTheme).background);
    settings()->setIntegerForKey(AppManager::keyWithId(keys::kCurrentTheme, nextMapId), kImportTheme);
    settings()->flush();
    showWaitingPopup();
    plotImportedMap();
    if (!app->session.treeShown) return false;
    removeTouch_Event();
    if (hud) hud->setVisible(false);
    schedule(&HelloWorld::showTreeView, kStarTreeDelay);
    return true;
}

void HelloWorld::plotImportedMap() {
    AppManager* app = AppManager::sharedAppManager();
    if (app->imports.importedRecords.empty()) return;
    importing = true;
    const HierarchyRecord root = parseRecord(app->imports.importedRecords.front());
    pendingNode.title = root.title;
    pendingNode.note = root.note;
    pendingNode.link = root.link;
    pendingNode.color = root.color.value_or(0);
    app->imports.importPosX = root.posX;
    app->imports.importPosY = root.posY;
    importRootX_ = root.posX;
    importRootY_ = root.posY;
    importSourceFamily = sourceFamilyOf(root.posX, root.posY);
    // The text test refuses a root position that is not above 0, so these are finite.
    importScaleX = (screenWidth / 2.0f) / root.posX;
    importScaleY = (screenHeight / 2.0f) / root.posY;
    addNewMap(nextMapId, root.title, app->session.homeMapName);
    plotImportedNodes();
}

void HelloWorld::plotImportedNodes() {
    schedule(&HelloWorld::plotImportedNodeOnTimer, kImportedNodesDelay);
}

void HelloWorld::plotImportedNodeOnTimer(float) {
    unschedule(&HelloWorld::plotImportedNodeOnTimer);
    AppManager* app = AppManager::sharedAppManager();
    const std::vector<std::string> records = std::move(app->imports.importedRecords);
    app->imports.importedRecords.clear();

    // Parents are found by the records' own ids (the first record with an id wins), so a text
    // whose records are not in writer order still builds its tree.
    std::unordered_map<std::string, SprtNode*> nodeOfRecord;
    if (!records.empty() && rootNode) nodeOfRecord.emplace(parseRecord(records.front()).id, rootNode);
    const std::vector<ImportExtra> extras = std::move(app->imports.importedExtras);
    app->imports.importedExtras.clear();
    std::vector<SprtNode*> nodeOfIndex(records.size(), nullptr);
    if (!nodeOfIndex.empty()) nodeOfIndex.front() = rootNode;
    for (size_t i = 1; i < records.size() && rootNode; ++i) {
        const HierarchyRecord record = parseRecord(records[i]);
        pendingNode.title = record.title;
        pendingNode.note = record.note;
        pendingNode.link = record.link;
        pendingNode.color = record.color.value_or(app->selectedColor);
        app->imports.importPosX = record.posX;
        app->imports.importPosY = record.posY;
        pendingNode.icon = i < extras.size() ? extras[i].icon : 0;
        ++nextNodeId;
        SprtNode* parent = nullptr;
        if (auto it = nodeOfRecord.find(std::string(parentIdOf(record.id))); it != nodeOfRecord.end()) {
            parent = it->second;
        } else {
            parent = rootNode;  // no earlier record has its parent's id (the import said how many)
        }
        const size_t before = allNodes.size();
        addNewNode(parent, record.title);
        if (allNodes.size() > before) {
            nodeOfRecord.try_emplace(record.id, allNodes.back().get());
            nodeOfIndex[i] = allNodes.back().get();
        }
    }
    if (!extras.empty()) applyImportExtras(nodeOfIndex, extras);
    finishImport();
}

void HelloWorld::finishImport() {
    AppManager* app = AppManager::sharedAppManager();
    importing = false;
    pendingNode.link.clear();
    pendingNode.note.clear();
    pendingNode.icon = 0;
    app->imports.importing = false;
    app->imports.importedRecords.clear();
    app->imports.importedExtras.clear();
    bool saved = true;
    if (importScope_) {
        saved = importScope_->transaction.commit();
        importScope_.reset();  // the settings batch writes its file here
    }
    if (!app->session.treeShown) hideWaitingPopup();
    schedule(&HelloWorld::mapPlottingComplete, kImportPlottingCompleteDelay);
    drawLines();
    if (!saved) {
        eng::Log::info("import: the store refused the imported map");
        eng::MessageBox::show(kNotSavedMessage, kNotSavedTitle);
        SaveFailureNotice::noteShown();
        // Nothing of it is stored: the map cannot be shown as if it were.
        setLastlyOpenRootID(kNoMap);
        gotoHome(nullptr);
        return;
    }
    if (!app->session.treeShown) activateApp();
}

void HelloWorld::abandonImport() {
    // An import cut short leaves nothing behind: the scope rolls back what it stored.
    importScope_.reset();
    importing = false;
    AppManager* app = AppManager::sharedAppManager();
    app->imports.importing = false;
    app->imports.importedRecords.clear();
    app->imports.importedExtras.clear();
}
