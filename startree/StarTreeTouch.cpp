/*
 * Turns touches and scrolling into moves of the tree, and taps into folding and the details panel.
 * A touch records its start and the root's position, and highlights the subtree under the finger;
 * moving updates the current point and calls moveNodes, and a release close to the start counts as
 * a tap. Folding changes the visibility of a node's descendants, after which the lines are
 * redrawn. While the animated move to the centre runs, autoMoving keeps touches and scrolling from
 * moving the tree.
 */
#include "engine/CallFunc.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/MenuItemImage.h"
#include "engine/MoveTo.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "shell/AppManager.h"
#include "startree/StarTree.h"
#include "startree/StarTreeNode.h"

namespace geo = star_geometry;

// --- touch listener ---

void StarTree::addTouch_Event() {
    // A second call changes nothing, so the tree has at most one listener at a time.
    if (touchListener_) return;
    touchListener_ = eng::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    // The callbacks and the scroll handler capture a bare this, so they must not outlive the tree.
    touchListener_->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_,
                                                                                               this);
    eng::Director::getInstance()->getEventDispatcher()->setScrollHandler(
        this, [this](eng::Vec2 delta) { scrollTree(delta); });
}

void StarTree::removeTouch_Event() {
    // Cleared before the early return, so the scroll handler goes even when there is no touch
    // listener.
    eng::Director::getInstance()->getEventDispatcher()->clearScrollHandler(this);
    if (!touchListener_) return;
    eng::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_.get());
    touchListener_.reset();
}

bool StarTree::onTouchBegan(eng::Touch* touch, eng::Event*) {
    touchStart = touch->getLocation();
    // Open panels close on a touch outside them even when the touch is refused further down.
    if (detailsOpen && detailsPanel && !detailsPanel->getBoundingBox().containsPoint(touchStart))
        hideNodeDetails();
    if (themePanelOpen && themePanel && !themePanel->getBoundingBox().containsPoint(touchStart)) hideThemes();
    // Returning false leaves the touch unclaimed, so no moved or ended call follows for it.
    if (autoMoving || rootNode == nullptr) return false;
    touchNow = touchPrev = touchStart;
    rootAtTouchStart = rootNode->getPosition();
    // isNodeTouched also stores its hit in touchedNode, which the next line uses. A touch on empty
    // space brings all nodes back to full brightness.
    if (isNodeTouched(touchStart)) {
        setOpacityOfChildNodes(touchedNode);
    } else {
        setNodesOpacity(kFull);
    }
    return true;
}

void StarTree::onTouchMoved(eng::Touch* touch, eng::Event*) {
    touchNow = touch->getLocation();
    moveNodes();
}

void StarTree::scrollTree(eng::Vec2 delta) {
    if (autoMoving || rootNode == nullptr) return;
    // A drag from the root itself moves it one to one.
    touchStart = touchPrev = rootAtTouchStart = rootNode->getPosition();
    touchNow = touchPrev + delta;
    moveNodes();
}

void StarTree::onTouchEnded(eng::Touch* touch, eng::Event*) {
    touchEnd = touch->getLocation();
    // Only the two end points are compared, so a drag that returns to where it began also counts
    // as a tap.
    if (geo::isTap(touchStart.distance(touchEnd), scaleX)) chkForNodeClicked();
}

bool StarTree::isNodeTouched(eng::Vec2 point) {
    // A big tree's nodes away from the window are not up to date, and cannot be touched.
    if (nearOnly() && pass_.size() == nodes.size()) {
        // nearNodes_ holds indices into nodes, not pointers, so it is only valid for the list it
        // was made from.
        for (size_t i : nearNodes_) {
            StarTreeNode* node = nodes[i].get();
            if (node->isVisible() && node->getBoundingBox().containsPoint(point)) {
                touchedNode = node;
                return true;
            }
        }
        return false;
    }
    // Where nodes overlap, the first one in list order wins.
    for (const auto& ref : nodes) {
        if (ref->isVisible() && ref->getBoundingBox().containsPoint(point)) {
            touchedNode = ref.get();
            return true;
        }
    }
    return false;
}

void StarTree::chkForNodeClicked() {
    // Tests the release point anew, so the node acted on is the one under the finger at the end,
    // not at the start.
    if (!isNodeTouched(touchEnd)) return;
    StarTreeNode* node = touchedNode;
    if (node->hasToggleMarks) {
        collapse_expand_child_node_INIT(node);
        drawLines();
    }
    openNodeDetails(node);
}

// --- folding ---

void StarTree::collapse_expand_child_node_INIT(StarTreeNode* node) {
    if (node == nullptr) return;
    // Taken before anything changes, because collapsed is flipped below while the last step still
    // needs the former state.
    const bool unfolding = node->collapsed;
    node->showFoldMark(!unfolding);
    // The walk starts with the children, so the folded node itself stays visible.
    collapse_expand_child_node(node->nodeId, unfolding);
    node->collapsed = !node->collapsed;
    // The matches hidden in this subtree are on show again, so the search is repeated to mark
    // them.
    if (unfolding && node->holdsHiddenMatch) searchNodeWithName(searchText);
}

// Walks the subtree with its own stack; a node whose visibility is already right is not entered,
// so repeated ids cannot loop.
void StarTree::collapse_expand_child_node(int parentId, bool show) {
    std::vector<int> pending{parentId};
    while (!pending.empty()) {
        const int id = pending.back();
        pending.pop_back();
        const auto children = childrenOf_.find(id);
        if (children == childrenOf_.end()) continue;
        for (StarTreeNode* node : children->second) {
            if (node->isVisible() == show) continue;
            node->setVisible(show);
            // Unfolding opens the folds nested below as well. If B was folded inside A before A
            // was folded, unfolding A shows B, resets its mark and goes on to show B's children.
            if (show && node->hasToggleMarks) {
                node->showFoldMark(false);
                node->collapsed = false;
            }
            pending.push_back(node->nodeId);
        }
    }
}

void StarTree::chkToCollapseNodes() {
    const int type = AppManager::sharedAppManager()->session.mapType;
    for (size_t i = 0; i < toCollapse.size(); ++i) {
        if (type == 1 && i % 2 == 0) continue;  // the second, fourth, ... entry
        StarTreeNode* node = toCollapse[i];
        // The call toggles, so an entry that is already folded would be opened instead.
        if (node->hasToggleMarks) collapse_expand_child_node_INIT(node);
    }
    drawLines();
}

// --- highlighting ---

void StarTree::setNodesOpacity(uint8_t alpha) {
    for (const auto& ref : nodes) {
        ref->setAllOpacity(alpha);
        // Only full opacity counts as highlighted; a faded pass clears the flag on every node in
        // the list.
        ref->highlighted = alpha >= kFull;
    }
    drawLines();
}

void StarTree::setOpacityOfChildNodes(StarTreeNode* node) {
    if (node == nullptr) return;
    touchedNode = node;
    // Fills subtreeNodes, which the rest of this method reads.
    getAllChildrenOfNode_ScrrenArray(node->nodeId);
    // The subtree bright, every other node faded: each node is set once.
    std::vector<char> inSubtree(nodes.size(), 0);
    std::vector<StarTreeNode*> elsewhere;  // in the subtree without a place in the list
    for (StarTreeNode* n : subtreeNodes) {
        // A negative place means the node is not in nodes; it is kept aside, since the loop over
        // the list cannot reach it.
        const int i = placeInList(n);
        if (i >= 0) {
            inSubtree[static_cast<size_t>(i)] = 1;
        } else {
            elsewhere.push_back(n);
        }
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        const bool bright = inSubtree[i] != 0;
        nodes[i]->setAllOpacity(bright ? kFull : kFaded);
        nodes[i]->highlighted = bright;
    }
    for (StarTreeNode* n : elsewhere) {
        n->setAllOpacity(kFull);
        n->highlighted = true;
    }
    // Raises the bright nodes, so that faded ones do not cover them.
    raiseNodes(subtreeNodes);
    drawLines();  // the subtree's lines in its own colours at once
}

// --- the animated root move ---

void StarTree::start_autoRootNodeMove(eng::Vec2 target) {
    // A request made while a move is running is dropped, so there is never a second action or pair
    // of timers.
    if (autoMoving || rootNode == nullptr) return;
    // The action moves only the root. The tick scheduled below calls moveNodes so that the other
    // nodes follow it.
    rootNode->runAction(eng::Sequence::create({eng::MoveTo::create(kCentreMoveSeconds, target)}));
    autoMoving = true;
    schedule(&StarTree::stop_autoRootNodeMove, kCentreStopSeconds);
    schedule(&StarTree::rootNodeAutoMoving, kCentreTick);
}

void StarTree::rootNodeAutoMoving(float) {
    moveNodes();
}

void StarTree::stop_autoRootNodeMove(float) {
    // Takes its own timer off first, so it runs once per move. Clearing autoMoving then lets
    // touches and scrolling work again.
    unschedule(&StarTree::stop_autoRootNodeMove);
    unschedule(&StarTree::rootNodeAutoMoving);
    autoMoving = false;
}

void StarTree::centerMapClicked(eng::Ref* sender) {
    hideNodeDetails();
    AppManager::playButtonAnimation(dynamic_cast<eng::MenuItemImage*>(sender));
    // The target is the middle of the screen. During a running move this has no effect, though the
    // button still animates and the click is still tracked.
    start_autoRootNodeMove(eng::Vec2(screenWidth / 2, screenHeight / 2));
    AppManager::sharedAppManager()->track_GA_eventWithCategory(kCategory, "Center Map Clicked", "");
}
