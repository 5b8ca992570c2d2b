#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "hierarchy/HierarchyText.h"
#include "shell/AppManager.h"

namespace {
namespace ht = hierarchy_text;

// The children of every node id, in node-list order, the root left out: one flat list grouped by
// parent id, and for each parent id with children its range in that list, sorted by id.
class ChildIndex {
public:
    struct Range {
        int parentId;
        size_t begin, end;
        bool onPath = false;  // the walk is inside this parent's subtree
    };

    ChildIndex(const std::vector<eng::RefPtr<SprtNode>>& nodes, const SprtNode* root) {
        std::vector<SprtNode*> list;
        list.reserve(nodes.size());
        for (const auto& n : nodes) {
            if (n.get() != root && !n->isRoot) list.push_back(n.get());
        }
        std::stable_sort(list.begin(), list.end(),
                         [](const SprtNode* a, const SprtNode* b) { return a->parentId < b->parentId; });
        for (size_t i = 0; i < list.size(); ++i) {
            if (ranges_.empty() || ranges_.back().parentId != list[i]->parentId) {
                ranges_.push_back({list[i]->parentId, i, i});
            }
            ranges_.back().end = i + 1;
        }
        children_ = std::move(list);
    }

    // The range of parentId's children; null when it has none.
    Range* find(int parentId) {
        const auto it = std::lower_bound(ranges_.begin(), ranges_.end(), parentId,
                                         [](const Range& r, int id) { return r.parentId < id; });
        return it != ranges_.end() && it->parentId == parentId ? &*it : nullptr;
    }

    SprtNode* child(size_t i) const { return children_[i]; }

private:
    std::vector<SprtNode*> children_;
    std::vector<Range> ranges_;
};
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
    ChildIndex index(allNodes, rootNode);
    struct Level {
        ChildIndex::Range* range;
        size_t next;  // index of the next child to write
    };
    std::vector<Level> path;
    const auto enter = [&](int id) {
        ChildIndex::Range* range = index.find(id);
        if (!range || range->onPath) return;
        range->onPath = true;
        path.push_back({range, range->begin});
    };
    enter(parentNodeId);
    while (!path.empty()) {
        Level& level = path.back();
        if (level.next == level.range->end) {
            level.range->onPath = false;
            path.pop_back();
            continue;
        }
        const size_t number = level.next - level.range->begin + 1;
        SprtNode* node = index.child(level.next++);
        node->hierarchyNumber = static_cast<int>(number);
        feedHierarchyData(node);
        enter(node->nodeId);
    }
}

void HelloWorld::feedHierarchyData(SprtNode* node) {
    if (!node) return;
    const bool notesHidden = AppManager::sharedAppManager()->session.treeShown;
    ht::appendRecord(hierarchyText, node->hierarchyId(), node->title,
                     notesHidden ? std::string_view() : node->note, node->link, node->colorId, node->storedX,
                     node->storedY, hierarchyTerminator);
}

std::string HelloWorld::replaceStrWith(std::string text, const std::string& search,
                                       const std::string& replacement) {
    return ht::replaceStrWith(std::move(text), search, replacement);
}
