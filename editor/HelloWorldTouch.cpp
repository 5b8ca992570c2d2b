#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Touch.h"

// --- touches, panning and selection ---

bool HelloWorld::onTouchBegan(eng::Touch* touch, eng::Event*) {
    touchStartPoint = fingerPoint = touch->getLocation();
    pictureTouched = false;
    if (bigPictureShown) return false;
    if (autoMoveRunning || !appActive) return false;
    for (const auto& n : allNodes) {
        n->dragOffsetX = fingerPoint.x - n->getPositionX();
        n->dragOffsetY = fingerPoint.y - n->getPositionY();
    }
    checkForSelecetedOpenNode();
    isTouchedOnNode(fingerPoint);
    schedule(&HelloWorld::appLoop, kAppLoopInterval);
    return true;
}

void HelloWorld::onTouchMoved(eng::Touch* touch, eng::Event*) {
    fingerPoint = touch->getLocation();
}

void HelloWorld::onTouchEnded(eng::Touch* touch, eng::Event*) {
    touchEndPoint = fingerPoint = touch->getLocation();
    // The last finger point may have arrived in this very frame: apply it before stopping.
    if (isScheduled(&HelloWorld::appLoop)) appLoop(0);
    unschedule(&HelloWorld::appLoop);
    isNodeTouched = false;
    subtreeMoved = false;
}

void HelloWorld::appLoop(float) {
    // Dragging a single node belongs to drag and drop; everything else pans the map.
    if (isNodeTouched && selectedNode && !selectedNode->isRoot) return;
    moveAllNodesOnFingerMove(true);
}

void HelloWorld::moveAllNodesOnFingerMove(bool moveRoot) {
    for (const auto& n : allNodes) {
        if (n->isRoot) {
            if (moveRoot) n->setPosition(fingerPoint.x - n->dragOffsetX, fingerPoint.y - n->dragOffsetY);
        } else {
            setNodePos_RespToRoot(n.get(), false);
        }
        chkIfNodeInside(n.get());
    }
    drawLines();
}

bool HelloWorld::isTouchedOnNode(eng::Vec2 point) {
    for (const auto& n : allNodes) {
        if (!n->isAlive || !n->isShown) continue;
        const eng::Vec2 p = n->getPosition();
        const float halfW = n->nodeWidth / 2, halfH = n->getContentSize().height / 2;
        if (p.x - halfW < point.x && point.x < p.x + halfW && p.y - halfH < point.y &&
            point.y < p.y + halfH) {
            nodeTouched(n.get());
            return true;
        }
    }
    return false;
}

void HelloWorld::nodeTouched(SprtNode* node) {
    isNodeTouched = true;
    for (const auto& n : allNodes) n->setVisibilityOfArrows(false);
    collectedNodes.clear();
    if (!node->isRoot) collectedNodes.push_back(node);
    setNodeOnTop(node);
}

void HelloWorld::setNodeOnTop(SprtNode* node) {
    selectedNode = node;
    node->setLocalZOrder(topZOrder++);
}

void HelloWorld::nodeSelected(SprtNode* node) {
    setNodeOnTop(node);
    node->setButtonVisibility(true);
}

void HelloWorld::checkForSelecetedOpenNode() {
    if (selectedNode) {
        SprtNode* node = selectedNode;
        selectedNode = nullptr;
        node->setButtonVisibility(false);
    }
    tappedNode = nullptr;
    checkForHighlightNode();
}

void HelloWorld::checkForHighlightNode() {
    for (const auto& n : allNodes) n->hide_highlight();
}
