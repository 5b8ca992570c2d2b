#include <algorithm>

#include "app/AppManager.h"
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "store/DatabaseManager.h"

// --- deleting, collapsing and expanding subtrees ---

void HelloWorld::collapse_expand_node(SprtNode* node, bool expand) {
    collapse_expand_child_node(node->nodeId, expand);
    drawLines();
}

void HelloWorld::collapse_expand_child_node(int parentId, bool expand) {
    for (size_t i = 0; i < allNodes.size(); ++i) {
        SprtNode* n = allNodes[i].get();
        if (n->isRoot || n->parentId != parentId || n->isShown == expand) continue;
        n->setVisibility(expand);
        if (!expand || !n->isCollapsed) collapse_expand_child_node(n->nodeId, expand);
    }
}

void HelloWorld::collectSubtree(SprtNode* node, std::vector<SprtNode*>& out) const {
    out.push_back(node);
    for (const auto& n : allNodes) {
        if (n.get() != node && n->parent == node) collectSubtree(n.get(), out);
    }
}

void HelloWorld::deleteNode(SprtNode* node) {
    if (!node) return;
    const bool wasRoot = node->isRoot;
    const int mapId = AppManager::sharedAppManager()->currentMapId;
    node->setVisibility(false);
    collectedNodes.clear();
    collectSubtree(node, collectedNodes);
    for (SprtNode* n : collectedNodes) {
        n->isAlive = false;
        n->isShown = false;
        DatabaseManager::sharedAppManager()->deleteNodeDB(n->nodeId, mapId);
        if (n->parent && n->parent != n) --n->parent->childCount;
        if (tappedNode == n) tappedNode = nullptr;
        if (pictureTargetNode == n) pictureTargetNode = nullptr;
        n->removeMe();
        // The sprite stays on the canvas layer (other nodes may still point at it).
        auto it = std::find_if(allNodes.begin(), allNodes.end(), [n](const auto& p) { return p.get() == n; });
        if (it != allNodes.end()) allNodes.erase(it);
    }
    collectedNodes.clear();
    drawLines();
    if (wasRoot) deleteWholeMap();
}
