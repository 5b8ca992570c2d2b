// Touches on the editor: panning and the glide, taps and the tap slop, centring, hit order,
// the long press, and a touch cut short when the editor stops taking touches.
#include <cmath>

#include "tests/editor/TouchFixture.h"
#include "ui/Popup_LongPress.h"
#include "ui/Popup_NodeTap.h"

namespace {

class GestureTest : public TouchTest {
protected:
    // A root, "child" 300 points to its right with "grandchild" above it, and "other" on the left.
    int makeMap() {
        const int map = addMap("Gestures");
        const eng::Vec2 c = centre();
        addNode(map, 1, 0, 1, c.x + 300, c.y, "child");
        addNode(map, 2, 1, 2, c.x + 300, c.y + 150, "grandchild");
        addNode(map, 3, 0, 1, c.x - 300, c.y, "other");
        return map;
    }
};

TEST_F(GestureTest, OnlyAQuickSwipeGlides) {
    struct Case {
        float seconds;
        bool glides;
    };
    for (const Case& k : {Case{0.1f, true}, Case{0.3f, false}}) {
        SCOPED_TRACE(k.seconds);
        const int map = makeMap();
        HelloWorld* editor = openMap(map);
        SprtNode* root = editor->rootNode;
        // 60 points on a phone, on empty canvas.
        swipe(eng::Vec2(200, 100), eng::Vec2(260, 100), k.seconds);
        const float released = onScreen(root).x;
        EXPECT_FLOAT_EQ(released, centre().x + 60);
        EXPECT_EQ(editor->inertiaRunning, k.glides);
        advance(1.0f);
        EXPECT_EQ(onScreen(root).x > released + 1, k.glides);
        EXPECT_FALSE(editor->inertiaRunning);
        EXPECT_EQ(editor->selectedNode, nullptr);
        // Every node kept its offset from the root; nothing was stored.
        SprtNode* child = byTitle(editor, "child");
        EXPECT_FLOAT_EQ(child->getPositionX() - root->getPositionX(), 300);
        expectStoreMatchesScreen(editor, map);
        EXPECT_FLOAT_EQ(child->storedX, centre().x + 300);
    }
}

TEST_F(GestureTest, GlideFollowsTheSwipeAndSpendsItsSpeedTickByTick) {
    // 400 points: 50 points on the first tick, 0.4 less on each, 125 ticks of 0.01 s in all.
    const eng::Vec2 start(300, 300);
    for (float degrees : {0.0f, 90.0f, 180.0f, 225.0f}) {
        SCOPED_TRACE(degrees);
        HelloWorld* editor = openMap(makeMap());
        SprtNode* root = editor->rootNode;
        const eng::Vec2 dir(std::cos(degrees * static_cast<float>(M_PI) / 180),
                            std::sin(degrees * static_cast<float>(M_PI) / 180));
        swipe(start, start + dir * 400, 0.1f);
        const eng::Vec2 released = onScreen(root);
        ASSERT_TRUE(editor->inertiaRunning);
        advance(1.2f);
        EXPECT_TRUE(editor->inertiaRunning);
        advance(0.1f);
        EXPECT_FALSE(editor->inertiaRunning);
        const eng::Vec2 glided = onScreen(root) - released;
        EXPECT_NEAR(glided.x, dir.x * 3150, 1.0);
        EXPECT_NEAR(glided.y, dir.y * 3150, 1.0);
    }
}

TEST_F(GestureTest, TouchThatStopsAGlideSelectsNothing) {
    HelloWorld* editor = openMap(makeMap());
    swipe(eng::Vec2(200, 100), eng::Vec2(400, 100), 0.1f);
    ASSERT_TRUE(editor->inertiaRunning);
    advance(kFrame);
    // Right on a node.
    SprtNode* child = byTitle(editor, "child");
    const eng::Vec2 onChild = onScreen(child);
    down(onChild);
    EXPECT_FALSE(editor->inertiaRunning);
    EXPECT_FALSE(editor->isNodeTouched);
    advance(0.4f);  // past the long press
    EXPECT_FALSE(editor->longPressActive);
    up(onChild);
    advance(0.5f);
    EXPECT_EQ(editor->selectedNode, nullptr);
    EXPECT_EQ(editor->tappedNode, nullptr);
    EXPECT_FALSE(editor->autoMoveRunning);
    EXPECT_FALSE(child->buttonsShown);
}

TEST_F(GestureTest, TappedNodeSlidesToTheCentreUnlessItIsThere) {
    const int map = makeMap();
    HelloWorld* editor = openMap(map);
    // The root sits at the centre: selected, no move.
    tap(centre());
    EXPECT_EQ(editor->tappedNode, editor->rootNode);
    EXPECT_FALSE(editor->autoMoveRunning);
    EXPECT_TRUE(editor->nodeTapPopup->isVisible());

    SprtNode* child = byTitle(editor, "child");
    tap(onScreen(child));
    EXPECT_EQ(editor->tappedNode, child);
    EXPECT_EQ(editor->selectedNode, child);
    EXPECT_TRUE(child->buttonsShown);
    EXPECT_TRUE(editor->autoMoveRunning);
    EXPECT_FALSE(editor->nodeTapPopup->isVisible());
    // A touch meanwhile is not taken.
    down(centre());
    EXPECT_FALSE(editor->isNodeTouched);
    up(centre());
    advance(0.2f);
    EXPECT_TRUE(editor->autoMoveRunning);
    EXPECT_FALSE(editor->nodeTapPopup->isVisible());
    advance(0.1f);
    EXPECT_FALSE(editor->autoMoveRunning);
    // The popup opened over the node where it now stands.
    EXPECT_TRUE(editor->nodeTapPopup->isVisible());
    EXPECT_NEAR(editor->nodeTapPopup->getPositionX(), centre().x, 0.01);
    EXPECT_NEAR(onScreen(child).x, centre().x, 0.01);
    EXPECT_NEAR(onScreen(child).y, centre().y, 0.01);
    EXPECT_NEAR(onScreen(editor->rootNode).x, centre().x - 300, 0.01);
    EXPECT_EQ(editor->tappedNode, child);
    // Centring moves the view, not the map.
    expectStoreMatchesScreen(editor, map);
}

TEST_F(GestureTest, TapSlopIsTenTimesTheLayoutScale) {
    struct Case {
        int width, height;
        float moved;
        bool tap;
    };
    for (const Case& k : {Case{1280, 720, 9, true}, Case{1280, 720, 11, false}, Case{2048, 1536, 19, true},
                          Case{2048, 1536, 21, false}}) {
        SCOPED_TRACE(k.moved);
        setUpWindow(k.width, k.height);
        const int map = makeMap();
        HelloWorld* editor = openMap(map);
        SprtNode* child = byTitle(editor, "child");
        const float storedX = child->storedX;
        const eng::Vec2 from = child->getPosition();
        swipe(from, from + eng::Vec2(0, -k.moved), 0.1f);
        advance(0.5f);
        EXPECT_EQ(editor->tappedNode == child, k.tap);
        EXPECT_FLOAT_EQ(child->storedX, storedX);
        EXPECT_FLOAT_EQ(child->storedY, centre().y - (k.tap ? 0 : k.moved));
        expectStoreMatchesScreen(editor, map);
    }
}

TEST_F(GestureTest, OverlappingNodesHitTheEarlierInTheListAndATapNeverReparents) {
    // "under" comes first in the list but is drawn below "over" (level 2 under level 1), and its
    // centre lies inside the pill of "over".
    const int map = addMap("Overlap");
    const eng::Vec2 c = centre();
    addNode(map, 1, 0, 1, c.x - 400, c.y + 200, "parent");
    addNode(map, 2, 1, 2, c.x + 300, c.y - 200, "under");
    addNode(map, 3, 0, 1, c.x + 340, c.y - 200, "over");
    HelloWorld* editor = openMap(map);
    SprtNode* under = byTitle(editor, "under");
    SprtNode* over = byTitle(editor, "over");
    ASSERT_GT(over->getLocalZOrder(), under->getLocalZOrder());
    const auto before = rows(map);

    // A tap, and a long press released where it began.
    for (float hold : {0.05f, 0.4f}) {
        SCOPED_TRACE(hold);
        const eng::Vec2 at(c.x + 320, c.y - 200);
        down(at);
        EXPECT_EQ(editor->selectedNode, under);
        advance(hold);
        EXPECT_EQ(editor->longPressActive, hold > 0.3f);
        up(at);
        advance(0.5f);
        EXPECT_EQ(editor->tappedNode == under, hold < 0.3f);
        ASSERT_TRUE(under->isAlive);
        EXPECT_EQ(under->parentId, 1);
        EXPECT_EQ(rows(map).size(), before.size());
        EXPECT_EQ(rows(map).at(2).parentId, 1);
        EXPECT_EQ(editor->allNodes.size(), 4u);
        // Back where it was for the next round.
        editor->reset(nullptr);
        advance(0.5f);
    }
}

TEST_F(GestureTest, LongPressNeedsAStillFingerForThreeTenths) {
    HelloWorld* editor = openMap(makeMap());
    SprtNode* child = byTitle(editor, "child");
    const eng::Vec2 at = child->getPosition();
    down(at);
    advance(0.25f);
    EXPECT_FALSE(editor->longPressActive);
    advance(0.1f);
    EXPECT_TRUE(editor->longPressActive);
    up(at);
    EXPECT_FALSE(editor->longPressActive);
    advance(0.5f);
    EXPECT_EQ(editor->tappedNode, nullptr);  // a long press is no tap

    // Moved past the slop before the timer: a drag, no long press.
    down(onScreen(child));
    advance(0.1f);
    move(child->getPosition() + eng::Vec2(0, -11));
    advance(0.3f);
    EXPECT_FALSE(editor->longPressActive);
    up(onScreen(child));
}

TEST_F(GestureTest, AlertDuringATouchEndsTheLongPressTimerAndTheDrag) {
    // The rate prompt comes up 1.0 s after the editor's second stage, while a finger is down.
    app()->rating.nodesCreatedThisVersion = app()->rating.ratePromptThreshold + 1;
    const int map = makeMap();
    HelloWorld* editor = openMap(map, 1.05f);
    ASSERT_EQ(editor->alertPopup, nullptr);
    SprtNode* child = byTitle(editor, "child");
    const eng::Vec2 at = child->getPosition();
    down(at);
    advance(0.2f);
    ASSERT_NE(editor->alertPopup, nullptr);
    EXPECT_FALSE(editor->appActive);
    advance(0.3f);  // the long press would have fired by now
    EXPECT_FALSE(editor->longPressActive);
    up(at);
    advance(0.5f);
    EXPECT_FALSE(editor->longPressActive);
    EXPECT_FALSE(editor->nodesLocked);
    EXPECT_EQ(editor->tappedNode, nullptr);
    editor->hide_alert_popup();

    // A locked subtree being dragged when an alert comes: unlocked, left where it is, stored.
    SprtNode* grandchild = byTitle(editor, "grandchild");
    down(onScreen(child));
    advance(0.35f);
    ASSERT_TRUE(editor->longPressActive);
    ASSERT_TRUE(editor->nodesLocked);
    for (int i = 1; i <= 10; ++i) {
        move(at + eng::Vec2(0, -6.0f * i));
        advance(kFrame);
    }
    editor->openDeleteWarning(false);
    EXPECT_FALSE(editor->nodesLocked);
    EXPECT_EQ(child->textureColorId, child->displayColorId);
    move(at + eng::Vec2(0, -200));
    advance(0.1f);
    up(at + eng::Vec2(0, -200));
    advance(0.1f);
    EXPECT_NEAR(child->storedY, centre().y - 60, 0.01);
    EXPECT_NEAR(grandchild->storedY, centre().y + 150 - 60, 0.01);
    expectStoreMatchesScreen(editor, map);
    EXPECT_FALSE(editor->isNodeTouched);
}

TEST_F(GestureTest, DropCandidateUnderTheFingerWobbles) {
    HelloWorld* editor = openMap(makeMap());
    SprtNode* child = byTitle(editor, "child");
    SprtNode* other = byTitle(editor, "other");
    const eng::Vec2 at = child->getPosition();
    down(at);
    for (int i = 1; i <= 20; ++i) {
        move(at + (other->getPosition() - at) * (i / 20.0f));
        advance(kFrame);
    }
    EXPECT_TRUE(other->isAnimating);
    EXPECT_EQ(editor->wobblingNode, other);
    // Off it again: the wobble stops.
    move(eng::Vec2(200, 650));
    advance(kFrame);
    EXPECT_FALSE(other->isAnimating);
    up(eng::Vec2(200, 650));
    advance(0.1f);
    EXPECT_FALSE(editor->nodeAnimationRunning);
}

}  // namespace
