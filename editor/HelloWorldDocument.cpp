/*
 * Ties the editor to the open map's document: sprites' changes become commands, and undo and redo
 * come back as changes to show. The store methods read the new values from the sprite, so it must
 * be updated before they are called; most go through performEdit, which opens the document if
 * needed and shows the stored map again when the store refuses. The flags for importing, showing
 * history and repairing or quieting links decide whether a change is recorded, and by which route.
 */
#include <memory>
#include <string>
#include <vector>

#include "editor/EditorMapObserver.h"
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Log.h"
#include "export/MapRootExtras.h"
#include "map/CollapseCommand.h"
#include "map/CrossLinkCommand.h"
#include "map/EditNodeCommand.h"
#include "map/LinkedIds.h"
#include "map/MapDocument.h"
#include "map/MapSettings.h"
#include "map/MovePositionsCommand.h"
#include "shell/AppManager.h"
#include "shell/SettingsKeys.h"
#include "store/DatabaseManager.h"

namespace {
namespace keys = settings_keys;

int openMapId() {
    return AppManager::sharedAppManager()->session.currentMapId;
}
}  // namespace

// --- the open map as a document ---

MapDocument& HelloWorld::document() {
    if (!document_) {
        // Built on first use, in this order: the document is constructed with the settings object,
        // and the observer needs the document's model to register with.
        mapSettings_ = std::make_unique<AppMapSettings>();
        document_ = std::make_unique<MapDocument>(*DatabaseManager::sharedDatabaseManager(), *mapSettings_);
        mapObserver_ = std::make_unique<EditorMapObserver>(*this);
        document_->model().addObserver(mapObserver_.get());
    }
    return *document_;
}

void HelloWorld::closeDocument() {
    if (document_) document_->close();
}

MapDocument& HelloWorld::openedDocument() {
    MapDocument& doc = document();
    // Opened with the map, or read again when the map was replaced under it (an import).
    const int mapId = openMapId();
    if (!doc.isOpen() || doc.model().mapId() != mapId) doc.open(mapId);
    return doc;
}

MapRootExtras HelloWorld::rootExtras() const {
    if (!rootNode) return {};
    return {rootNode->colorId, rootNode->storedX, rootNode->storedY};
}

// Returns true only when the command was performed. A command that fails without the store being
// the cause returns false and leaves the screen as it is.
bool HelloWorld::performEdit(std::unique_ptr<MapCommand> command) {
    MapDocument& doc = openedDocument();
    if (doc.perform(std::move(command))) return true;
    // The store has told the user why; the screen goes back to what it holds.
    if (doc.lastFailedInStore()) showStoredMapAfterRefusal();
    return false;
}

void HelloWorld::beginEdit(const std::string& name) {
    document().history().beginGroup(name);
}

void HelloWorld::endEdit() {
    document().history().endGroup();
}

bool HelloWorld::undoEdit() {
    return historyStep(true);
}

bool HelloWorld::redoEdit() {
    return historyStep(false);
}

bool HelloWorld::historyStep(bool undo) {
    MapDocument& doc = document();
    // Unlike performEdit, this doesn't open the document: with none open, or one for another map,
    // there is no step to take.
    if (!doc.isOpen() || doc.model().mapId() != openMapId()) return false;
    // What the step changed is collected while it runs, and shown after it.
    mapObserver_->beginHistoryStep();
    const bool done = undo ? doc.undo() : doc.redo();
    // Collecting ends before the result is looked at, so a failed step doesn't leave the observer
    // collecting.
    const std::vector<EditorMapObserver::Change> changes = mapObserver_->endHistoryStep();
    if (done) {
        showHistoryChanges(changes);
    } else if (doc.lastFailedInStore()) {
        eng::Log::info("editor: the store refused to undo or redo an edit");
    }
    return done;
}

// --- a sprite's record as one edit ---

void HelloWorld::storeNodeText(SprtNode* node) {
    // While history is being shown the sprite takes on text the document already has; storing it
    // would record a new edit.
    if (!node || showingHistory_) return;
    performEdit(std::make_unique<EditNodeCommand>(
        node->nodeId, EditNodeCommand::Fields{.title = node->title, .note = node->note, .link = node->link}));
}

void HelloWorld::storeNodeColor(SprtNode* node) {
    if (node && !node->isRoot)
        performEdit(
            std::make_unique<EditNodeCommand>(node->nodeId, EditNodeCommand::Fields{.color = node->colorId}));
}

void HelloWorld::storeNodeIcon(SprtNode* node) {
    if (node)
        performEdit(
            std::make_unique<EditNodeCommand>(node->nodeId, EditNodeCommand::Fields{.icon = node->iconId}));
}

void HelloWorld::storeNodeLinks(SprtNode* node) {
    // An import takes precedence over a repair when both flags are set, and writes straight to the
    // database without a command.
    if (!node || quietLinkEdits_) return;
    if (importing) {
        // An import builds a new map whole, in its own scope; its history starts after it.
        DatabaseManager::sharedDatabaseManager()->updateLinkedStr(node->nodeId, openMapId(),
                                                                  linked_ids::format(node->linkedIds()));
    } else if (repairingLinks_) {
        document().repairLinks(node->nodeId, node->linkedIds());
    } else {
        performEdit(std::make_unique<CrossLinkCommand>(node->nodeId, node->linkedIds()));
    }
}

void HelloWorld::storeNodePositions(const std::vector<SprtNode*>& nodes, const char* name) {
    std::vector<MovePositionsCommand::Place> places;
    for (SprtNode* n : nodes) {
        // Each node is marked as changed before the edit is performed, whatever its outcome. The
        // list must hold no null, as entries aren't checked.
        canvasNodeChanged(n);
        places.push_back({n->nodeId, n->storedX, n->storedY});
    }
    if (!places.empty()) performEdit(std::make_unique<MovePositionsCommand>(name, std::move(places)));
}

void HelloWorld::storeNodeCollapsed(SprtNode* node, bool collapsed) {
    if (node && !importing && !showingHistory_)
        performEdit(std::make_unique<CollapseCommand>(node->nodeId, collapsed));
}

void HelloWorld::mapSettingRestored(const std::string& key, int value) {
    // The theme's key carries the open map's id, so a theme restored for another map is ignored;
    // the line type's key has no id.
    if (key == AppManager::keyWithId(keys::kCurrentTheme, openMapId())) {
        applyTheme(value);
    } else if (key == keys::kCurrentLineType) {
        applyLineType(value);
    }
}
