#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "editor/ChildPlacement.h"
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SettingsBatch.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"
#include "shell/SaveFailureNotice.h"
#include "store/DatabaseManager.h"
#include "store/DatabaseTransaction.h"
#include "ui/HUD.h"

namespace {
constexpr const char* kNodeCategory = "Node";
constexpr uint32_t kFullCircle = 360;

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
    const auto [toStoredX, toStoredY] = eng::Vec2() - plotShift();
    if (!dragOffsetsTaken_) {
        // Nothing has moved them since the finger went down.
        for (SprtNode* n : collectedNodes) {
            n->dragOffsetX = touchStartPoint.x - n->getPositionX();
            n->dragOffsetY = touchStartPoint.y - n->getPositionY();
        }
        dragOffsetsTaken_ = true;
    }
    for (SprtNode* n : collectedNodes) {
        n->setPosition(fingerPoint.x - n->dragOffsetX, fingerPoint.y - n->dragOffsetY);
        n->storedX = n->getPositionX() + toStoredX;
        n->storedY = n->getPositionY() + toStoredY;
        chkIfNodeInside(n);
    }
    // The rest of the map stays where its cells say.
    if (canPanFromCells()) {
        drawLinesFromCells(collectedNodes);
    } else {
        drawLines();
    }
}

bool HelloWorld::isLocationisInsideAnyNode(eng::Vec2 point, const SprtNode* exclude) {
    foundNode = firstNodeHit(point, [&](SprtNode* n) { return n != exclude && pillContains(n, point); });
    return foundNode != nullptr;
}

bool HelloWorld::isNodeReleasedOnOtherNode(SprtNode* node) {
    // The dragged node itself never counts: the drop resolves with the same rule.
    return node && isLocationisInsideAnyNode(node->getPosition(), node);
}

void HelloWorld::checkForDragDropNode() {
    SprtNode* dragged = selectedNode;
    if (!dragged || !isNodeReleasedOnOtherNode(dragged)) return;  // dropped on the canvas: it stays
    SprtNode* target = foundNode;
    if (isLinkModifierHeld()) {
        linkNodesOnDrop(dragged, target);
        return;
    }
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
    const auto [toStoredX, toStoredY] = eng::Vec2() - plotShift();
    for (SprtNode* n : collectedNodes) {
        n->setPosition(touchStartPoint.x - n->dragOffsetX, touchStartPoint.y - n->dragOffsetY);
        n->storedX = n->getPositionX() + toStoredX;
        n->storedY = n->getPositionY() + toStoredY;
        chkIfNodeInside(n);
    }
    // Link markers point from the places the nodes are back at.
    for (const auto& n : allNodes) n->moveRemoveLinkBtns();
    drawLines();
    // The line refresh runs on for a moment, as after a new child.
    if (generationTimerRunning) cancelGenerationTimers();
    startNodeGenerationAniTimer(generationDuration);
    DatabaseTransaction transaction(*DatabaseManager::sharedDatabaseManager());
    updateNodePos();
    commitBulkEdit(transaction);
    track("Dropped Wrongly");
}

void HelloWorld::nodeDropOnAnatherNode(bool deleteSource) {
    if (!clipboardNode || moveList.empty() || !dropTargetNode) return;
    // A copy of the list: deleting the source empties the clipboard.
    const std::vector<SprtNode*> list = moveList;
    recreateSubtree(list, dropTargetNode, deleteSource);
}

void HelloWorld::recreateSubtree(const std::vector<SprtNode*>& list, SprtNode* target, bool deleteSource) {
    if (list.empty() || !target || !target->isAlive) return;
    AppManager* app = AppManager::sharedAppManager();
    SprtNode* source = list.front();
    // One step of the history, with the unfolding of the target.
    beginEdit(deleteSource ? "drop" : "paste");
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
    // One store transaction and one settings write for the whole subtree.
    DatabaseTransaction transaction(*DatabaseManager::sharedDatabaseManager());
    eng::SettingsBatch settingsBatch;
    // The map's boxes as the editor keeps them filed; each copy is filed as it is plotted.
    const auto taken = [this](eng::Vec2 p, eng::Size half) { return placementBoxes().taken(p, half); };
    for (SprtNode* n : list) {
        pendingNode.link = n->link;
        pendingNode.note = n->note;
        pendingNode.icon = n->iconId;
        nextNodeId = n->newNodeId;
        app->selectedColor = n->colorId;
        SprtNode* parent = n == source ? target : getNodeWithID(n->newParentId);
        SprtNode* copy = placeCopy(parent, n->title, taken);
        if (!copy) continue;
        // The store may have given the copy another id than the one planned: its children
        // follow it.
        for (SprtNode* m : list) {
            if (copy->nodeId != n->newNodeId && m != n && m->newParentId == n->newNodeId)
                m->newParentId = copy->nodeId;
        }
        if (n->hasPicture()) {
            Gateway().addImageFromOneNodeToOther(n->nodeId, copy->nodeId);
            copy->getImageFromDB(0);
        }
    }
    pendingNode.link.clear();
    pendingNode.note.clear();
    pendingNode.icon = 0;
    // The next new child takes the user's colour again, not the last copy's.
    app->selectedColor = userColor;
    if (deleteSource) deleteNode(source);
    commitBulkEdit(transaction);
    endEdit();
    track("Dropped Correctly");
}

void HelloWorld::commitBulkEdit(DatabaseTransaction& transaction) {
    if (transaction.commit()) return;
    eng::Log::info("editor: the store refused a bulk edit (%s); showing the map as stored",
                   transaction.errorMessage().c_str());
    SaveFailureNotice::tell(transaction.failure().reason());
    schedule(&HelloWorld::reloadMapFromStore, 0);
}

void HelloWorld::reloadMapFromStore(float) {
    unschedule(&HelloWorld::reloadMapFromStore);
    clearClipboard();
    collectedNodes.clear();
    moveList.clear();
    clipboardNode = dropTargetNode = foundNode = nullptr;
    showMap(AppManager::sharedAppManager()->session.currentMapId);
}

SprtNode* HelloWorld::placeCopy(SprtNode* parent, const std::string& title,
                                const std::function<bool(eng::Vec2, eng::Size)>& isTaken) {
    // addNewNode and getPosToGenerateNewChild for a child the user adds, without the guard
    // against an empty title (a copy keeps its title, and its children need it as their
    // parent) and with the caller's test of a free spot.
    if (!parent) return nullptr;
    AppManager* app = AppManager::sharedAppManager();
    float baseAngle = 0;
    if (!parent->isRoot && parent->parent) {
        const SprtNode* grand = parent->parent;
        baseAngle = static_cast<float>(
            std::atan2(parent->storedY - grand->storedY, parent->storedX - grand->storedX) * 180.0 / M_PI);
    }
    const int spread = kChildSpread;
    auto nextAngle = [&]() -> float {
        const int r = static_cast<int>(eng::Random::next() % static_cast<uint32_t>(spread));
        float angle = baseAngle - spread / 2 + r;
        if (parent->isRoot) angle = static_cast<float>(eng::Random::next() % kFullCircle);
        return angle;
    };
    child_placement::Search search{eng::Vec2(parent->storedX, parent->storedY), baseChildDistance,
                                   kRingGrowth * scaleX, kAttemptsPerRing, 0};
    const eng::Size size = newNodeSize(title, pendingNode.icon);
    const eng::Size half(size.width / 2, size.height / 2);
    const eng::Vec2 spot =
        child_placement::findFreeSpot(search, nextAngle, [&](eng::Vec2 p) { return isTaken(p, half); });
    attemptCounter = search.attempts;
    childDistance = search.distance;
    const int id = nextNodeId;
    const size_t before = allNodes.size();
    plotNode(spot.x, spot.y, false, id, parent->level + 1, parent, false, true, title, pendingNode.note,
             pendingNode.link, app->selectedColor, pendingNode.icon, "");
    return allNodes.size() > before ? allNodes.back().get() : nullptr;
}

void HelloWorld::longPressOptionClicked(int option) {
    AppManager* app = AppManager::sharedAppManager();
    SprtNode* node = selectedNode;
    switch (option) {
        case kClipboardCut:
        case kClipboardCopy:
            // Never the root, and a cut waits to be pasted before the clipboard takes another.
            if (!node || node->isRoot ||
                (app->session.clipboardFull && app->session.clipboardOp == kClipboardCut))
                break;
            app->session.clipboardOp = option;
            app->session.clipboardFull = true;
            startFeedingNodeAndChildrenInArray(node, false);
            if (option == kClipboardCut) hideNodesOnCut();
            break;
        case kClipboardPaste: {
            if (!node || !app->session.clipboardFull || moveList.empty()) break;
            const bool deleteSource = app->session.clipboardOp == kClipboardCut;
            // Pasting a cut into itself would delete the copies with the source: refused, and
            // the clipboard stays as it was.
            if (deleteSource && contains(moveList, node)) break;
            app->session.clipboardOp = kClipboardPaste;
            app->session.clipboardFull = false;
            dropTargetNode = node;
            if (deleteSource) {
                for (SprtNode* n : moveList) n->isCut = false;
            }
            nodeDropOnAnatherNode(deleteSource);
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
    if (hud) hud->dropStaleSearchRows();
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
    AppManager::sharedAppManager()->session.clipboardFull = false;
}
