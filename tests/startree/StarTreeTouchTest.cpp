/*
 * Plays touches, wheel steps and button calls against an open star tree and checks how the view
 * answers. A touch first dims or brightens nodes. On release, the distance moved decides between a
 * tap, which opens the details and folds a node with children, and a drag, which moves the root
 * and lets the other nodes follow. Positions are read again after a movement because the whole
 * tree shifts with its root. Animated steps need time to be advanced before their end state can be
 * checked.
 */
#include "engine/DrawNode.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "tests/startree/StarTreeFixture.h"

namespace {
// Root with A (children A1, A2; A1 with A1x), B (a leaf with note and link) and C (a bare leaf).
class StarTreeTouchTest : public StarTreeTest {
protected:
    StarTree* openSample() {
        map_ = addMap("Touchy");
        const eng::Vec2 c = centre();
        addNode(map_, 1, 0, 1, c.x + 300, c.y + 100, "A");
        addNode(map_, 2, 1, 2, c.x + 500, c.y + 200, "A1");
        addNode(map_, 3, 1, 2, c.x + 500, c.y + 0, "A2");
        addNode(map_, 4, 2, 3, c.x + 700, c.y + 300, "A1x");
        // B goes straight into the database because it needs a note and a link, which the other
        // nodes lack.
        db()->insertNodeToDB(5, map_, 0, 1, false, c.x - 300, c.y, "B", "a note", "ex.org", 2, 0);
        addNode(map_, 6, 0, 1, c.x, c.y - 250, "C");
        return openTree(map_);
    }
    int map_ = 0;
};
}  // namespace

TEST_F(StarTreeTouchTest, OpensOverTheEditorFromTheMenuBar) {
    StarTree* tree = openSample();
    ASSERT_NE(tree, nullptr);
    HelloWorld* editor = app()->screens.editor;
    EXPECT_TRUE(editor->treeViewShown);
    // The editor stays alive as the parent of the tree, so it has to give up its touch listener
    // and hide its nodes, or both views would answer the same touch.
    EXPECT_FALSE(editor->touchListenerAdded);
    EXPECT_FALSE(editor->appActive);
    EXPECT_FALSE(editor->nodesLayer->isVisible());
    EXPECT_EQ(tree->getParent(), editor);
    EXPECT_GT(tree->getLocalZOrder(), HelloWorld::kHudZOrder);
    EXPECT_EQ(app()->session.plotTarget, 0);
    // Six stored nodes and the root make seven. The root is part of the list, and A at index 1 has
    // the number 1.1 as the first child of the root.
    ASSERT_EQ(tree->nodes.size(), 7u);
    EXPECT_EQ(tree->rootNode->title, "Touchy");
    EXPECT_EQ(tree->nodes[1]->title, "A");
    EXPECT_EQ(tree->nodes[1]->hierarchyId, "1.1");
    EXPECT_EQ(at(tree->rootNode), centre());
    // Fold marks belong only to nodes with children, and B is a leaf.
    EXPECT_TRUE(named(tree, "A")->hasToggleMarks);
    EXPECT_FALSE(named(tree, "B")->hasToggleMarks);
}

// The mouse wheel moves the tree as a drag from the root does, and the map again once the view
// is left.
TEST_F(StarTreeTouchTest, TheWheelMovesTheTreeAndThenTheMapAgain) {
    StarTree* tree = openSample();
    HelloWorld* editor = app()->screens.editor;
    const eng::Vec2 root = at(tree->rootNode);
    // The editor's root is measured before any scrolling. The same value serves after the view is
    // closed, which proves that the first wheel step left nothing behind on the map.
    const eng::Vec2 canvasRoot = onScreen(editor->rootNode);
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    // A queued scroll takes effect when the next frame runs, so each one is followed by a frame.
    dispatcher->queueScroll({40, -25});
    advance(kFrame);
    EXPECT_NEAR(at(tree->rootNode).x, root.x + 40, 0.01);
    EXPECT_NEAR(at(tree->rootNode).y, root.y - 25, 0.01);
    EXPECT_EQ(onScreen(editor->rootNode), canvasRoot);  // the canvas beneath stays
    // The children followed by the fisheye pass.
    EXPECT_NE(at(named(tree, "A")), eng::Vec2());

    // This leaves the tree view, and the checks after it look only at the editor.
    tree->gotoToMap(tree->backButton);
    advance(kFrame);
    dispatcher->queueScroll({0, 30});
    advance(kFrame);
    EXPECT_NEAR(onScreen(editor->rootNode).y, canvasRoot.y + 30, 0.01);
}

TEST_F(StarTreeTouchTest, TapOnALeafOpensItsDetailsOnly) {
    StarTree* tree = openSample();
    StarTreeNode* b = named(tree, "B");
    tap(at(b));
    EXPECT_TRUE(tree->detailsOpen);
    EXPECT_EQ(tree->currentNote, "a note");
    EXPECT_EQ(tree->currentLink, "ex.org");
    EXPECT_TRUE(tree->noteButton->isEnabled());
    EXPECT_EQ(tree->noteButton->getOpacity(), 255);
    // A leaf has nothing to fold, so the tap must leave each node visible.
    for (const auto& n : tree->nodes) EXPECT_TRUE(n->isVisible()) << n->title;
    // The panel slides in, and its resting height can be checked only once that has ended.
    advance(0.4f);
    EXPECT_NEAR(tree->detailsPanel->getPositionY(), tree->detailsPanel->getContentSize().height / 1.8f,
                0.01f);
}

TEST_F(StarTreeTouchTest, TapFoldsAndUnfoldsEveryDescendant) {
    StarTree* tree = openSample();
    StarTreeNode* a = named(tree, "A");
    StarTreeNode* a1 = named(tree, "A1");
    // Fold A1 first, then A; unfolding A shows A1's child again, with A1 unfolded.
    tree->collapse_expand_child_node_INIT(a1);
    EXPECT_FALSE(named(tree, "A1x")->isVisible());
    tap(at(a));
    EXPECT_TRUE(a->collapsed);
    // A folded node shows the mark for expanding, and an unfolded one the mark for collapsing.
    EXPECT_TRUE(a->expandMark->isVisible());
    EXPECT_FALSE(a->collapseMark->isVisible());
    for (const char* t : {"A1", "A2", "A1x"}) EXPECT_FALSE(named(tree, t)->isVisible()) << t;
    EXPECT_TRUE(tree->detailsOpen);
    // No line is drawn to a hidden node.
    for (const auto& s : tree->linesDrawNode->getSegments()) EXPECT_FALSE(s.to == at(named(tree, "A2")));
    tap(at(a));
    EXPECT_FALSE(a->collapsed);
    for (const char* t : {"A1", "A2", "A1x"}) EXPECT_TRUE(named(tree, t)->isVisible()) << t;
    // Unfolding A clears the fold of A1 as well. Were the flag left set, A1 would count as folded
    // while its child A1x is in view.
    EXPECT_FALSE(a1->collapsed);
    EXPECT_TRUE(a1->collapseMark->isVisible());
}

TEST_F(StarTreeTouchTest, OverlappingNodesTheEarlierInTheListWins) {
    StarTree* tree = openSample();
    StarTreeNode* a = named(tree, "A");
    StarTreeNode* b = named(tree, "B");
    // B now lies exactly on A, so distance cannot decide between them and only the order in the
    // node list can.
    b->setPosition(at(a));
    // The call returns whether a node was hit and leaves that node in touchedNode.
    ASSERT_TRUE(tree->isNodeTouched(at(a)));
    EXPECT_EQ(tree->touchedNode, a);
    // A moves onto the root, which comes before it in the list and therefore wins.
    a->setPosition(centre());
    ASSERT_TRUE(tree->isNodeTouched(centre()));
    EXPECT_EQ(tree->touchedNode, tree->rootNode);
    // A hidden node is never hit.
    tree->rootNode->setVisible(false);
    ASSERT_TRUE(tree->isNodeTouched(centre()));
    EXPECT_EQ(tree->touchedNode, a);
}

TEST_F(StarTreeTouchTest, NodeWithoutNoteOrLinkDimsBothButtons) {
    StarTree* tree = openSample();
    // B is opened first because it enables both buttons. Opening C must then switch them off
    // again, not merely leave them in their initial state.
    tree->openNodeDetails(named(tree, "B"));
    tree->openNodeDetails(named(tree, "C"));
    for (eng::MenuItemImage* b : {tree->noteButton, tree->linkButton}) {
        EXPECT_FALSE(b->isEnabled());
        EXPECT_EQ(b->getOpacity(), 50);
    }
}

TEST_F(StarTreeTouchTest, OutsideTouchesCloseTheNoteThenThePanel) {
    StarTree* tree = openSample();
    tap(at(named(tree, "B")));
    advance(0.4f);
    tree->openNote(nullptr);
    EXPECT_TRUE(tree->noteView->isVisible());
    EXPECT_EQ(tree->noteText->getString(), "a note");
    const eng::Vec2 outside(20, 200);
    // The first tap outside closes only the note and the second one the panel, so each tap removes
    // one layer.
    tap(outside);
    EXPECT_FALSE(tree->noteView->isVisible());
    EXPECT_TRUE(tree->detailsOpen);
    tap(outside);
    EXPECT_FALSE(tree->detailsOpen);
    advance(0.3f);
    // Closing slides the panel out through the lower edge, where its y is below zero.
    EXPECT_LT(tree->detailsPanel->getPositionY(), 0);
}

TEST_F(StarTreeTouchTest, CentringRefusesTouchesUntilItEnds) {
    StarTree* tree = openSample();
    // The root has to be away from the centre first, or there would be no movement to wait for.
    swipe(centre(), centre() + eng::Vec2(-200, 100), 0.3f);
    ASSERT_NE(at(tree->rootNode), centre());
    tree->centerMapClicked(tree->centreButton);
    EXPECT_TRUE(tree->autoMoving);
    eng::Touch touch;
    // Returning false declines the touch, so a drag cannot pull at the root while the animation
    // moves it.
    EXPECT_FALSE(tree->onTouchBegan(&touch, nullptr));
    // The movement is still running after 0.5 seconds and over after 0.8.
    advance(0.5f);
    EXPECT_TRUE(tree->autoMoving);
    advance(0.3f);
    EXPECT_FALSE(tree->autoMoving);
    EXPECT_NEAR(at(tree->rootNode).x, centre().x, 0.01f);
    EXPECT_NEAR(at(tree->rootNode).y, centre().y, 0.01f);
    // The tree followed the root: A is back where the first pass put it.
    EXPECT_NEAR(at(named(tree, "A")).distance(centre()), 350, 0.5f);
}

TEST_F(StarTreeTouchTest, TenPointsOfMovementIsADragNotATap) {
    StarTree* tree = openSample();
    StarTreeNode* c = named(tree, "C");
    const eng::Vec2 p = at(c);
    down(p);
    // Ten points are already a drag. The root moves by less than the finger: 0.006 * 350 is 2.1,
    // and 10 / 2.1 gives about 4.76 points.
    move(p + eng::Vec2(10, 0));
    up(p + eng::Vec2(10, 0));
    EXPECT_FALSE(tree->detailsOpen);
    // The drag moved the root, damped: it began 350 points from it.
    EXPECT_NEAR(at(tree->rootNode).x, centre().x + 10 / (0.006f * 350), 0.01f);
    // C has moved along with the root, so its position is read again. A release 9.9 points away
    // still counts as a tap.
    down(at(c));
    up(at(c) + eng::Vec2(9.9f, 0));
    EXPECT_TRUE(tree->detailsOpen);
}

TEST_F(StarTreeTouchTest, TouchedSubtreeStaysBrightAndEmptySpaceRestoresAll) {
    StarTree* tree = openSample();
    StarTreeNode* a = named(tree, "A");
    // The finger stays down here, since the brightness changes when the touch begins and not when
    // it ends.
    down(at(a));
    for (const char* t : {"A", "A1", "A2", "A1x"}) {
        EXPECT_EQ(named(tree, t)->getOpacity(), 255) << t;
        EXPECT_TRUE(named(tree, t)->highlighted) << t;
    }
    for (const char* t : {"B", "C"}) EXPECT_EQ(named(tree, t)->getOpacity(), 60) << t;
    EXPECT_EQ(tree->rootNode->getOpacity(), 60);
    EXPECT_FALSE(tree->rootNode->highlighted);
    // The release 50 points away makes this a drag. A tap would fold A, and the lines to its
    // children that are checked below would be gone.
    up(at(a) + eng::Vec2(50, 0));
    // Lines from the faded root fade into the background; A's own lines keep their colours.
    for (const auto& s : tree->linesDrawNode->getSegments()) {
        if (s.from == at(tree->rootNode)) {
            EXPECT_EQ(s.color, tree->getColorWithID(100));
        }
        if (s.from == at(a)) {
            // The lines from A share one colour, so the id stored in A1 serves for the line to A2
            // too.
            EXPECT_EQ(s.color, tree->getColorWithID(named(tree, "A1")->lineColorId));
        }
    }
    // A drag from empty space moves the root too, and everything is bright again.
    const eng::Vec2 root = at(tree->rootNode);
    swipe(eng::Vec2(100, 600), eng::Vec2(130, 600), 0.2f);
    for (const auto& n : tree->nodes) EXPECT_EQ(n->getOpacity(), 255) << n->title;
    EXPECT_GT(at(tree->rootNode).x, root.x);
}

// However many touches raise nodes, they stay in their own container below the panels.
TEST_F(StarTreeTouchTest, RaisedNodesStayBelowThePanels) {
    StarTree* tree = openSample();
    // Each call raises zCounter, and enough of them bring it past the z order of the panels.
    for (int i = 0; i < 2500; ++i) tree->setOpacityOfChildNodes(tree->rootNode);
    EXPECT_GT(tree->zCounter, StarTree::kPanelZOrder);
    // Z orders are compared only among siblings. While the nodes are children of treeLayer, a high
    // number there cannot lift them over a panel, whose sibling is treeLayer itself.
    for (const auto& n : tree->nodes) EXPECT_EQ(n->getParent(), tree->treeLayer);
    EXPECT_EQ(tree->detailsPanel->getParent(), tree);
    EXPECT_LT(tree->treeLayer->getLocalZOrder(), tree->detailsPanel->getLocalZOrder());
    EXPECT_LT(tree->treeLayer->getLocalZOrder(), tree->menu->getLocalZOrder());
    EXPECT_LT(tree->treeLayer->getLocalZOrder(), tree->themePanel->getLocalZOrder());
    // The lines lie under every node.
    EXPECT_EQ(tree->treeLayer->getChildren().front(), tree->linesDrawNode);
}
