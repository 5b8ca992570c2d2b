#include <algorithm>
#include <cmath>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/DrawNode.h"
#include "engine/MenuItemImage.h"
#include "engine/MoveTo.h"
#include "engine/Touch.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"
#include "store/DatabaseManager.h"
#include "store/DatabaseTransaction.h"
#include "ui/HUD.h"

namespace {
constexpr const char* kNodeCategory = "Node";
constexpr double kRadToDeg = 180.0 / M_PI;
constexpr double kTickTolerance = 1e-6;  // frame times do not add up exactly
}  // namespace

// --- touches, panning and selection ---

bool HelloWorld::onTouchBegan(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 inWindow = touch->getLocation();
    if (nodesLayer) layerAtTouch = nodesLayer->getPosition();
    touchStartPoint = fingerPoint = touchCanvasPoint(inWindow);
    pictureTouched = false;
    touchTravel = 0;
    if (bigPictureShown) return false;
    touchStoppedGlide = inertiaRunning;
    if (inertiaRunning) stopMovingNodesOnScroll();
    startScrollTimer();
    // Menu bar hook: a touch on a search result row belongs to the rows alone.
    if (hud && hud->searchRowsShown && hud->isTouchedSearchBtn(inWindow, false)) {
        AppManager::sharedAppManager()->session.keepSearch = false;
        searchDrag = true;
        return true;
    }
    if (autoMoveRunning || !appActive) return false;
    dragOffsetsTaken_ = false;  // taken from where the moved nodes still stand at the first move
    selectedBeforeTouch = selectedNode;
    checkForSelecetedOpenNode();
    checkForOpenMenus();  // menu bar hook
    const bool touched = !touchStoppedGlide && isTouchedOnNode(fingerPoint);
    if (touched && AppManager::sharedAppManager()->session.plotTarget == kPlotTargetEditor)
        startTimerLongPress();
    schedule(&HelloWorld::appLoop, kAppLoopInterval);
    return true;
}

void HelloWorld::onTouchMoved(eng::Touch* touch, eng::Event*) {
    const float previousY = fingerPoint.y;
    fingerPoint = touchCanvasPoint(touch->getLocation());
    touchTravel = std::max(touchTravel, fingerPoint.distance(touchStartPoint));
    // Menu bar hook: a drag that began on the search rows scrolls them.
    if (searchDrag) {
        if (hud) hud->moveSearchBtnsWithDiff((fingerPoint.y - previousY) * canvasScale);
        return;
    }
    AppManager* app = AppManager::sharedAppManager();
    if (autoMoveRunning || !appActive || app->session.plotTarget != kPlotTargetEditor || !isNodeTouched)
        return;
    if (longPressOptionsShown && fingerPoint.distance(touchStartPoint) > canvasLength(kTapSlop * scaleX)) {
        showHideLogPressOptions(false, nullptr);
    }
    if (app->session.treeShown) return;
    // The node under the finger wobbles as a drop hint (only a node on screen can).
    for (SprtNode* node : shownMapNodes()) {
        if (node == selectedNode || !node->isVisible() || !node->isAlive || !node->isShown) continue;
        if (!pillContains(node, fingerPoint)) continue;
        if (!node->isAnimating) start_animating_node(node);
        return;
    }
    if (nodeAnimationRunning) checkForActiveNodeAnimations();
}

void HelloWorld::onTouchEnded(eng::Touch* touch, eng::Event*) {
    touchEndPoint = fingerPoint = touchCanvasPoint(touch->getLocation());
    touchTravel = std::max(touchTravel, fingerPoint.distance(touchStartPoint));
    // The last finger point may have arrived in this very frame: apply it before stopping.
    if (isScheduled(&HelloWorld::appLoop)) appLoop(0);
    unschedule(&HelloWorld::appLoop);
    // Menu bar hook: a touch on the search rows that stayed put picks the row under it.
    if (searchDrag) {
        searchDrag = false;
        isNodeTouched = false;
        if (hud && touchEndPoint.distance(touchStartPoint) < canvasLength(kSearchTapSlop * scaleX)) {
            hud->isTouchedSearchBtn(touch->getLocation(), true);
        }
        return;
    }
    AppManager* app = AppManager::sharedAppManager();
    const bool editorTarget = app->session.plotTarget == kPlotTargetEditor;

    if (!isNodeTouched) {
        // The canvas was panned: a quick, long enough swipe glides on.
        if (scrollTimerRunning &&
            touchEndPoint.distance(touchStartPoint) > canvasLength(kFlickDistance * scaleX)) {
            startMovingNodesOnScroll();
        }
        stopScrollTimer(0);
        subtreeMoved = false;
        return;
    }
    setVisibilityOfArrows(true);
    if (autoMoveRunning || !appActive) {
        // The editor stopped taking touches while this one was down.
        interruptTouch();
        isNodeTouched = false;
        subtreeMoved = false;
        return;
    }

    unLockNodes();
    SprtNode* node = selectedNode;
    // A touch that stayed within the slop moved nothing (see appLoop), so it cannot be a drop.
    if (!longPressActive && node && touchTravel < canvasLength(kTapSlop * scaleX)) {
        tappedNode = pictureTargetNode = node;
        if (pictureTouched) {
            Gateway().getImageWithNodeID(node->nodeId, true, true);
        } else {
            const eng::Vec2 centreOfScreen = toCanvas(eng::Vec2(screenWidth / 2.0f, screenHeight / 2.0f));
            const bool nearCentre =
                node->getPosition().distance(centreOfScreen) <= canvasLength(kTapSlop * scaleX);
            nodeSelected(node);
            if (nearCentre) showHideTappedOptions(true, node);
            app->track_GA_eventWithCategory(kNodeCategory, "Detailed Opened", "");
        }
    }
    if (selectedNode && editorTarget && subtreeMoved) {
        // The positions and what the drop makes of them reach the store, and the history, as one edit.
        beginEdit("drag");
        DatabaseTransaction transaction(*DatabaseManager::sharedDatabaseManager());
        updateNodePos();
        if (!app->session.treeShown) checkForDragDropNode();
        commitBulkEdit(transaction);
        endEdit();
    }
    if (editorTarget) {
        stopTimerLongPress();
        checkForActiveNodeAnimations();
    }
    isNodeTouched = false;
    subtreeMoved = false;
}

void HelloWorld::interruptTouch() {
    unschedule(&HelloWorld::appLoop);
    stopTimerLongPress();
    unLockNodes();
    checkForActiveNodeAnimations();
    // A drag that had begun stays where it is, on screen and in the store.
    if (subtreeMoved) {
        DatabaseTransaction transaction(*DatabaseManager::sharedDatabaseManager());
        updateNodePos();
        commitBulkEdit(transaction);
    }
    subtreeMoved = false;
}

void HelloWorld::appLoop(float) {
    if (isNodeTouched && selectedNode && !selectedNode->isRoot) {
        // A node moves only once the finger has left the tap slop; until then it is a tap.
        if (!subtreeMoved && touchTravel >= canvasLength(kTapSlop * scaleX)) subtreeMoved = true;
        if (subtreeMoved) moveAllChildrenOfNode(selectedNode);
        return;
    }
    moveAllNodesOnFingerMove(true);
}

eng::Vec2 HelloWorld::touchCanvasPoint(eng::Vec2 window) const {
    return eng::Vec2((window.x - layerAtTouch.x) / canvasScale, (window.y - layerAtTouch.y) / canvasScale);
}

void HelloWorld::moveAllNodesOnFingerMove(bool moveRoot) {
    if (!nodesLayer) return;
    if (moveRoot) nodesLayer->setPosition(layerAtTouch + (fingerPoint - touchStartPoint) * canvasScale);
    // The nodes stay where they are on the layer; the cull and the lines ask the map's cells
    // about the window, unless something moves on its own.
    if (canPanFromCells()) {
        panFromCells();
        return;
    }
    for (const auto& n : allNodes) {
        if (!n->isRoot) setNodePos_RespToRoot(n.get(), false);
        chkIfNodeInside(n.get());
    }
    drawLines();
}

void HelloWorld::foldPanIntoNodes() {
    if (!nodesLayer) return;
    const eng::Vec2 shift = nodesLayer->getPosition() / canvasScale;
    if (shift == eng::Vec2()) return;
    for (const auto& n : allNodes) n->setPosition(n->getPosition() + shift);
    nodesLayer->setPosition(0, 0);
}

bool HelloWorld::isTouchedOnNode(eng::Vec2 point) {
    SprtNode* touched = firstNodeHit(point, [&](SprtNode* n) {
        return (n->hasImage && isTouchedOnImage(n, point)) || pillContains(n, point);
    });
    if (touched) nodeTouched(touched);
    return touched != nullptr;
}

bool HelloWorld::pillContains(SprtNode* node, eng::Vec2 point) {
    return node->pillHolds(node->getPosition(), point);
}

bool HelloWorld::isTouchedOnImage(SprtNode* node, eng::Vec2 point) {
    if (!node->picture) return false;
    const eng::Vec2 p = node->getPosition();
    const eng::Size picture = node->picture->getContentSize();
    const float bottom = p.y - node->getContentSize().height / 2 + node->picture->getPositionY();
    const bool inside = p.x - picture.width / 2 < point.x && point.x < p.x + picture.width / 2 &&
                        bottom < point.y && point.y < bottom + picture.height;
    if (inside) pictureTouched = true;
    return inside;
}

void HelloWorld::nodeTouched(SprtNode* node) {
    isNodeTouched = true;
    setVisibilityOfArrows(false);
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
    if (AppManager::sharedAppManager()->session.plotTarget != kPlotTargetEditor) return;
    const eng::Vec2 p = node->getPosition();
    const eng::Vec2 centre = toCanvas(eng::Vec2(screenWidth / 2.0f, screenHeight / 2.0f));
    if (p.x != centre.x || p.y != centre.y) shiftNodeToCenter(node);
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
    for (SprtNode* n : highlighted_) n->hide_highlight();
    highlighted_.clear();
}

void HelloWorld::highlightNode(SprtNode* node) {
    node->show_highlight();
    highlighted_.push_back(node);
}

void HelloWorld::shiftNodeToCenter(SprtNode* node) {
    if (autoMoveRunning || !rootNode) return;
    selectedNode = node;
    const eng::Vec2 centreOfScreen = toCanvas(eng::Vec2(screenWidth / 2.0f, screenHeight / 2.0f));
    const eng::Vec2 target = rootNode->getPosition() - (node->getPosition() - centreOfScreen);
    checkForHighlightNode();
    highlightNode(node);
    setNodeOnTop(node);
    if (linesDrawNode) linesDrawNode->clear();
    start_autoRootNodeMove(target);
}

void HelloWorld::start_autoRootNodeMove(eng::Vec2 target) {
    if (autoMoveRunning || !rootNode || !nodesLayer) return;
    // The layer carries the root to target (where target is on the canvas now).
    const eng::Vec2 layer = nodesLayer->getPosition() + (target - rootNode->getPosition()) * canvasScale;
    nodesLayer->runAction(eng::MoveTo::create(kAutoMoveDuration, layer));
    autoMoveRunning = true;
    schedule(&HelloWorld::rootNodeAutoMoving, kAppLoopInterval);
    schedule(&HelloWorld::stop_autoRootNodeMove, kAutoMoveStop);
}

void HelloWorld::rootNodeAutoMoving(float) {
    moveAllNodesOnFingerMove(false);
}

void HelloWorld::stop_autoRootNodeMove(float) {
    unschedule(&HelloWorld::rootNodeAutoMoving);
    unschedule(&HelloWorld::stop_autoRootNodeMove);
    autoMoveRunning = false;
    moveAllNodesOnFingerMove(false);
    if (tappedNode) showHideTappedOptions(true, tappedNode);
}

void HelloWorld::cancelAutoRootNodeMove() {
    if (!autoMoveRunning) return;
    unschedule(&HelloWorld::rootNodeAutoMoving);
    unschedule(&HelloWorld::stop_autoRootNodeMove);
    autoMoveRunning = false;
    if (nodesLayer) nodesLayer->stopAllActions();
    moveAllNodesOnFingerMove(false);
}

void HelloWorld::startScrollTimer() {
    unschedule(&HelloWorld::stopScrollTimer);
    inertiaRunning = false;
    scrollTimerRunning = true;
    schedule(&HelloWorld::stopScrollTimer, kFlickWindow);
}

void HelloWorld::stopScrollTimer(float) {
    unschedule(&HelloWorld::stopScrollTimer);
    scrollTimerRunning = false;
}

void HelloWorld::startMovingNodesOnScroll() {
    const float d = touchEndPoint.distance(touchStartPoint);
    glideAngle = static_cast<float>(
        std::atan2(touchEndPoint.x - touchStartPoint.x, touchStartPoint.y - touchEndPoint.y) * kRadToDeg +
        270);
    glideCos = static_cast<float>(std::cos(glideAngle / kRadToDeg));
    glideSin = static_cast<float>(std::sin(glideAngle / kRadToDeg));
    glideSpeed = d * kGlideSpeedPerPoint;
    glideDecay = canvasLength(scaleX * kGlideDecay);
    glideClock = 0;
    inertiaRunning = true;
    schedule(&HelloWorld::moveAllNodes_OnScroll, kGlideTick);
}

void HelloWorld::moveAllNodes_OnScroll(float dt) {
    if (!rootNode) {
        stopMovingNodesOnScroll();
        return;
    }
    // The engine fires at most once a frame: run every whole tick that has passed, so that the
    // glide's length in time and distance does not depend on the frame rate.
    glideClock += dt;
    const int ticks = static_cast<int>(std::floor(glideClock / kGlideTick + kTickTolerance));
    glideClock = std::max(0.0f, glideClock - ticks * kGlideTick);
    eng::Vec2 p;  // canvas points
    for (int i = 0; i < ticks && glideSpeed > 0; ++i) {
        p.x += glideCos * glideSpeed;
        p.y += glideSin * glideSpeed;
        glideSpeed -= glideDecay;
    }
    if (nodesLayer) nodesLayer->setPosition(nodesLayer->getPosition() + p * canvasScale);
    moveAllNodesOnFingerMove(false);
    if (glideSpeed <= 0) stopMovingNodesOnScroll();
}

void HelloWorld::stopMovingNodesOnScroll() {
    inertiaRunning = false;
    unschedule(&HelloWorld::moveAllNodes_OnScroll);
}

void HelloWorld::start_animating_node(SprtNode* node) {
    checkForActiveNodeAnimations();
    nodeAnimationRunning = true;
    wobblingNode = node;
    if (!node->isAnimating) node->start_animation();
}

void HelloWorld::stop_animating_node() {
    if (nodeAnimationRunning && wobblingNode) wobblingNode->stop_animation();
    nodeAnimationRunning = false;
}

void HelloWorld::checkForActiveNodeAnimations() {
    // Only start_animating_node sets a node wobbling, one at a time.
    if (wobblingNode && wobblingNode->isAnimating) wobblingNode->stop_animation();
    nodeAnimationRunning = false;
}

void HelloWorld::setVisibilityOfArrows(bool shown) {
    // Arrows come with a node's look: the nodes shown, and those hidden with their look kept.
    for (SprtNode* n : shownNodes_) {
        if (n->hasVisuals()) n->setVisibilityOfArrows(shown);
    }
    for (SprtNode* n : hiddenBuilt_) {
        if (n->hasVisuals()) n->setVisibilityOfArrows(shown);
    }
}

void HelloWorld::reset(eng::Ref* sender) {
    if (inertiaRunning) stopMovingNodesOnScroll();
    cancelAutoRootNodeMove();
    if (nodesLayer) {
        // Nothing moves yet; then the zoom goes back to whole size about the window's corner.
        foldPanIntoNodes();
        canvasScale = 1.0f;
        nodesLayer->setScale(1.0f);
        for (const auto& n : allNodes) applyTitleVisibility(n.get());
        if (rootNode) rememberZoom();
        moveAllNodesOnFingerMove(false);
    }
    // The root goes to the window's centre: where it is stored, unless the window was resized
    // since the map was opened.
    if (rootNode) start_autoRootNodeMove(eng::Vec2(screenWidth / 2.0f, screenHeight / 2.0f));
    checkForSelecetedOpenNode();
    if (auto* item = dynamic_cast<eng::MenuItemImage*>(sender)) AppManager::playButtonAnimation(item);
}
