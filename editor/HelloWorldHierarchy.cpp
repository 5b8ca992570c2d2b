#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/AppManager.h"
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "hierarchy/HierarchyText.h"

namespace {
namespace ht = hierarchy_text;

// The children of each node id in node-list order, the root left out.
using ChildIndex = std::unordered_map<int, std::vector<SprtNode*>>;

ChildIndex indexChildren(const std::vector<eng::RefPtr<SprtNode>>& nodes, const SprtNode* root) {
    ChildIndex children;
    for (const auto& n : nodes) {
        if (n.get() != root && !n->isRoot) children[n->parentId].push_back(n.get());
    }
    return children;
}
}  // namespace

// --- hierarchy text ---

void HelloWorld::feedHierachyNodesInArray(const std::string& terminator) {
    hierarchyTerminator = terminator;
    hierarchyText.assign(ht::kHeader);
    hierarchyText += terminator;
    if (rootNode) getChildsOfNode(rootNode);
}

void HelloWorld::getChildsOfNode(SprtNode* node) {
    if (!node) return;
    feedHierarchyData(node);
    getChildsOfNode_(node->nodeId);
}

// Depth first, pre-order: a node's record, then its children's subtrees one after another, siblings
// in node-list order. The walk keeps its own stack, so a long chain of nodes cannot exhaust the
// call stack, and it never enters a node id that is already on its path: with repeated ids that
// would otherwise go round for ever.
void HelloWorld::getChildsOfNode_(int parentNodeId) {
    const ChildIndex children = indexChildren(allNodes, rootNode);
    struct Level {
        const std::vector<SprtNode*>* nodes;  // null: no children
        size_t next;                          // also the number of the child last written
        int nodeId;
    };
    std::vector<Level> path;
    std::unordered_set<int> onPath;
    const auto enter = [&](int id) {
        const auto it = children.find(id);
        path.push_back({it == children.end() ? nullptr : &it->second, 0, id});
        onPath.insert(id);
    };
    enter(parentNodeId);
    while (!path.empty()) {
        Level& level = path.back();
        if (!level.nodes || level.next == level.nodes->size()) {
            onPath.erase(level.nodeId);
            path.pop_back();
            continue;
        }
        SprtNode* node = (*level.nodes)[level.next++];
        const SprtNode* parent = node->parent ? node->parent : rootNode;
        node->hierarchyId = (parent ? parent->hierarchyId : std::string()) + "." + std::to_string(level.next);
        feedHierarchyData(node);
        if (!onPath.contains(node->nodeId)) enter(node->nodeId);
    }
}

void HelloWorld::feedHierarchyData(SprtNode* node) {
    if (!node) return;
    const bool notesHidden = AppManager::sharedAppManager()->treeShown;
    ht::appendRecord(hierarchyText, node->hierarchyId, ht::encodeField(node->title),
                     notesHidden ? std::string() : ht::encodeField(node->note), ht::encodeField(node->link),
                     node->colorId, node->storedX, node->storedY, hierarchyTerminator);
}

std::string HelloWorld::replaceStrWith(std::string text, const std::string& search,
                                       const std::string& replacement) {
    return ht::replaceStrWith(std::move(text), search, replacement);
}
