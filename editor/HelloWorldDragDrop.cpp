#include <algorithm>
#include <cmath>
#include <vector>

#include "app/AppManager.h"
#include "app/Gateway.h"
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"

namespace {
constexpr const char* kNodeCategory = "Node";

void track(const char* action) {
    AppManager::sharedAppManager()->track_GA_eventWithCategory(kNodeCategory, action, "");
}

bool contains(const std::vector<SprtNode*>& list, const SprtNode* node) {
    return std::find(list.begin(), list.end(), node) != list.end();
}
}  // namespace

// --- drag and drop, cut, copy and paste ---

void HelloWorld::startFeedingNodeAndChildrenInArray(SprtNode* node, bool intoCollected) {
    std::vector<SprtNode*>& list = intoCollected ? collectedNodes : moveList;
    list.clear();
    if (!intoCollected) clipboardNode = node;
    if (node) collectSubtree(node, list);
}

void HelloWorld::lockNodes() {
    for (SprtNode* n : collectedNodes) n->lock();
    drawLines();
    nodesLocked = true;
}

void HelloWorld::unLockNodes() {
    if (!nodesLocked) return;
    for (SprtNode* n : collectedNodes) n->unlock();
    drawLines();
    nodesLocked = false;
    if (subtreeMoved && touchEndPoint.distance(touchStartPoint) > kLongPressMovedDistance) {
        track("Long Pressed & Moved");
    }
}

void HelloWorld::startTimerLongPress() {
    schedule(&HelloWorld::activateLogPress, kLongPressDelay);
}

void HelloWorld::stopTimerLongPress() {
    unschedule(&HelloWorld::activateLogPress);
    longPressActive = false;
}

void HelloWorld::activateLogPress(float) {
    unschedule(&HelloWorld::activateLogPress);
    // Only for a finger that is still down, has stayed within the slop, on an active editor.
    if (!isNodeTouched || !appActive || !selectedNode || touchTravel > kTapSlop * scaleX) return;
    longPressActive = true;
    selectedNode->showHideLogPressOptions(true);
    track("Long Pressed");
}

void HelloWorld::moveAllChildrenOfNode(SprtNode*) {
    if (!rootNode) return;
    const float toStoredX = rootNode->storedX - rootNode->getPositionX();
    const float toStoredY = rootNode->storedY - rootNode->getPositionY();
    for (SprtNode* n : collectedNodes) {
        n->setPosition(fingerPoint.x - n->dragOffsetX, fingerPoint.y - n->dragOffsetY);
        n->storedX = n->getPositionX() + toStoredX;
        n->storedY = n->getPositionY() + toStoredY;
        chkIfNodeInside(n);
    }
    drawLines();
}

bool HelloWorld::isLocationisInsideAnyNode(eng::Vec2 point, const SprtNode* exclude) {
    foundNode = nullptr;
    for (const auto& n : allNodes) {
        SprtNode* node = n.get();
        if (node == exclude || !node->isAlive || !node->isShown) continue;
        const eng::Vec2 p = node->getPosition();
        const float halfW = node->nodeWidth / 2, halfH = node->getContentSize().height / 2;
        if (p.x - halfW < point.x && point.x < p.x + halfW && p.y - halfH < point.y &&
            point.y < p.y + halfH) {
            foundNode = node;
            return true;
        }
    }
    return false;
}

bool HelloWorld::isNodeReleasedOnOtherNode(SprtNode* node) {
    // The dragged node itself never counts: the drop resolves with the same rule.
    return node && isLocationisInsideAnyNode(node->getPosition(), node);
}

void HelloWorld::checkForDragDropNode() {
    SprtNode* dragged = selectedNode;
    if (!dragged || !isNodeReleasedOnOtherNode(dragged)) return;  // dropped on the canvas: it stays
    SprtNode* target = foundNode;
    if (target == dragged->parent) {
        nodeDropOn_WrongNode();
        return;
    }
    // The drop has its own list: the clipboard stays as the last cut or copy left it.
    std::vector<SprtNode*> dropList;
    collectSubtree(dragged, dropList);
    if (contains(dropList, target)) {
        nodeDropOn_WrongNode();
        return;
    }
    dropTargetNode = target;
    recreateSubtree(dropList, target, true);
}

void HelloWorld::nodeDropOn_WrongNode() {
    if (!rootNode) return;
    const float toStoredX = rootNode->storedX - rootNode->getPositionX();
    const float toStoredY = rootNode->storedY - rootNode->getPositionY();
    for (SprtNode* n : collectedNodes) {
        n->setPosition(touchStartPoint.x - n->dragOffsetX, touchStartPoint.y - n->dragOffsetY);
        n->storedX = n->getPositionX() + toStoredX;
        n->storedY = n->getPositionY() + toStoredY;
        chkIfNodeInside(n);
    }
    drawLines();
    if (generationTimerRunning) {
        unschedule(&HelloWorld::stopNodeGenerationAniTimer);
        unschedule(&HelloWorld::nodeGenerationAniTimerFunc);
    }
    startNodeGenerationAniTimer(generationDuration);
    updateNodePos();
    track("Dropped Wrongly");
}

void HelloWorld::nodeDropOnAnatherNode(bool, bool deleteSource) {
    if (!clipboardNode || moveList.empty() || !dropTargetNode) return;
    // A copy of the list: deleting the source empties the clipboard.
    const std::vector<SprtNode*> list = moveList;
    recreateSubtree(list, dropTargetNode, deleteSource);
}

void HelloWorld::recreateSubtree(const std::vector<SprtNode*>& list, SprtNode* target, bool deleteSource) {
    if (list.empty() || !target || !target->isAlive) return;
    AppManager* app = AppManager::sharedAppManager();
    SprtNode* source = list.front();
    // New children of a collapsed node would be hidden under it.
    if (target->isCollapsed) target->expandNodes(nullptr);

    const int userColor = app->selectedColor;
    source->newParentId = target->nodeId;
    for (size_t i = 0; i < list.size(); ++i) {
        SprtNode* n = list[i];
        n->newNodeId = ++nextNodeId;
        for (size_t j = i + 1; j < list.size(); ++j) {
            if (list[j]->parentId == n->nodeId) list[j]->newParentId = n->newNodeId;
        }
    }
    for (SprtNode* n : list) {
        app->pendingLink = n->link;
        app->pendingNote = n->note;
        app->pendingIcon = n->iconId;
        nextNodeId = n->newNodeId;
        app->selectedColor = n->colorId;
        SprtNode* parent = n == source ? target : getNodeWithID(n->newParentId);
        placeCopy(parent, n->title);
        if (n->hasImage) {
            SprtNode* copy = getNodeWithID(n->newNodeId);
            Gateway().addImageFromOneNodeToOther(n->nodeId, n->newNodeId);
            if (copy && copy->nodeId == n->newNodeId) copy->getImageFromDB(0);
        }
    }
    app->pendingLink.clear();
    app->pendingNote.clear();
    app->pendingIcon = 0;
    // The next new child takes the user's colour again, not the last copy's.
    app->selectedColor = userColor;
    if (deleteSource) deleteNode(source);
    track("Dropped Correctly");
}

void HelloWorld::placeCopy(SprtNode* parent, const std::string& title) {
    // addNewNode without its guard against an empty title: a copied node keeps its title as it
    // was, even an empty one, and its children need it as their parent.
    if (!parent) return;
    attemptCounter = 0;
    float baseAngle = 0;
    if (!parent->isRoot && parent->parent) {
        const SprtNode* grand = parent->parent;
        baseAngle = static_cast<float>(
            std::atan2(parent->storedY - grand->storedY, parent->storedX - grand->storedX) * 180.0 / M_PI);
    }
    childDistance = baseChildDistance;
    getPosToGenerateNewChild(parent, kChildSpread, baseAngle, title);
}

void HelloWorld::longPressOptionClicked(int option) {
    AppManager* app = AppManager::sharedAppManager();
    SprtNode* node = selectedNode;
    switch (option) {
        case kClipboardCut:
        case kClipboardCopy:
            // Never the root, and a cut waits to be pasted before the clipboard takes another.
            if (!node || node->isRoot || (app->clipboardFull && app->clipboardOp == kClipboardCut)) break;
            app->clipboardOp = option;
            app->clipboardFull = true;
            startFeedingNodeAndChildrenInArray(node, false);
            if (option == kClipboardCut) hideNodesOnCut();
            break;
        case kClipboardPaste: {
            if (!node || !app->clipboardFull || moveList.empty()) break;
            const bool deleteSource = app->clipboardOp == kClipboardCut;
            // Pasting a cut into itself would delete the copies with the source: refused, and
            // the clipboard stays as it was.
            if (deleteSource && contains(moveList, node)) break;
            app->clipboardOp = kClipboardPaste;
            app->clipboardFull = false;
            dropTargetNode = node;
            if (deleteSource) {
                for (SprtNode* n : moveList) n->isCut = false;
            }
            nodeDropOnAnatherNode(false, deleteSource);
            break;
        }
        default:
            return;
    }
    track("CutPaste Clicked");
}

void HelloWorld::hideNodesOnCut() {
    for (SprtNode* n : moveList) {
        n->isCut = true;
        n->setVisibility(false);
    }
    drawLines();
}

void HelloWorld::clearClipboard() {
    // What is left of a cut comes back into view (parents come before their children).
    for (SprtNode* n : moveList) {
        if (!n->isAlive || !n->isCut) continue;
        n->isCut = false;
        n->setVisibility(n->parent && n->parent->isShown && !n->parent->isCollapsed);
    }
    moveList.clear();
    clipboardNode = nullptr;
    AppManager::sharedAppManager()->clipboardFull = false;
}
