#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/SettingsBatch.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "hierarchy/HierarchyRecord.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"
#include "shell/SaveFailureNotice.h"
#include "store/DatabaseManager.h"
#include "store/DatabaseTransaction.h"
#include "theme/ThemeTable.h"
#include "ui/HUD.h"
#include "ui/WaitingPopup.h"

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
// How far an import is, on a line of its own under the busy indicator's word: "12,000 of 100,000".
constexpr const char* kProgressOf = "of";
constexpr int kProgressTag = 0x1a9;  // the line's tag among the indicator box's children
constexpr float kProgressFontSize = 10;
constexpr float kProgressLineY = 0.6f;     // its centre, in heights of the word's label
constexpr float kProgressMaxWidth = 0.9f;  // of the box; a longer line is drawn smaller
constexpr eng::Color3B kProgressColor{0, 0, 0};

// The root position of a map made on each device family: the centre of its screen.
struct FamilyCentre {
    float x, y;
    int family;
};
constexpr FamilyCentre kFamilyCentres[] = {{512, 384, 0}, {480, 320, 1}, {568, 320, 2}, {1024, 768, 3}};

eng::SettingsStore* settings() {
    return eng::SettingsStore::getInstance();
}

// Looks a record id up by its text, without making a string of it.
struct IdHash {
    using is_transparent = void;
    size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
};

// n in decimal with a comma between groups of three digits.
std::string groupedDigits(size_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}
}  // namespace

// The store transaction and settings batch an import runs in, from the root to the last node,
// and the records still to add.
struct HelloWorld::ImportScope {
    eng::SettingsBatch settingsBatch;
    DatabaseTransaction transaction{*DatabaseManager::sharedDatabaseManager()};
    std::vector<std::string> records;
    size_t next = 1;  // the record to add next (0 is the root)
    // Parents are found by the records' own ids (the first record with an id wins), so a text
    // whose records are not in writer order still builds its tree.
    std::unordered_map<std::string, SprtNode*, IdHash, std::equal_to<>> nodeOfRecord;
    std::vector<ImportExtra> extras;     // what a record brings beyond the text's columns
    std::vector<SprtNode*> nodeOfIndex;  // the node made of each record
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
    // The map is shown once it is whole: until then a frame draws the busy indicator, not a
    // canvas that grows by thousands of nodes and lines a frame.
    if (nodesLayer) nodesLayer->setVisible(false);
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
    showImportProgress(1, app->imports.importedRecords.size());
    plotImportedNodes();
}

void HelloWorld::plotImportedNodes() {
    schedule(&HelloWorld::plotImportedNodeOnTimer, kImportedNodesDelay);
}

void HelloWorld::plotImportedNodeOnTimer(float) {
    unschedule(&HelloWorld::plotImportedNodeOnTimer);
    AppManager* app = AppManager::sharedAppManager();
    if (!importScope_) importScope_.reset(new ImportScope());
    ImportScope& scope = *importScope_;
    scope.records = std::move(app->imports.importedRecords);
    app->imports.importedRecords.clear();
    scope.extras = std::move(app->imports.importedExtras);
    app->imports.importedExtras.clear();
    scope.next = 1;
    scope.nodeOfRecord.reserve(scope.records.size());
    if (!scope.records.empty() && rootNode)
        scope.nodeOfRecord.emplace(parseRecord(scope.records.front()).id, rootNode);
    scope.nodeOfIndex.assign(scope.records.size(), nullptr);
    if (!scope.nodeOfIndex.empty()) scope.nodeOfIndex.front() = rootNode;
    // The records are added a batch a frame, so that frames keep coming and the busy indicator
    // can tell how far the import is.
    plotImportedRecords(0);
}

void HelloWorld::plotImportedRecords(float) {
    unschedule(&HelloWorld::plotImportedRecords);
    if (!importScope_) return;
    AppManager* app = AppManager::sharedAppManager();
    ImportScope& scope = *importScope_;
    std::vector<std::string>& records = scope.records;
    const std::vector<ImportExtra>& extras = scope.extras;
    const size_t end = std::min(records.size(), scope.next + kImportRecordsPerFrame);
    for (; scope.next < end && rootNode; ++scope.next) {
        const size_t i = scope.next;
        HierarchyRecord record = parseRecord(records[i]);
        // The line has been read: what is left of it is in the record, and soon on the canvas.
        std::string().swap(records[i]);
        pendingNode.title = record.title;
        pendingNode.note = record.note;
        pendingNode.link = record.link;
        pendingNode.color = record.color.value_or(app->selectedColor);
        app->imports.importPosX = record.posX;
        app->imports.importPosY = record.posY;
        pendingNode.icon = i < extras.size() ? extras[i].icon : 0;
        ++nextNodeId;
        SprtNode* parent = nullptr;
        if (auto it = scope.nodeOfRecord.find(parentIdOf(record.id)); it != scope.nodeOfRecord.end()) {
            parent = it->second;
        } else {
            parent = rootNode;  // no earlier record has its parent's id (the import said how many)
        }
        const size_t before = allNodes.size();
        addNewNode(parent, record.title);
        if (allNodes.size() > before) {
            scope.nodeOfRecord.try_emplace(std::move(record.id), allNodes.back().get());
            scope.nodeOfIndex[i] = allNodes.back().get();
        }
    }
    if (scope.next < records.size() && rootNode) {
        showImportProgress(scope.next, records.size());
        schedule(&HelloWorld::plotImportedRecords, 0);
        return;
    }
    if (!extras.empty()) applyImportExtras(scope.nodeOfIndex, extras);
    finishImport();
}

void HelloWorld::showImportProgress(size_t done, size_t total) {
    if (!waitingPopup || !waitingPopup->box || !waitingPopup->label) return;
    eng::Sprite* box = waitingPopup->box;
    auto* line = dynamic_cast<eng::Label*>(box->getChildByTag(kProgressTag));
    if (!line) {
        AppManager* app = AppManager::sharedAppManager();
        auto made = eng::Label::createWithSystemFont("", app->textures.primaryFont,
                                                     kProgressFontSize * app->metrics.fontScaleY);
        made->setColor(kProgressColor);
        made->setTag(kProgressTag);
        line = box->addChild(made);
    }
    Gateway gateway;
    line->setString(groupedDigits(done) + " " + gateway.getLocalizedString(kProgressOf) + " " +
                    groupedDigits(total));
    const float boxWidth = box->getContentSize().width;
    const float width = line->getContentSize().width;
    // A box without its image has no size: the line then keeps its own.
    const float room = kProgressMaxWidth * boxWidth;
    line->setScale(room > 0 && width > room ? room / width : 1.0f);
    line->setPosition(boxWidth / 2, kProgressLineY * waitingPopup->label->getContentSize().height);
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
    // The model is read again, with the imported nodes, at the first edit.
    closeDocument();
    if (nodesLayer && !treeViewShown) nodesLayer->setVisible(true);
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
    if (nodesLayer && !treeViewShown) nodesLayer->setVisible(true);
    AppManager* app = AppManager::sharedAppManager();
    app->imports.importing = false;
    app->imports.importedRecords.clear();
    app->imports.importedExtras.clear();
}
