/*
 * Checks how stored rows become the editor's tree of nodes, and how that tree is then numbered,
 * searched, culled and panned. A case writes its map and rows to the store first and opens the map
 * afterwards, because opening is what plots them. The root comes from the map itself; the other
 * nodes hang under it through their parent ids. Opening again plots from the store anew, so that
 * step shows what was really saved, and node pointers taken before it are looked up again.
 */
#include <string>
#include <vector>

#include "tests/editor/EditorFixture.h"
#include "theme/ThemeTable.h"

namespace {

class PlottingTest : public EditorTest {
protected:
    // root 0 ─ 1 ─ 2 ─ 7
    //        └ 3
    int makeChainMap() {
        // After the map come a node's id, its parent's id and its level. Parents are written
        // before their children, and ids 4 to 6 are left out so that the highest id differs from
        // the number of nodes.
        const int map = addMap("Chain");
        const eng::Vec2 c = centre();
        addNode(map, 1, 0, 1, c.x + 300, c.y, "one");
        addNode(map, 2, 1, 2, c.x + 300, c.y + 150, "two");
        addNode(map, 7, 2, 3, c.x + 300, c.y + 300, "seven");
        addNode(map, 3, 0, 1, c.x - 300, c.y, "three");
        return map;
    }
};

TEST_F(PlottingTest, ShowMapNumbersTheTreeAndRaisesNextNodeId) {
    HelloWorld* editor = openMap(makeChainMap());
    ASSERT_NE(editor, nullptr);
    // Four rows plus the root, which has no row of its own.
    ASSERT_EQ(editor->allNodes.size(), 5u);

    SprtNode* root = editor->allNodes.front().get();
    EXPECT_EQ(editor->rootNode, root);
    EXPECT_TRUE(root->isRoot);
    EXPECT_EQ(root->nodeId, 0);
    EXPECT_EQ(root->level, 0);
    EXPECT_EQ(root->hierarchyId(), "1");
    // The root is its own parent, so a walk up the tree has to stop at isRoot; it never meets
    // null.
    EXPECT_EQ(root->parent, root);
    EXPECT_EQ(root->title, "Chain");
    // The next id is the highest one in use plus one, 7 + 1, and not the node count of 5.
    EXPECT_EQ(editor->nextNodeId, 8);

    struct Expected {
        const char* title;
        int nodeId, parentId, level;
        const char* hierarchyId;
    };
    // A hierarchy id is the parent's id plus the child's place among its siblings: "three" is the
    // root's second child, hence 1.2, although its row comes last.
    const Expected rows[] = {
        {"one", 1, 0, 1, "1.1"},
        {"two", 2, 1, 2, "1.1.1"},
        {"seven", 7, 2, 3, "1.1.1.1"},
        {"three", 3, 0, 1, "1.2"},
    };
    for (const Expected& e : rows) {
        SCOPED_TRACE(e.title);
        SprtNode* n = byTitle(editor, e.title);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->nodeId, e.nodeId);
        EXPECT_EQ(n->parentId, e.parentId);
        EXPECT_EQ(n->level, e.level);
        EXPECT_EQ(n->hierarchyId(), e.hierarchyId);
        // Parents draw over their descendants.
        EXPECT_EQ(n->getLocalZOrder(), HelloWorld::kFirstTopZOrder - e.level);
        // The appearance animation has ended on the stored offset from the root.
        EXPECT_FLOAT_EQ(n->getPositionX(), n->storedX);
        EXPECT_FLOAT_EQ(n->getPositionY(), n->storedY);
        EXPECT_FLOAT_EQ(n->getScale(), 1.0f);
    }
    // Only direct children count: "one" and "three".
    EXPECT_EQ(root->childCount, 2);
    // Literal values pin the constant, which the loop above would simply follow: 1000 at level 2
    // means 1002 at level 0, and so 999 at level 3.
    EXPECT_EQ(byTitle(editor, "two")->getLocalZOrder(), 1000);
    EXPECT_EQ(byTitle(editor, "seven")->getLocalZOrder(), 999);
}

TEST_F(PlottingTest, DeletedChildLeavesAGapInHierarchyIdsUntilReopened) {
    const int map = addMap("Gaps");
    addNode(map, 1, 0, 1, centre().x + 320, centre().y, "first");
    HelloWorld* editor = openMap(map);
    SprtNode* root = editor->rootNode;
    ASSERT_EQ(byTitle(editor, "first")->hierarchyId(), "1.1");

    editor->deleteNode(byTitle(editor, "first"));
    EXPECT_EQ(root->childCount, 0);
    // Deleting lowers childCount but not childSerial. The next child takes serial 2 and becomes
    // 1.2, so an id already given out is not reused while the map stays open.
    EXPECT_EQ(root->childSerial, 1);
    EXPECT_EQ(db()->getNoOfNodesInMap(map), 0);
    EXPECT_EQ(editor->allNodes.size(), 1u);

    editor->addNewNode(root, "second");
    SprtNode* second = byTitle(editor, "second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->hierarchyId(), "1.2");
    // Node ids are not reused either: 1 was taken by the deleted node.
    EXPECT_EQ(second->nodeId, 2);
    EXPECT_EQ(root->childCount, 1);
    EXPECT_EQ(db()->getNoOfNodesInMap(map), 1);

    // Reopening numbers densely again, in plotting order.
    editor = openMap(map);
    EXPECT_EQ(byTitle(editor, "second")->hierarchyId(), "1.1");
    // Only the hierarchy id is renumbered. The stored node id is still 2, so the next one is 3.
    EXPECT_EQ(editor->nextNodeId, 3);
}

TEST_F(PlottingTest, LookupsFallBackToTheLastNodeAndNeverToAnEmptyList) {
    const int map = makeChainMap();
    // A map id without a row: the editor starts but plots nothing.
    HelloWorld* editor = openMap(map + 100);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->allNodes.empty());
    // Null comes back only while nothing is plotted.
    EXPECT_EQ(editor->getNodeWithID(1), nullptr);
    EXPECT_EQ(editor->getNodeWithHierarchyID("1"), nullptr);
    EXPECT_EQ(editor->getNodeWithTitle("one"), nullptr);

    // Rows whose parent cannot be found while nothing is plotted are skipped, not attached.
    app()->session.currentMapId = map;
    // The first row names parent 0, but no root is plotted to match it, and the rows below it find
    // no parent in turn.
    db()->getNodesFromDB(map);
    EXPECT_TRUE(editor->allNodes.empty());
    editor->plotNode(10, 10, false, 4, 1, nullptr, false, false, "orphan", "", "", 1, 0, "");
    EXPECT_TRUE(editor->allNodes.empty());

    editor = openMap(map);
    SprtNode* last = editor->allNodes.back().get();
    // A miss returns the last node instead of null, so a caller that needs an exact match must
    // compare the result with what it asked for.
    EXPECT_EQ(editor->getNodeWithID(42), last);
    EXPECT_EQ(editor->getNodeWithHierarchyID("9.9"), last);
    EXPECT_EQ(editor->getNodeWithTitle("nobody"), last);
    EXPECT_EQ(editor->getNodeWithID(2)->title, "two");
    EXPECT_EQ(editor->getNodeWithHierarchyID("1.2")->title, "three");
    EXPECT_EQ(editor->getNodeWithTitle("seven")->nodeId, 7);
}

TEST_F(PlottingTest, DuplicateIdsResolveToTheFirstLiveNode) {
    const int map = addMap("Twins");
    addNode(map, 5, 0, 1, centre().x + 200, centre().y, "first five");
    addNode(map, 5, 0, 1, centre().x - 200, centre().y, "second five");
    addNode(map, 6, 5, 2, centre().x + 200, centre().y + 100, "under five");
    HelloWorld* editor = openMap(map);
    SprtNode* first = byTitle(editor, "first five");
    EXPECT_EQ(editor->getNodeWithID(5), first);
    // A child's parent is resolved by the same first match, so the second five gets no children.
    EXPECT_EQ(byTitle(editor, "under five")->parent, first);
    editor->deleteNode(first);
    EXPECT_EQ(editor->getNodeWithID(5), byTitle(editor, "second five"));
    // Renumbered nodes are found by their new id only.
    SprtNode* second = byTitle(editor, "second five");
    // The id is changed directly on the node, so the lookup has to go by the current value and not
    // by one remembered from plotting.
    second->nodeId = 9;
    EXPECT_EQ(editor->getNodeWithID(9), second);
    EXPECT_EQ(editor->getNodeWithID(5), editor->allNodes.back().get());
}

TEST_F(PlottingTest, RowWithUnknownParentComesUnderTheRoot) {
    const int map = addMap("Orphans");
    addNode(map, 1, 0, 1, centre().x + 200, centre().y, "known");
    addNode(map, 2, 99, 2, centre().x + 200, centre().y + 100, "lost");
    HelloWorld* editor = openMap(map);
    SprtNode* lost = byTitle(editor, "lost");
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->parent, editor->rootNode);
    // The row says level 2, but the level follows the parent actually used: one below the root.
    EXPECT_EQ(lost->level, 1);
    EXPECT_EQ(lost->hierarchyId(), "1.2");
}

TEST_F(PlottingTest, TitleCommaCodeBecomesACommaBeforeStoring) {
    const int map = addMap("Commas");
    HelloWorld* editor = openMap(map);
    // Each "~!#" stands for one comma, so this title becomes "a,b,c".
    editor->addNewNode(editor->rootNode, "a~!#b~!#c");
    EXPECT_NE(byTitle(editor, "a,b,c"), nullptr);
    editor = openMap(map);
    EXPECT_NE(byTitle(editor, "a,b,c"), nullptr);
}

TEST_F(PlottingTest, CullingShowsANodeExactlyWhileItsPillMayOverlapTheWindow) {
    const int map = addMap("Cull");
    addNode(map, 1, 0, 1, centre().x + 100, centre().y, "edge");
    HelloWorld* editor = openMap(map);
    SprtNode* n = byTitle(editor, "edge");
    ASSERT_NE(n, nullptr);
    // Sizes are measured on the plotted node because the pill's width depends on its title.
    const float w = n->nodeWidth, h = n->getContentSize().height;
    const float sw = static_cast<float>(editor->screenWidth), sh = static_cast<float>(editor->screenHeight);
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);

    struct Case {
        float x, y;
        bool visible;
    };
    // A node's position is its centre, so the limits lie half a pill outside the window and are
    // inclusive. With a pill 100 wide and a window 1280 wide, x from -50 to 1330 is shown, while
    // -51 and 1331 are hidden.
    const Case cases[] = {
        {-w / 2, sh / 2, true},           {-w / 2 - 1, sh / 2, false},  // left edge
        {sw + w / 2, sh / 2, true},       {sw + w / 2 + 1, sh / 2, false},
        {sw + w / 2 + 10, sh / 2, false},                               // 10 points past the right edge
        {sw / 2, -h / 2, true},           {sw / 2, -h / 2 - 1, false},  // bottom
        {sw / 2, sh + h / 2, true},       {sw / 2, sh + h / 2 + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
        n->setPosition(c.x, c.y);
        editor->chkIfNodeInside(n);
        EXPECT_EQ(n->isVisible(), c.visible);
    }

    // Collapsed and hidden nodes keep their visibility.
    n->setPosition(-10 * w, sh / 2);
    n->setVisible(true);
    n->isCollapsed = true;
    editor->chkIfNodeInside(n);
    EXPECT_TRUE(n->isVisible());
    // Cleared first, so that the next check rests on the hidden state alone. The node then goes to
    // the middle of the window, where culling would otherwise show it.
    n->isCollapsed = false;
    n->setVisibility(false);
    n->setPosition(sw / 2, sh / 2);
    editor->chkIfNodeInside(n);
    EXPECT_FALSE(n->isVisible());
}

TEST_F(PlottingTest, PanningMovesTheLayerNotTheNodesAndKeepsStoredPlaces) {
    HelloWorld* editor = openMap(makeChainMap());
    SprtNode* root = editor->rootNode;
    SprtNode* seven = byTitle(editor, "seven");
    const float storedX = seven->storedX, storedY = seven->storedY;
    const eng::Vec2 rootAt = root->getPosition(), sevenAt = seven->getPosition();
    // The pan is worked out from these three values, so they are set before the call. The layer
    // moves by finger minus start, here (-400, 120); the 5 point offset of the touch from the
    // root's centre drops out.
    editor->layerAtTouch = editor->nodesLayer->getPosition();
    editor->touchStartPoint = root->getPosition() + eng::Vec2(5, 5);
    editor->fingerPoint = editor->touchStartPoint + eng::Vec2(-400, 120);
    editor->moveAllNodesOnFingerMove(true);
    EXPECT_FLOAT_EQ(onScreen(root).x, centre().x - 400);
    EXPECT_FLOAT_EQ(onScreen(root).y, centre().y + 120);
    EXPECT_FLOAT_EQ(onScreen(seven).x, storedX - 400);
    EXPECT_FLOAT_EQ(onScreen(seven).y, storedY + 120);
    // Node positions are relative to the layer, so they stay exactly equal and a pan leaves
    // nothing to write back to the stored places.
    EXPECT_EQ(root->getPosition(), rootAt);
    EXPECT_EQ(seven->getPosition(), sevenAt);
    EXPECT_FLOAT_EQ(seven->storedX, storedX);
    EXPECT_FLOAT_EQ(seven->storedY, storedY);
}

}  // namespace
