#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "map/CollapseCommand.h"
#include "map/MapDocument.h"
#include "shell/AppManager.h"
#include "store/DatabaseManager.h"

// --- what outline files carry beyond the records ---

namespace {
constexpr const char* kImportFoldsKey = "import folds";

// Folds are the open map's alone (nothing of them is stored), and its model is read again once
// the import is committed: on the next frame they are made there too, outside the history the
// map starts with, so that an undo or an export keeps them.
void keepInModel(HelloWorld& editor, std::vector<int> folded) {
    const int mapId = AppManager::sharedAppManager()->session.currentMapId;
    editor.schedule(
        kImportFoldsKey,
        [&editor, mapId, folded = std::move(folded)](float) {
            editor.unschedule(kImportFoldsKey);
            if (AppManager::sharedAppManager()->session.currentMapId != mapId) return;
            MapDocument& doc = editor.openedDocument();
            if (!doc.isOpen() || doc.model().mapId() != mapId) return;  // the map could not be read
            const bool freshHistory = !doc.history().canUndo() && !doc.history().canRedo();
            for (const int id : folded) doc.perform(std::make_unique<CollapseCommand>(id, true));
            if (freshHistory) doc.history().clear();
        },
        0);
}
}  // namespace

void HelloWorld::applyImportExtras(const std::vector<SprtNode*>& nodeOfRecord,
                                   const std::vector<ImportExtra>& extras) {
    const size_t count = std::min(nodeOfRecord.size(), extras.size());
    // The root is made before the records: its icon is set here (the others were plotted with theirs).
    if (count > 0 && nodeOfRecord[0] && extras[0].icon > 0) {
        SprtNode* root = nodeOfRecord[0];
        root->iconSelected(extras[0].icon);
        DatabaseManager::sharedDatabaseManager()->updateIcon(
            root->nodeId, AppManager::sharedAppManager()->session.currentMapId, extras[0].icon, true);
    }
    for (size_t i = 0; i < count; ++i) {
        SprtNode* node = nodeOfRecord[i];
        if (!node) continue;
        for (const size_t target : extras[i].links) {
            if (target < nodeOfRecord.size() && nodeOfRecord[target] && nodeOfRecord[target] != node)
                node->addLinkingNode(nodeOfRecord[target]);
        }
    }
    // Folded last, deepest first, so that a fold inside a folded branch is kept as well.
    std::vector<int> folded;
    for (size_t i = count; i-- > 0;) {
        if (!extras[i].folded || !nodeOfRecord[i]) continue;
        nodeOfRecord[i]->collapseNodes(nullptr);
        folded.push_back(nodeOfRecord[i]->nodeId);
    }
    if (!folded.empty()) keepInModel(*this, std::move(folded));
}
