#include <cmath>

#include "engine/DrawNode.h"
#include "shell/AppManager.h"
#include "startree/StarTree.h"
#include "startree/StarTreeColors.h"
#include "startree/StarTreeNode.h"

namespace geo = star_geometry;
namespace sc = star_colors;

// --- fisheye pass ---

// One walk of the list in order: each node is placed from its parent's position of this pass,
// which the list order puts before it.
void StarTree::moveNodes() {
    if (rootNode == nullptr) return;
    const eng::Vec2 centre(screenWidth / 2, screenHeight / 2);
    if (!autoMoving) {
        const eng::Vec2 step = geo::dragStep(touchPrev, touchNow, touchStart, rootAtTouchStart, scaleX);
        const eng::Vec2 at = rootNode->getPosition() + step;
        rootNode->targetX = at.x;
        rootNode->targetY = at.y;
        rootNode->move();
    }
    for (const auto& ref : nodes) {
        StarTreeNode* node = ref.get();
        if (node == rootNode || node->parent == nullptr) continue;
        const eng::Vec2 p = node->parent->getPosition();
        const float rho = geo::fisheyeRho(node->distanceRatio, scaleX);
        const float length = geo::fisheyeLength(rho, p.distance(centre), scaleX);
        node->targetX = p.x + std::cos(node->angle) * length;
        node->targetY = p.y + std::sin(node->angle) * length;
        node->move();
        node->applyScale(geo::fisheyeScale(length, rho));
    }
    float rootScale = 1;
    if (geo::rootScale(rootNode->getPosition().distance(centre), scaleX, rootScale))
        rootNode->applyScale(rootScale);
    drawLines();
    touchPrev = touchNow;
    if (!searchResults.empty()) chkIfSearchedNodeIsOut();
}

// --- lines ---

void StarTree::drawLines() {
    if (linesDrawNode == nullptr) return;
    linesDrawNode->clear();
    for (const auto& ref : nodes) {
        StarTreeNode* node = ref.get();
        if (node != rootNode && node->isVisible()) drawLineForNode(node);
    }
}

void StarTree::drawLineForNode(StarTreeNode* node) {
    if (node == nullptr || node->parent == nullptr || linesDrawNode == nullptr) return;
    const int c =
        sc::lineColorIdForLine(theme, node->parent->highlighted, node->onSearchPath, node->lineColorId);
    linesDrawNode->drawSegment(node->parent->getPosition(), node->getPosition(),
                               AppManager::sharedAppManager()->metrics.layoutScaleY, getColorWithID(c));
}
