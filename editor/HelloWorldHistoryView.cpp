#include <unordered_set>
#include <vector>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Log.h"
#include "map/LinkedIds.h"
#include "map/MapDocument.h"

// --- an undo or redo shown node by node ---

namespace {
using Change = EditorMapObserver::Change;
}  // namespace

void HelloWorld::showHistoryChanges(const std::vector<Change>& changes) {
    if (changes.empty()) return;
    collectedNodes.clear();
    showingHistory_ = true;
    quietLinkEdits_ = true;

    std::vector<SprtNode*> added;
    std::unordered_set<int> renumbered;  // parents whose children came back
    for (size_t i = 0; i < changes.size(); ++i) {
        const Change& c = changes[i];
        if (c.kind == Change::Kind::Removed) {
            // A run of removals (a branch, children first) leaves the canvas in one sweep.
            size_t end = i;
            while (end < changes.size() && changes[end].kind == Change::Kind::Removed) ++end;
            showRemovedNodes(std::vector<Change>(changes.begin() + static_cast<std::ptrdiff_t>(i),
                                                 changes.begin() + static_cast<std::ptrdiff_t>(end)));
            i = end - 1;
        } else if (c.kind == Change::Kind::Added) {
            showAddedNode(c.record);
            if (SprtNode* n = findNodeWithID(c.record.id)) {
                added.push_back(n);
                renumbered.insert(c.record.parentId);
            }
        } else {
            showChangedNode(c.record);
        }
    }
    // Links of nodes that came back, once every node they may point at is there.
    for (SprtNode* n : added) {
        if (!n->isAlive) continue;
        const std::string ids = n->linkedIdsString;
        n->feedInitialLinkedNodesArray(ids);
    }
    // Siblings are numbered as the model orders them.
    const MapModel& model = document().model();
    for (int parentId : renumbered) {
        SprtNode* parent = findNodeWithID(parentId);
        const std::vector<int>& children = model.childrenOf(parentId);
        for (size_t k = 0; k < children.size(); ++k) {
            if (SprtNode* child = findNodeWithID(children[k]))
                child->hierarchyNumber = static_cast<int>(k) + 1;
        }
        if (parent && parent->childSerial < static_cast<int>(children.size()))
            parent->childSerial = static_cast<int>(children.size());
    }
    for (const auto& n : allNodes) {
        if (!n->linkedNodes.empty()) n->moveRemoveLinkBtns();
    }
    quietLinkEdits_ = false;
    showingHistory_ = false;
    drawLines();
}

void HelloWorld::showRemovedNodes(const std::vector<Change>& removed) {
    collectedNodes.clear();
    for (const Change& c : removed) {
        SprtNode* n = findNodeWithID(c.record.id);
        if (!n) continue;
        // A node that goes takes its popup with it.
        if (tappedNode == n) showHideTappedOptions(false, n);
        if (selectedNode == n) selectedNode = nullptr;
        n->setVisibility(false);
        collectedNodes.push_back(n);
    }
    for (SprtNode* n : collectedNodes) n->deleteAllLinks();
    deleteAllLinkedIdsForSubtree(collectedNodes);
    deleteArrayNodes();
}

void HelloWorld::showAddedNode(const MapRecord& r) {
    SprtNode* parent = findNodeWithID(r.parentId);
    if (!parent || r.isRoot() || findNodeWithID(r.id)) {
        eng::Log::info("editor: node %d not shown again, its parent is not on the canvas", r.id);
        return;
    }
    plotNode(r.x, r.y, false, r.id, r.level, parent, false, false, r.title, r.note, r.link, r.color, r.icon,
             linked_ids::format(r.linkedIds), r.hasPicture);
    SprtNode* n = findNodeWithID(r.id);
    if (!n) return;
    // Under a folded or hidden parent it stays hidden, as its siblings are.
    if (parent->isCollapsed || !parent->isShown || parent->isCut) n->setVisibility(false);
    if (r.collapsed) n->isCollapsed = true;
}

void HelloWorld::showChangedNode(const MapRecord& r) {
    SprtNode* n = findNodeWithID(r.id);
    if (!n) return;
    bool fields = false;
    if (n->title != r.title) {
        n->updateTitle(r.title);
        fields = true;
    }
    if (n->note != r.note || n->link != r.link) {
        n->updateNote(r.note);
        n->updateLink(r.link);
        n->setVisibilityOfAttributes();
        fields = true;
    }
    if (!n->isRoot && n->colorId != r.color) {
        n->changeNodeColor(r.color);
        fields = true;
    }
    if (n->iconId != r.icon) {
        n->iconSelected(r.icon);
        fields = true;
    }
    if (!n->isRoot && (n->storedX != r.x || n->storedY != r.y)) {
        canvasNodeChanged(n);
        n->storedX = r.x;
        n->storedY = r.y;
        // A node that came back in the same step may still be growing in: it takes its new
        // place at full size.
        n->stopAllActions();
        n->setScale(1.0f);
        setNodePos_RespToRoot(n, false);
        chkIfNodeInside(n);
        fields = true;
    }
    if (n->linkedIds() != r.linkedIds) {
        n->deleteAllLinks();
        for (int id : r.linkedIds) {
            if (SprtNode* other = findNodeWithID(id); other && other != n) n->addLinkingNode(other);
        }
        n->linkedIdsString = linked_ids::format(n->linkedIds());
        fields = true;
    }
    if (n->isCollapsed != r.collapsed) {
        if (r.collapsed) {
            n->collapseNodes(nullptr);
        } else {
            n->expandNodes(nullptr);
        }
        fields = true;
    }
    // A notice that changed none of the fields above is about the picture's bytes.
    if (r.hasPicture != n->hasPicture() || (!fields && r.hasPicture)) n->showStoredPicture(r.hasPicture);
}
