#include <algorithm>
#include <vector>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "shell/AppManager.h"
#include "store/DatabaseManager.h"

// --- what outline files carry beyond the records ---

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
    for (size_t i = count; i-- > 0;) {
        if (extras[i].folded && nodeOfRecord[i]) nodeOfRecord[i]->collapseNodes(nullptr);
    }
}
