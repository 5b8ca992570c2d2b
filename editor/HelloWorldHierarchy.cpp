#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "export/HierarchyWriter.h"
#include "hierarchy/HierarchyText.h"
#include "map/MapDocument.h"
#include "shell/AppManager.h"

namespace {
namespace ht = hierarchy_text;

// The number each written node takes among its siblings, by node id: a table while the ids are
// dense, a map beyond it.
class ChildNumbers {
public:
    explicit ChildNumbers(const MapModel& model)
        : dense_(
              std::min<size_t>(static_cast<size_t>(std::max(model.nextFreeId(), 0)), 4 * model.size() + 64),
              0) {}
    void set(int id, int number) {
        if (id >= 0 && static_cast<size_t>(id) < dense_.size())
            dense_[static_cast<size_t>(id)] = number;
        else
            sparse_[id] = number;
    }
    int get(int id) const {
        if (id >= 0 && static_cast<size_t>(id) < dense_.size()) return dense_[static_cast<size_t>(id)];
        const auto it = sparse_.find(id);
        return it == sparse_.end() ? 0 : it->second;
    }

private:
    std::vector<int> dense_;
    std::unordered_map<int, int> sparse_;
};

// The records come from the model; the root's colour and place are the root node's.
HierarchyWriter::Options writerOptions(const HelloWorld& editor, std::string_view terminator) {
    HierarchyWriter::Options options;
    options.terminator = terminator;
    options.notes = !AppManager::sharedAppManager()->session.treeShown;
    options.root = editor.rootExtras();
    return options;
}

// Every node written takes its dense hierarchy number, as the editor shows it afterwards: one pass
// over the node list, not a lookup per node.
void renumber(HelloWorld& editor, const ChildNumbers& numbers) {
    for (const auto& n : editor.allNodes) {
        if (n->isRoot) continue;
        if (const int number = numbers.get(n->nodeId); number > 0) n->hierarchyNumber = number;
    }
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
// in the model's order.
void HelloWorld::getChildsOfNode_(int parentNodeId) {
    const MapModel& model = openedDocument().model();
    SprtNode* parent = getNodeWithID(parentNodeId);
    const std::string parentId =
        parent && parent->nodeId == parentNodeId ? parent->hierarchyId() : model.hierarchyIdOf(parentNodeId);
    HierarchyWriter::Options options = writerOptions(*this, hierarchyTerminator);
    ChildNumbers numbers(model);
    options.numbered = [&numbers](int id, int number) { numbers.set(id, number); };
    HierarchyWriter::appendChildren(hierarchyText, model, parentNodeId, parentId, options);
    renumber(*this, numbers);
}

void HelloWorld::feedHierarchyData(SprtNode* node) {
    if (!node) return;
    const MapModel& model = openedDocument().model();
    const MapRecord* record = model.find(node->nodeId);
    if (!record) return;
    HierarchyWriter::appendRecord(hierarchyText, *record, node->hierarchyId(),
                                  writerOptions(*this, hierarchyTerminator));
}

std::string HelloWorld::replaceStrWith(std::string text, const std::string& search,
                                       const std::string& replacement) {
    return ht::replaceStrWith(std::move(text), search, replacement);
}
