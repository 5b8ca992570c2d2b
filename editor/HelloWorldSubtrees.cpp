#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/SettingsStore.h"
#include "map/DeleteSubtreeCommand.h"
#include "shell/AppManager.h"
#include "theme/ThemeTable.h"
#include "ui/HUD.h"

namespace {
namespace keys = settings_keys;

// The children of every node id, each list in allNodes order (the root is nobody's child).
using ChildIndex = std::unordered_map<int, std::vector<SprtNode*>>;

ChildIndex indexChildren(const std::vector<eng::RefPtr<SprtNode>>& nodes) {
    ChildIndex index;
    for (const auto& n : nodes) {
        if (!n->isRoot) index[n->parentId].push_back(n.get());
    }
    return index;
}
}  // namespace

// --- deleting, collapsing and expanding subtrees ---

void HelloWorld::collapse_expand_node(SprtNode* node, bool expand) {
    storeNodeCollapsed(node, !expand);
    collapse_expand_child_node(node->nodeId, expand);
    drawLines();
}

void HelloWorld::collapse_expand_child_node(int parentId, bool expand) {
    const ChildIndex index = indexChildren(allNodes);
    // A node whose state already matches is not entered again, so damaged parent ids that
    // form a loop end too.
    std::function<void(int)> apply = [&](int id) {
        auto it = index.find(id);
        if (it == index.end()) return;
        for (SprtNode* n : it->second) {
            if (n->isShown == expand) continue;
            if (expand && n->isCut) continue;  // a cut subtree stays hidden until it is pasted
            n->setVisibility(expand);
            if (!expand || !n->isCollapsed) apply(n->nodeId);
        }
    };
    apply(parentId);
}

void HelloWorld::checkIfNodeCollapsed(SprtNode* node) {
    // Bounded by the number of nodes, in case damaged parent links form a loop.
    for (size_t steps = 0; node && steps <= allNodes.size(); ++steps) {
        if (node->isCollapsed) node->expandNodes(nullptr);
        if (node->isRoot || node->parent == node) break;
        node = node->parent;
    }
}

void HelloWorld::collectSubtree(SprtNode* node, std::vector<SprtNode*>& out) const {
    // Depth first, each node's children in allNodes order: every node comes after its parent.
    const ChildIndex index = indexChildren(allNodes);
    std::unordered_set<const SprtNode*> seen{node};
    std::vector<SprtNode*> stack{node};
    while (!stack.empty()) {
        SprtNode* n = stack.back();
        stack.pop_back();
        out.push_back(n);
        auto it = index.find(n->nodeId);
        if (it == index.end()) continue;
        for (auto c = it->second.rbegin(); c != it->second.rend(); ++c) {
            if (seen.insert(*c).second) stack.push_back(*c);
        }
    }
}

void HelloWorld::deleteNode(SprtNode* node) {
    if (!node || !node->isAlive) return;
    if (node->isRoot) {
        // The whole map goes through the store's map delete (nodes first, then the map row);
        // leaving the editor takes the canvas with it.
        resetMapSettings(AppManager::sharedAppManager()->session.currentMapId);
        deleteWholeMap();
        return;
    }
    // The model deletes the rows and the links into the subtree; the sprites follow.
    if (!performEdit(std::make_unique<DeleteSubtreeCommand>(node->nodeId))) return;
    node->setVisibility(false);
    startFeedingNodeAndChildrenInArray(node, true);
    quietLinkEdits_ = true;
    for (SprtNode* n : collectedNodes) n->deleteAllLinks();
    deleteAllLinkedIdsForSubtree(collectedNodes);
    quietLinkEdits_ = false;
    deleteArrayNodes();
    drawLines();
}

void HelloWorld::deleteArrayNodes() {
    const std::unordered_set<const SprtNode*> clipboard(moveList.begin(), moveList.end());
    bool clipboardHit = false;
    for (SprtNode* n : collectedNodes) {
        if (!n->isAlive) continue;  // already deleted, no longer in allNodes
        n->isAlive = false;
        n->isShown = false;
        if (n->parent && n->parent != n) --n->parent->childCount;
        if (tappedNode == n) tappedNode = nullptr;
        if (pictureTargetNode == n) pictureTargetNode = nullptr;
        if (wobblingNode == n) wobblingNode = nullptr;
        if (dropTargetNode == n) dropTargetNode = nullptr;
        if (foundNode == n) foundNode = nullptr;
        if (clipboardNode == n || clipboard.count(n)) clipboardHit = true;
        // The sprite stays on the canvas layer (other nodes may still point at it).
        n->removeMe();
        canvasNodeChanged(n);
    }
    std::erase_if(allNodes, [](const eng::RefPtr<SprtNode>& n) { return !n->isAlive; });
    collectedNodes.clear();
    if (clipboardHit) clearClipboard();
    if (hud) hud->dropStaleSearchRows();
}

void HelloWorld::resetMapSettings(int mapId) {
    eng::SettingsStore* settings = eng::SettingsStore::getInstance();
    settings->setIntegerForKey(AppManager::keyWithId(keys::kCurrentTheme, mapId), theme_table::kDefaultTheme);
    settings->setIntegerForKey(AppManager::keyWithId(keys::kCreatedMapNodes, mapId), 0);
    settings->setIntegerForKey(AppManager::keyWithId(keys::kImportedNodes, mapId), 0);
    settings->flush();
}
