#include <algorithm>
#include <unordered_set>
#include <vector>

#include "editor/HelloWorld.h"
#include "editor/SegmentClip.h"
#include "editor/SprtNode.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/EventDispatcher.h"
#include "shell/AppManager.h"
#include "store/DatabaseManager.h"
#include "store/DatabaseTransaction.h"
#include "theme/ThemeTable.h"

// --- cross-links ---

void HelloWorld::feedInitialLinkedNodesArray() {
    // Texts rewritten while resolving reach the store as one edit.
    DatabaseTransaction transaction(*DatabaseManager::sharedDatabaseManager());
    // A copy: resolving never adds or removes nodes, but the list is the editor's.
    const std::vector<eng::RefPtr<SprtNode>> nodes = allNodes;
    repairingLinks_ = true;
    for (const auto& n : nodes) {
        const std::string ids = n->linkedIdsString;
        n->feedInitialLinkedNodesArray(ids);
    }
    repairingLinks_ = false;
    commitBulkEdit(transaction);
}

SprtNode* HelloWorld::findNodeWithID(int id) {
    SprtNode* n = getNodeWithID(id);
    return n && n->isAlive && n->nodeId == id ? n : nullptr;
}

void HelloWorld::drawAllLinkedNodesLinesForNode(SprtNode* node) {
    if (!node) return;
    for (SprtNode* other : node->linkedNodes) {
        if (other->isAlive) drawLinkedLines(node->getPosition(), other->getPosition());
    }
}

void HelloWorld::drawLinkedLines(eng::Vec2 from, eng::Vec2 to) {
    if (!linesDrawNode) return;
    const float radius = AppManager::sharedAppManager()->metrics.fontScaleX * kLinkLineRadiusFactor;
    if (cullLinesToWindow) {
        // Only the part of a stroke over the window (and its round ends' margin) can be seen.
        const float margin = radius + 1;
        const eng::Rect w = visibleCanvasRect();
        if (!clipSegmentToBox(from, to, w.getMinX() - margin, w.getMinY() - margin, w.getMaxX() + margin,
                              w.getMaxY() + margin))
            return;
    }
    static constexpr eng::Color4B kColor{kLinkLineGray, kLinkLineGray, kLinkLineGray, kLinkLineAlpha};
    static constexpr eng::Color4B kNightColor{kLinkLineNightGray, kLinkLineNightGray, kLinkLineNightGray,
                                              kLinkLineNightAlpha};
    const bool black = currentTheme == theme_table::kNightMode;
    linesDrawNode->drawSegment(from, to, radius, eng::Color4F(black ? kNightColor : kColor));
}

void HelloWorld::deleteAllLinkedIdsForNode_(SprtNode* node) {
    const std::vector<eng::RefPtr<SprtNode>> nodes = allNodes;
    for (const auto& n : nodes) {
        if (n.get() != node) n->removeLinkingNode(node);
    }
}

void HelloWorld::deleteAllLinkedIdsForSubtree(const std::vector<SprtNode*>& subtree) {
    const std::unordered_set<const SprtNode*> going(subtree.begin(), subtree.end());
    // One pass over the map: each surviving node drops every link into the subtree.
    const std::vector<eng::RefPtr<SprtNode>> nodes = allNodes;
    for (const auto& n : nodes) {
        if (going.count(n.get()) || n->linkedNodes.empty()) continue;
        std::vector<SprtNode*> gone;
        for (SprtNode* other : n->linkedNodes) {
            if (going.count(other)) gone.push_back(other);
        }
        for (SprtNode* other : gone) n->removeLinkingNode(other);
    }
}

bool HelloWorld::isLinkModifierHeld() {
    const eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    return dispatcher && dispatcher->isShiftHeld();
}

void HelloWorld::linkNodesOnDrop(SprtNode* dragged, SprtNode* target) {
    // The drag is undone first, so the link's markers are placed from where the node stays.
    nodeDropOn_WrongNode();
    if (!dragged || !target || dragged == target || !dragged->isAlive || !target->isAlive) return;
    if (dragged->addLinkingNode(target)) drawLines();
}
