// Deleting nodes with their subtrees, deleting the whole map from its root, and collapsing and
// expanding branches.
#include "engine/MenuItemImage.h"
#include "tests/editor/TouchFixture.h"

namespace {

class SubtreeTest : public TouchTest {
protected:
    // root ─┬─ A (1) ── A1 (2) ─┬─ A11 (3)
    //       │                   └─ A12 (4)
    //       └─ B (5)
    int makeMap() {
        const int map = addMap("Subtrees");
        const eng::Vec2 c = centre();
        addNode(map, 1, 0, 1, c.x + 300, c.y, "A");
        addNode(map, 2, 1, 2, c.x + 300, c.y + 150, "A1");
        addNode(map, 3, 2, 3, c.x + 470, c.y + 200, "A11");
        addNode(map, 4, 2, 3, c.x + 130, c.y + 200, "A12");
        addNode(map, 5, 0, 1, c.x - 300, c.y, "B");
        return map;
    }
};

TEST_F(SubtreeTest, DeletingTakesTheSubtreeOffScreenAndOutOfTheStore) {
    const int map = makeMap();
    HelloWorld* editor = openMap(map);
    SprtNode* a1 = byTitle(editor, "A1");

    editor->deleteNode(byTitle(editor, "A11"));
    EXPECT_EQ(a1->childCount, 1);
    expectStoreMatchesScreen(editor, map);

    // The last child gone: no collapse button on the parent any more.
    editor->deleteNode(byTitle(editor, "A12"));
    EXPECT_EQ(a1->childCount, 0);
    a1->setButtonVisibility(true);
    EXPECT_FALSE(a1->collapseButton->isVisible());

    // A branch with a tapped node in it: every pointer to it is let go.
    SprtNode* a = byTitle(editor, "A");
    tap(onScreen(a1));
    ASSERT_EQ(editor->tappedNode, a1);
    editor->deleteNode(a);
    EXPECT_EQ(editor->tappedNode, nullptr);
    EXPECT_EQ(editor->pictureTargetNode, nullptr);
    EXPECT_EQ(editor->selectedNode, nullptr);
    EXPECT_EQ(editor->rootNode->childCount, 1);
    EXPECT_EQ(rows(map).size(), 1u);
    expectStoreMatchesScreen(editor, map);
    // The centring that was running ends without opening anything for the deleted node.
    advance(0.5f);
    EXPECT_FALSE(editor->autoMoveRunning);

    // Deleting a node twice changes nothing the second time.
    editor->deleteNode(a);
    EXPECT_EQ(editor->rootNode->childCount, 1);
    EXPECT_EQ(editor->allNodes.size(), 2u);
}

TEST_F(SubtreeTest, DeletingTheRootDeletesTheMapAndForgetsItsSettings) {
    const int other = addMap("Other");
    addNode(other, 1, 0, 1, centre().x + 300, centre().y, "elsewhere");
    const int map = makeMap();
    settings()->setIntegerForKey(AppManager::keyWithId("CURRENT_THEME_%d", map), 2);
    settings()->setIntegerForKey(AppManager::keyWithId("CREATED_MAP_NODES_%d", map), 9);
    HelloWorld* editor = openMap(map);
    editor->deleteNode(editor->rootNode);
    advance(0.1f);
    EXPECT_TRUE(rows(map).empty());
    EXPECT_EQ(db()->getTitleOfMap(map), "");
    EXPECT_EQ(rows(other).size(), 1u);
    EXPECT_EQ(settings()->getIntegerForKey(AppManager::keyWithId("CURRENT_THEME_%d", map), -7), 5);
    EXPECT_EQ(settings()->getIntegerForKey(AppManager::keyWithId("CREATED_MAP_NODES_%d", map), -7), 0);
    EXPECT_EQ(settings()->getIntegerForKey(AppManager::keyWithId("MAP_TYPE_%d", map), -7), -1);
    EXPECT_EQ(settings()->getIntegerForKey("LAST_OPENED_MAP", 0), -1);
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(dynamic_cast<HelloWorld*>(scene->getChildren().front()), nullptr);

    // The next map takes the id again, and nothing of the old map comes with it.
    const int next = addMap("Next");
    ASSERT_EQ(next, map);
    EXPECT_TRUE(rows(next).empty());
    EXPECT_EQ(openMap(next)->currentTheme, 5);
}

TEST_F(SubtreeTest, ExpandShowsTheSubtreeDownToCollapsedNodes) {
    const int map = makeMap();
    HelloWorld* editor = openMap(map);
    SprtNode* a = byTitle(editor, "A");
    SprtNode* a1 = byTitle(editor, "A1");
    SprtNode* a11 = byTitle(editor, "A11");
    a1->collapseNodes(nullptr);
    a->collapseNodes(nullptr);
    EXPECT_FALSE(a1->isShown);
    EXPECT_FALSE(a11->isShown);
    a->expandNodes(nullptr);
    EXPECT_TRUE(a1->isShown);
    EXPECT_FALSE(a11->isShown);
    EXPECT_FALSE(byTitle(editor, "A12")->isShown);
    EXPECT_TRUE(byTitle(editor, "B")->isShown);

    // Reaching a node inside collapsed branches expands every one on the way.
    a->collapseNodes(nullptr);
    editor->checkIfNodeCollapsed(a11);
    EXPECT_TRUE(a11->isShown);
    EXPECT_TRUE(a1->isShown);
    EXPECT_FALSE(a->isCollapsed);
    EXPECT_FALSE(a1->isCollapsed);

    // Folding is not stored: the map opens expanded.
    a->collapseNodes(nullptr);
    editor = openMap(map);
    for (const auto& n : editor->allNodes) EXPECT_TRUE(n->isShown) << n->title;
}

}  // namespace
