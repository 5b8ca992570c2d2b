#include <algorithm>
#include <cmath>

#include "engine/DrawNode.h"
#include "shell/AppManager.h"
#include "startree/StarTree.h"
#include "startree/StarTreeColors.h"
#include "startree/StarTreeNode.h"

namespace geo = star_geometry;
namespace sc = star_colors;

namespace {
constexpr float kNearMargin = 8;  // points around the window whose nodes count as near it
constexpr size_t kAhead = 4;      // sprites fetched this many places ahead of their use
}  // namespace

// --- fisheye pass ---

// Each node's parent place, direction and rho, taken from the layout; the positions start as the
// sprites have them.
void StarTree::buildPass() {
    pass_.assign(nodes.size(), PassNode{});
    for (size_t i = 0; i < nodes.size(); ++i) nodes[i]->passIndex = static_cast<int>(i);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const StarTreeNode* node = nodes[i].get();
        PassNode& p = pass_[i];
        p.parent = node->parent && node != rootNode ? node->parent->passIndex : -1;
        p.cosAngle = std::cos(node->angle);
        p.sinAngle = std::sin(node->angle);
        p.rho = geo::fisheyeRho(node->distanceRatio, scaleX);
        p.x = node->getPositionX();
        p.y = node->getPositionY();
        p.scale = node->getScale();
    }
    nodeSize_ = rootNode ? rootNode->getContentSize() : eng::Size();
    nearNodes_.clear();
    drawListStale_ = drawRankStale_ = true;
}

// One walk of the list in order: each node is placed from its parent's position of this pass,
// which the list order puts before it. In a big tree only the sprites near the window follow
// (and those that just left it, once); the others are brought up to date when they come near.
void StarTree::moveNodes() {
    if (rootNode == nullptr) return;
    const bool fresh = pass_.size() != nodes.size();
    if (fresh) buildPass();
    const eng::Vec2 centre(screenWidth / 2, screenHeight / 2);
    if (!autoMoving) {
        const eng::Vec2 step = geo::dragStep(touchPrev, touchNow, touchStart, rootAtTouchStart, scaleX);
        const eng::Vec2 at = rootNode->getPosition() + step;
        rootNode->targetX = at.x;
        rootNode->targetY = at.y;
        rootNode->move();
    }
    const auto rootAt = static_cast<size_t>(rootNode->passIndex);
    pass_[rootAt].x = rootNode->getPositionX();
    pass_[rootAt].y = rootNode->getPositionY();
    float rootScale = 1;
    if (geo::rootScale(rootNode->getPosition().distance(centre), scaleX, rootScale)) {
        rootNode->applyScale(rootScale);
        pass_[rootAt].scale = rootScale;
    }
    // A big tree's walk also tells the nodes and lines near the window, which a fresh pass or a
    // small tree leaves to syncNearSprites and drawLines.
    const bool sorting = !fresh && nearOnly() && linesDrawNode != nullptr;
    const eng::Rect r = nearRect();
    const float width = lineWidth();
    if (sorting) {
        nearNodes_.clear();
        touched_.clear();
        lined_.clear();
    }
    for (size_t i = 0; i < pass_.size(); ++i) {
        PassNode& n = pass_[i];
        if (n.parent >= 0 && i != rootAt) {
            const PassNode& p = pass_[static_cast<size_t>(n.parent)];
            const float length = geo::fisheyeLength(n.rho, eng::Vec2(p.x, p.y).distance(centre), scaleX);
            n.x = p.x + n.cosAngle * length;
            n.y = p.y + n.sinAngle * length;
            n.scale = geo::fisheyeScale(length, n.rho);
        }
        if (!sorting) continue;
        const bool near = isNear(n, r);
        if (near || n.near) touched_.push_back(i);
        n.near = near;
        if (near) nearNodes_.push_back(i);
        if (n.parent >= 0 && reaches(n, pass_[static_cast<size_t>(n.parent)], r, width)) lined_.push_back(i);
    }
    if (sorting) {
        syncTouched(false);
        linesDrawNode->clear();
        drawLined(width);
    } else {
        syncNearSprites(fresh || !nearOnly());
        drawLines();
    }
    touchPrev = touchNow;
    if (!searchResults.empty()) chkIfSearchedNodeIsOut();
}

eng::Rect StarTree::nearRect() const {
    float x0 = -kNearMargin, y0 = -kNearMargin, x1 = screenWidth + kNearMargin,
          y1 = screenHeight + kNearMargin;
    if (shownRect_.size.width > 0 && shownRect_.size.height > 0) {
        x0 = std::min(x0, shownRect_.getMinX() - kNearMargin);
        y0 = std::min(y0, shownRect_.getMinY() - kNearMargin);
        x1 = std::max(x1, shownRect_.getMaxX() + kNearMargin);
        y1 = std::max(y1, shownRect_.getMaxY() + kNearMargin);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The node with everything it draws (within its size around its centre, as the node's own
// culling counts it) reaches into r.
bool StarTree::isNear(const PassNode& p, const eng::Rect& r) const {
    const float w = nodeSize_.width * p.scale, h = nodeSize_.height * p.scale;
    return p.x + w >= r.getMinX() && p.x - w <= r.getMaxX() && p.y + h >= r.getMinY() &&
           p.y - h <= r.getMaxY();
}

void StarTree::syncSprite(size_t i) {
    StarTreeNode* node = nodes[i].get();
    if (node == rootNode) return;  // the pass moves and scales the root itself
    const PassNode& p = pass_[i];
    if (p.parent < 0) return;
    node->targetX = p.x;
    node->targetY = p.y;
    node->move();
    node->applyScale(p.scale);
}

void StarTree::syncNearSprites(bool all) {
    nearNodes_.clear();
    const eng::Rect r = nearRect();
    // The places first, then the sprites.
    touched_.clear();
    for (size_t i = 0; i < pass_.size(); ++i) {
        PassNode& p = pass_[i];
        const bool near = isNear(p, r);
        if (all || near || p.near) touched_.push_back(i);
        p.near = near;
        if (near) nearNodes_.push_back(i);
    }
    syncTouched(all);
}

// Each sprite is fetched a few places ahead of its use: they lie apart in memory.
void StarTree::syncTouched(bool all) {
    drawListStale_ = true;
    for (size_t k = 0; k < touched_.size(); ++k) {
        if (k + kAhead < touched_.size()) StarTreeNode::prefetch(nodes[touched_[k + kAhead]].get());
        syncSprite(touched_[k]);
    }
    // Search hits are followed wherever they are: the arrows point at them.
    if (!all) {
        for (StarTreeNode* n : searchResults) syncSprite(static_cast<size_t>(n->passIndex));
    }
}

const std::vector<eng::Node*>* StarTree::drawList(const eng::Rect& viewRect) {
    if (!nearOnly() || pass_.size() != nodes.size() || treeLayer == nullptr) return nullptr;
    const eng::Rect near = nearRect();
    if (viewRect.getMinX() < near.getMinX() || viewRect.getMinY() < near.getMinY() ||
        viewRect.getMaxX() > near.getMaxX() || viewRect.getMaxY() > near.getMaxY()) {
        // The window grew: the nodes and lines it now shows are brought up to date.
        shownRect_ = viewRect;
        syncNearSprites(false);
        drawLines();
    }
    if (drawRankStale_) {
        // The canvas's children in drawing order, as places in the list.
        byRank_.clear();
        byRank_.reserve(pass_.size());
        for (eng::Node* child : treeLayer->getChildren()) {
            if (auto* n = dynamic_cast<StarTreeNode*>(child);
                n && n->passIndex >= 0 && static_cast<size_t>(n->passIndex) < pass_.size() &&
                nodes[static_cast<size_t>(n->passIndex)].get() == n)
                byRank_.push_back(static_cast<size_t>(n->passIndex));
        }
        drawRankStale_ = false;
        drawListStale_ = true;
    }
    if (drawListStale_) {
        drawList_.clear();
        drawList_.reserve(nearNodes_.size() + 1);
        if (linesDrawNode) drawList_.push_back(linesDrawNode);
        for (size_t i : byRank_) {
            if (pass_[i].near) drawList_.push_back(nodes[i].get());
        }
        drawListStale_ = false;
    }
    return &drawList_;
}

// --- lines ---

void StarTree::drawLines() {
    if (linesDrawNode == nullptr) return;
    linesDrawNode->clear();
    if (!nearOnly() || pass_.size() != nodes.size()) {
        for (const auto& ref : nodes) {
            StarTreeNode* node = ref.get();
            if (node != rootNode && node->isVisible()) drawLineForNode(node);
        }
        return;
    }
    // A big tree: only the lines that reach into the window, from the pass's positions.
    const float width = lineWidth();
    const eng::Rect r = nearRect();
    lined_.clear();
    for (size_t i = 0; i < pass_.size(); ++i) {
        const PassNode& n = pass_[i];
        if (n.parent >= 0 && reaches(n, pass_[static_cast<size_t>(n.parent)], r, width)) lined_.push_back(i);
    }
    drawLined(width);
}

float StarTree::lineWidth() const {
    return AppManager::sharedAppManager()->metrics.layoutScaleY;
}

// The line from the parent's place p to the node's n, as wide as width, reaches into r.
bool StarTree::reaches(const PassNode& n, const PassNode& p, const eng::Rect& r, float width) {
    return !(std::max(n.x, p.x) + width < r.getMinX() || std::min(n.x, p.x) - width > r.getMaxX() ||
             std::max(n.y, p.y) + width < r.getMinY() || std::min(n.y, p.y) - width > r.getMaxY());
}

// The lines of the places in lined_, each node and its parent fetched a few places ahead.
void StarTree::drawLined(float width) {
    for (size_t k = 0; k < lined_.size(); ++k) {
        if (k + kAhead < lined_.size()) {
            const size_t ahead = lined_[k + kAhead];
            StarTreeNode::prefetch(nodes[ahead].get());
            StarTreeNode::prefetch(nodes[static_cast<size_t>(pass_[ahead].parent)].get());
        }
        lineFor(lined_[k], width);
    }
}

void StarTree::lineFor(size_t i, float width) {
    StarTreeNode* node = nodes[i].get();
    if (node == rootNode || !node->isVisible() || node->parent == nullptr) return;
    const PassNode& n = pass_[i];
    const PassNode& p = pass_[static_cast<size_t>(n.parent)];
    const int c =
        sc::lineColorIdForLine(theme, node->parent->highlighted, node->onSearchPath, node->lineColorId);
    linesDrawNode->drawSegment(eng::Vec2(p.x, p.y), eng::Vec2(n.x, n.y), width, getColorWithID(c));
}

void StarTree::drawLineForNode(StarTreeNode* node) {
    if (node == nullptr || node->parent == nullptr || linesDrawNode == nullptr) return;
    const int c =
        sc::lineColorIdForLine(theme, node->parent->highlighted, node->onSearchPath, node->lineColorId);
    linesDrawNode->drawSegment(node->parent->getPosition(), node->getPosition(),
                               AppManager::sharedAppManager()->metrics.layoutScaleY, getColorWithID(c));
}

// --- raising nodes ---

// All at once: one by one, each raise would move the rest of the canvas's children. The nodes
// stay on the canvas (nothing leaves the scene and comes back); one sort orders them.
void StarTree::raiseNodes(const std::vector<StarTreeNode*>& raised) {
    if (treeLayer == nullptr || raised.empty()) return;
    std::vector<eng::Node*> list;
    list.reserve(raised.size());
    for (StarTreeNode* n : raised) {
        if (n && n->getParent() == treeLayer) list.push_back(n);
    }
    zCounter = treeLayer->reorderChildren(list, zCounter);
    drawRankStale_ = true;
}
