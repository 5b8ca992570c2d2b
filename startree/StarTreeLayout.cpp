/*
 * Builds the tree from text: lines become records, records become nodes, and the nodes get
 * positions, parent links, directions and ratios before the first fisheye pass runs. Radial
 * placement walks the node list in order and reads each parent's position, radius and next child
 * direction, so a parent has to stand before its children in that list.
 */
#include <cmath>

#include "engine/DrawNode.h"
#include "hierarchy/HierarchyRecord.h"
#include "hierarchy/HierarchyText.h"
#include "shell/AppManager.h"
#include "startree/StarTree.h"
#include "startree/StarTreeNode.h"

namespace geo = star_geometry;
namespace ht = hierarchy_text;

// --- building ---

void StarTree::plotNodesFromCSVData(const std::string& text) {
    // Node ids are handed out from recordIndex, so it must restart at 0 for the first row to
    // qualify as the root. The records are emptied too, because the splitting step only appends to
    // them.
    recordIndex = 0;
    records.clear();
    removeAllNodes();
    getRecordFromCSVStr(text);
    adjustPositioningAfterPlottingNodes();
    changeTheme(theme);
}

void StarTree::getRecordFromCSVStr(const std::string& text) {
    for (std::string_view line : ht::splitStarTreeLines(text)) records.emplace_back(line);
    plotNodesFromCSVRecords();
}

void StarTree::plotNodesFromCSVRecords() {
    const int defaultColor = AppManager::sharedAppManager()->selectedColor;
    // The line at place 0 makes no node; records[1] becomes node 0.
    for (size_t i = 1; i < records.size(); ++i) {
        const HierarchyRecord r = parseRecord(records[i]);
        const int nodeId = recordIndex;
        int parentId = getParentIDWithHirarchyStr(std::string(parentIdOf(r.id)));
        int level = 0;
        if (nodeId == 0) {
            parentId = -1;
        } else {
            const StarTreeNode* parent = getParentWithID(parentId);
            // A parent that isn't found counts as level 0, so its child gets level 1, just like a
            // child of the root.
            level = (parent ? parent->level : 0) + 1;
        }
        plotNode(r.title, r.posX, r.posY, nodeId, parentId, r.color.value_or(defaultColor), level, r.note,
                 r.link);
        recordIndex += 1;
        // plotNode has just appended this node, so nothing else may be added to the list in
        // between.
        StarTreeNode* made = nodes.back().get();
        made->hierarchyId = r.id;
        byHierarchyId_.emplace(made->hierarchyId, made);
    }
}

void StarTree::plotNode(const std::string& title, float x, float y, int nodeId, int parentId, int colorId,
                        int level, const std::string& note, const std::string& link) {
    AppManager* app = AppManager::sharedAppManager();
    auto node = StarTreeNode::create(textures(), title, nodeId, parentId, colorId, level, note, link);
    treeLayer->addChild(node, 0);
    node->radius = baseRadius;
    node->setPosition(x, y);
    // Only the first node with id 0 is the root; a stored row with that id is an ordinary node.
    if (nodeId == 0 && rootNode == nullptr) {
        // The root ignores its row's coordinates and starts at the screen centre, the point the
        // fisheye pass measures distances from.
        node->setPosition(screenWidth / 2, screenHeight / 2);
        node->parentId = -1;
        rootNode = node.get();
    }
    nodes.push_back(node);
    indexNode(node.get());
    if (app->session.treeShown && level == 1 && (app->session.mapType == 1 || app->session.mapType == 2))
        toCollapse.push_back(node.get());
}

// Radial placement (mode 1) puts every node around its parent; other modes keep the positions
// the nodes were given. Every mode then takes each node's direction and ratio from them.
void StarTree::adjustPositioningAfterPlottingNodes() {
    if (rootNode == nullptr) return;
    const int mode = AppManager::sharedAppManager()->session.viewKind;
    if (mode == kModeRadial) {
        for (const auto& ref : nodes) {
            StarTreeNode* node = ref.get();
            node->childCount = getNoOfChildrenForNodeID(node->nodeId);
            if (node == rootNode) {
                node->parent = nullptr;
                if (node->childCount > 0) node->calculateCurChildAngle();
                continue;
            }
            StarTreeNode* parent = parentFor(node);
            node->parent = parent;
            // The fan is in degrees, the node's angle in radians: 45 degrees with a radius of 100
            // puts the child about 70.7 points off on both axes.
            node->angle = parent->childAngle * geo::kPi / 180;
            node->setPosition(parent->getPosition() +
                              eng::Vec2(std::cos(node->angle), std::sin(node->angle)) * parent->radius);
            if (node->childCount > 0) node->calculateCurChildAngle();
            // Comes after the child has taken its direction, since the next sibling reads
            // childAngle afresh.
            parent->increaseCurChildAngle();
            if (parent != rootNode && parent->ringCount >= geo::kRingSize) {
                parent->resetCurAngle();
                // Affects only children placed later: at scaleX 1 a radius of 100 becomes 150, and
                // those children get a ratio of 150 if baseRadius is 100. The root's radius never
                // grows here.
                parent->radius += geo::kRingGrowth * scaleX;
            }
        }
    }
    for (const auto& ref : nodes) {
        StarTreeNode* node = ref.get();
        if (node == rootNode) continue;
        StarTreeNode* parent = parentFor(node);
        node->parent = parent;
        // Needs final positions, hence a second loop after the radial one.
        node->angle = geo::directionRadians(parent->getPosition(), node->getPosition());
        if (mode == kModeCounting) parent->childCount += 1;
        node->distanceRatio = geo::distanceRatio(parent->getPosition(), node->getPosition(), baseRadius);
        node->chkToPlotCollapseExpandBtns();
    }
    // With pass_ empty its size no longer matches the node count, which is what makes moveNodes
    // rebuild it and update every sprite; a relayout with the same number of nodes would otherwise
    // keep the old directions.
    pass_.clear();  // the fisheye pass takes the new directions and ratios
    moveNodes();
}
