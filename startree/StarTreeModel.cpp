#include <string>
#include <unordered_map>
#include <vector>

#include "editor/HelloWorld.h"
#include "map/MapDocument.h"
#include "map/MapModel.h"
#include "shell/AppManager.h"
#include "startree/StarTree.h"
#include "startree/StarTreeNode.h"
#include "store/DatabaseManager.h"

// --- building from the open map's model ---

void StarTree::plotNodesFromModel(const MapModel& model, const std::vector<int>& order, bool storedIds) {
    AppManager* app = AppManager::sharedAppManager();
    removeAllNodes();
    recordIndex = 0;
    records.clear();
    builtFromModel_ = true;
    // Per record id, the place of its node in nodes.
    std::unordered_map<int, size_t> placeOf;
    placeOf.reserve(order.size());
    std::vector<int> childrenGiven(order.size(), 0);  // per place
    nodes.reserve(order.size());
    byId_.reserve(order.size());
    for (int id : order) {
        const MapRecord* r = model.find(id);
        if (r == nullptr) continue;
        if (r->isRoot()) {
            if (rootNode) continue;
            std::string note = r->note, link = r->link;
            // A map shown straight as a Star Tree takes its root's note and link from the opening.
            if (storedIds && editor) {
                note = editor->pendingNode.note;
                link = editor->pendingNode.link;
            }
            plotNode(r->title, r->x, r->y, 0, -1, r->color, 0, note, link);
            rootNode->hierarchyId.assign(1, '1');  // (not = "1": GCC 12 warns falsely there)
            placeOf.emplace(0, nodes.size() - 1);
            ++recordIndex;
            continue;
        }
        const auto parent = placeOf.find(r->parentId);
        if (rootNode == nullptr || parent == placeOf.end()) continue;
        const StarTreeNode* p = nodes[parent->second].get();
        const int nodeId = storedIds ? r->id : recordIndex;
        const int level = storedIds ? r->level : p->level + 1;
        plotNode(r->title, r->x, r->y, nodeId, p->nodeId, r->color, level, r->note, r->link);
        ++recordIndex;
        // A hierarchy text's record ID, as the view from the editor always had it.
        if (!storedIds) {
            const int place = ++childrenGiven[parent->second];
            nodes.back()->hierarchyId = p->hierarchyId + '.' + std::to_string(place);
        }
        placeOf.emplace(r->id, nodes.size() - 1);
    }
    if (storedIds && editor) {
        editor->pendingNode.title.clear();
        editor->pendingNode.link.clear();
        editor->pendingNode.note.clear();
    }
    app->session.plotTarget = 0;
    adjustPositioningAfterPlottingNodes();
}

void StarTree::plotNodes() {
    AppManager* app = AppManager::sharedAppManager();
    const int mapId = app->session.currentMapId;
    if (app->session.treeShown) {
        // Opened straight as a Star Tree: the map is read here, once.
        MapModel model;
        // The map as the store gives it to every view: parents before children, rows without a
        // path from the root hung from it; ids in row order.
        std::vector<int> order;
        model.load(*DatabaseManager::sharedDatabaseManager(), mapId, &order);
        plotNodesFromModel(model, order, true);
        return;
    }
    if (editor == nullptr) return;
    // The editor's model, read again first when it was closed or holds another map (an import
    // just replaced it), as the editor's next edit would.
    MapDocument& doc = editor->document();
    if (!doc.isOpen() || doc.model().mapId() != mapId) doc.open(mapId);
    const MapModel& model = doc.model();
    plotNodesFromModel(model, model.subtreeOf(0), false);  // coloured by the start-up's theme pass
}
