// Cross-links in the editor: resolving stored texts when a map opens, the markers, strokes,
// removing links by hand and with deleted or moved nodes, and linking by a drop with Shift held.
// The stored texts are read back from Nodes.db after each step.
#include <cmath>
#include <string>
#include <vector>

#include "engine/DrawNode.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "map/LinkedIds.h"
#include "tests/editor/TouchFixture.h"

namespace {

class CrossLinksTest : public TouchTest {
protected:
    // root ─┬─ N (3) ── N1 (22, the highest id)
    //       ├─ P4 (4), P9 (9), P15 (15)
    //       ├─ X (20)
    //       └─ Y (21)
    int makeMap() {
        const int map = addMap("Links");
        const eng::Vec2 c = centre();
        addNode(map, 3, 0, 1, c.x - 350, c.y + 150, "N");
        addNode(map, 22, 3, 2, c.x - 480, c.y + 250, "N1");
        addNode(map, 4, 0, 1, c.x + 350, c.y + 200, "P4");
        addNode(map, 9, 0, 1, c.x + 350, c.y, "P9");
        addNode(map, 15, 0, 1, c.x + 350, c.y - 200, "P15");
        addNode(map, 20, 0, 1, c.x - 250, c.y - 200, "X");
        addNode(map, 21, 0, 1, c.x, c.y - 280, "Y");
        return map;
    }

    // The stored linked-ids text of a node (node id 0: the map row's).
    std::string storedLinks(int mapId, int nodeId) const {
        sqlite3* handle = nullptr;
        std::string out = "<no row>";
        if (sqlite3_open((dir_ + "/Nodes.db").c_str(), &handle) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            const char* sql = nodeId == 0
                                  ? "select map_linked_str from table_map where map_id=?"
                                  : "select node_linked_str from table_node where root_id=? and node_id=?";
            if (sqlite3_prepare_v2(handle, sql, -1, &st, nullptr) == SQLITE_OK) {
                sqlite3_bind_int(st, 1, mapId);
                if (nodeId != 0) sqlite3_bind_int(st, 2, nodeId);
                if (sqlite3_step(st) == SQLITE_ROW) {
                    const unsigned char* t = sqlite3_column_text(st, 0);
                    out = t ? reinterpret_cast<const char*>(t) : "";
                }
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(handle);
        return out;
    }

    // The link strokes drawn now (segments in the link colour), as (from, to) pairs.
    static std::vector<std::pair<eng::Vec2, eng::Vec2>> strokes(HelloWorld* editor) {
        std::vector<std::pair<eng::Vec2, eng::Vec2>> out;
        for (const auto& s : editor->linesDrawNode->getSegments()) {
            if (std::abs(s.color.a - HelloWorld::kLinkLineAlpha / 255.f) < 1e-3f ||
                std::abs(s.color.a - HelloWorld::kLinkLineNightAlpha / 255.f) < 1e-3f)
                out.push_back({s.from, s.to});
        }
        return out;
    }
    static bool hasStroke(HelloWorld* editor, const SprtNode* from, const SprtNode* to) {
        for (const auto& [a, b] : strokes(editor)) {
            if (a == from->getPosition() && b == to->getPosition()) return true;
        }
        return false;
    }

    // Each link's arrow and remove button sit where the rule places them for that link.
    static void expectMarkersPaired(const SprtNode* n) {
        ASSERT_EQ(n->linkArrows.size(), n->linkedNodes.size());
        ASSERT_EQ(n->removeLinkButtons.size(), n->linkedNodes.size());
        for (size_t i = 0; i < n->linkedNodes.size(); ++i) {
            const SprtNode* o = n->linkedNodes[i];
            const double angle = std::atan2(o->storedY - n->storedY, o->storedX - n->storedX);
            const double d = std::hypot(o->storedX - n->storedX, o->storedY - n->storedY);
            const eng::Vec2 at = n->linkArrows[i]->getPosition();
            EXPECT_NEAR(at.x, std::cos(angle) * d / 2, 0.01) << i;
            EXPECT_NEAR(at.y, n->getContentSize().height / 2 + std::sin(angle) * d / 2, 0.01) << i;
            EXPECT_NEAR(n->linkArrows[i]->getRotation(), -angle * 180 / M_PI, 0.01) << i;
            EXPECT_EQ(n->removeLinkButtons[i]->getPosition(), at) << i;
        }
    }

    static void holdShift(bool held) {
        eng::Director::getInstance()->getEventDispatcher()->queueShift(held);
        advance(kFrame);
    }
};

TEST_F(CrossLinksTest, OpeningResolvesStoredTextsAndRewritesWhatItDropped) {
    struct Case {
        int nodeId;
        const char* stored;
        std::vector<int> links;
        const char* rewritten;
    };
    const Case cases[] = {
        {20, "3,3", {3}, "3"},                 // a repeat is dropped
        {20, ",4,,9,", {4, 9}, "4,9"},         // empty pieces
        {20, "15,4,9", {15, 4, 9}, "15,4,9"},  // order kept, nothing to rewrite
        {20, "x", {0}, "0"},                   // no digits: the root
        {20, "20,99", {}, ""},                 // its own id and an unknown id
        {0, "22,99,x", {22}, "22"},            // the root: x is its own id
        {0, ",15,", {15}, "15"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.nodeId) + " " + k.stored);
        const int map = makeMap();
        db()->updateLinkedStr(k.nodeId, map, k.stored);
        HelloWorld* editor = openMap(map);
        SprtNode* n = editor->findNodeWithID(k.nodeId);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->linkedIds(), k.links);
        EXPECT_EQ(n->linkedIdsString, k.rewritten);
        EXPECT_EQ(storedLinks(map, k.nodeId), k.rewritten);
        expectMarkersPaired(n);
        // Each link drawn once, from the node to the linked node.
        EXPECT_EQ(strokes(editor).size(), k.links.size());
        for (SprtNode* o : n->linkedNodes) EXPECT_TRUE(hasStroke(editor, n, o)) << o->nodeId;
    }
}

TEST_F(CrossLinksTest, RemovingTheMiddleLinkKeepsTheOthersPairedAndStoresAtOnce) {
    const int map = makeMap();
    db()->updateLinkedStr(20, map, "4,9,15");
    db()->updateLinkedStr(0, map, "9,21");
    HelloWorld* editor = openMap(map);
    SprtNode* x = editor->findNodeWithID(20);
    x->removeLinkBtnClicked(x->removeLinkButtons[1]);
    EXPECT_EQ(x->linkedIds(), (std::vector<int>{4, 15}));
    EXPECT_EQ(storedLinks(map, 20), "4,15");
    expectMarkersPaired(x);
    EXPECT_FALSE(hasStroke(editor, x, editor->findNodeWithID(9)));
    EXPECT_TRUE(hasStroke(editor, x, editor->findNodeWithID(15)));

    // The root's links live in the map row.
    SprtNode* root = editor->rootNode;
    ASSERT_EQ(root->linkedIds(), (std::vector<int>{9, 21}));
    root->removeLinkBtnClicked(root->removeLinkButtons[0]);
    EXPECT_EQ(storedLinks(map, 0), "21");
    EXPECT_EQ(storedLinks(map, 20), "4,15");

    editor = openMap(map);
    EXPECT_EQ(editor->findNodeWithID(20)->linkedIds(), (std::vector<int>{4, 15}));
    EXPECT_EQ(editor->rootNode->linkedIds(), (std::vector<int>{21}));
}

TEST_F(CrossLinksTest, MarkersShowButtonsOnlyWhileSelectedAndArrowsOtherwise) {
    const int map = makeMap();
    db()->updateLinkedStr(20, map, "4,9");
    HelloWorld* editor = openMap(map);
    SprtNode* x = editor->findNodeWithID(20);
    auto shown = [](const auto& list) {
        int count = 0;
        for (const auto* n : list) count += n->isVisible();
        return count;
    };
    EXPECT_EQ(shown(x->linkArrows), 2);
    EXPECT_EQ(shown(x->removeLinkButtons), 0);
    tap(onScreen(x));
    advance(0.5f);
    EXPECT_EQ(shown(x->linkArrows), 0);
    EXPECT_EQ(shown(x->removeLinkButtons), 2);
    // A finger on a node hides every arrow until it lifts.
    editor->checkForSelecetedOpenNode();
    SprtNode* y = editor->findNodeWithID(21);
    down(onScreen(y));
    EXPECT_EQ(shown(x->linkArrows), 0);
    up(onScreen(y));
    advance(0.5f);
    EXPECT_EQ(shown(x->linkArrows), 2);
}

TEST_F(CrossLinksTest, DeletingANodeTakesItAndItsSubtreeOutOfEveryLinkAndStaysSoWhenReopened) {
    const int map = makeMap();
    db()->updateLinkedStr(20, map, "4,9,15");
    db()->updateLinkedStr(21, map, "9,22,3");
    db()->updateLinkedStr(0, map, "22,9");
    db()->updateLinkedStr(22, map, "9");
    HelloWorld* editor = openMap(map);
    editor->deleteNode(editor->findNodeWithID(9));
    EXPECT_EQ(storedLinks(map, 20), "4,15");
    EXPECT_EQ(storedLinks(map, 21), "22,3");
    EXPECT_EQ(storedLinks(map, 0), "22");
    EXPECT_EQ(storedLinks(map, 22), "");
    expectMarkersPaired(editor->findNodeWithID(20));

    // N goes with N1: links to N1 go too, in memory and in the store.
    editor->deleteNode(editor->findNodeWithID(3));
    EXPECT_TRUE(editor->findNodeWithID(21)->linkedNodes.empty());
    EXPECT_TRUE(editor->rootNode->linkedNodes.empty());
    EXPECT_EQ(storedLinks(map, 21), "");
    EXPECT_EQ(storedLinks(map, 0), "");
    EXPECT_EQ(strokes(editor).size(), 2u);  // X to P4 and P15

    // Reopened, and a new node takes the highest id that N1 had: nobody links to it.
    editor = openMap(map);
    EXPECT_TRUE(editor->findNodeWithID(21)->linkedNodes.empty());
    EXPECT_TRUE(editor->rootNode->linkedNodes.empty());
    editor->addNewNode(editor->rootNode, "fresh");
    SprtNode* fresh = byTitle(editor, "fresh");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->nodeId, 22);
    for (const auto& n : editor->allNodes) EXPECT_FALSE(n->isLinkedTo(fresh)) << n->title;
    EXPECT_EQ(editor->findNodeWithID(20)->linkedIds(), (std::vector<int>{4, 15}));
}

TEST_F(CrossLinksTest, AMovedSubtreeLosesItsLinksAndLinksIntoIt) {
    const int map = makeMap();
    db()->updateLinkedStr(20, map, "22,4");
    db()->updateLinkedStr(22, map, "4");
    HelloWorld* editor = openMap(map);
    dragTo(editor->findNodeWithID(3), editor->findNodeWithID(15)->getPosition());
    SprtNode* n = byTitle(editor, "N");
    SprtNode* n1 = byTitle(editor, "N1");
    ASSERT_NE(n1, nullptr);
    EXPECT_EQ(n->parent, editor->findNodeWithID(15));
    EXPECT_TRUE(n1->linkedNodes.empty());
    EXPECT_EQ(storedLinks(map, n1->nodeId), "");
    EXPECT_EQ(editor->findNodeWithID(20)->linkedIds(), (std::vector<int>{4}));
    EXPECT_EQ(storedLinks(map, 20), "4");
    editor = openMap(map);
    EXPECT_EQ(editor->findNodeWithID(20)->linkedIds(), (std::vector<int>{4}));
}

TEST_F(CrossLinksTest, StrokesGoToHiddenLinkedNodesButNeverFromHiddenNodes) {
    const int map = makeMap();
    db()->updateLinkedStr(20, map, "22");  // X to N1, under N
    db()->updateLinkedStr(22, map, "15");  // N1 to P15
    HelloWorld* editor = openMap(map);
    SprtNode* x = editor->findNodeWithID(20);
    SprtNode* n1 = editor->findNodeWithID(22);
    SprtNode* p15 = editor->findNodeWithID(15);
    EXPECT_TRUE(hasStroke(editor, x, n1));
    EXPECT_TRUE(hasStroke(editor, n1, p15));
    editor->findNodeWithID(3)->collapseNodes(nullptr);
    EXPECT_FALSE(n1->isShown);
    EXPECT_TRUE(hasStroke(editor, x, n1));
    EXPECT_FALSE(hasStroke(editor, n1, p15));
    EXPECT_EQ(strokes(editor).size(), 1u);
    editor->findNodeWithID(3)->expandNodes(nullptr);
    EXPECT_EQ(strokes(editor).size(), 2u);
}

TEST_F(CrossLinksTest, StrokesFollowThePan) {
    const int map = makeMap();
    db()->updateLinkedStr(20, map, "4");
    HelloWorld* editor = openMap(map);
    SprtNode* x = editor->findNodeWithID(20);
    SprtNode* p4 = editor->findNodeWithID(4);
    const eng::Vec2 empty = centre() + eng::Vec2(100, 250);
    swipe(empty, empty + eng::Vec2(-60, -40), 0.3f);
    advance(kFrame);
    EXPECT_NE(onScreen(x), eng::Vec2(x->storedX, x->storedY));
    EXPECT_TRUE(hasStroke(editor, x, p4));
    EXPECT_EQ(strokes(editor).size(), 1u);
}

TEST_F(CrossLinksTest, UnderNightModeStrokesStayVisibleAtTheSameWidth) {
    const int map = makeMap();
    db()->updateLinkedStr(20, map, "4");
    HelloWorld* editor = openMap(map);
    // What a stroke adds over the background: its grey times its alpha (the background is
    // white or black, so this is how far it stands out from black).
    auto stroke = [&]() {
        for (const auto& seg : editor->linesDrawNode->getSegments()) {
            if (seg.from == editor->findNodeWithID(20)->getPosition()) return seg;
        }
        ADD_FAILURE() << "no stroke";
        return eng::DrawNode::Segment{};
    };
    const auto day = stroke();
    editor->changeTheme(3);  // Night Mode: a black background
    advance(kFrame);
    const auto night = stroke();
    EXPECT_FLOAT_EQ(night.radius, day.radius);
    // On black the day grey would show as #171717; at least a third of white is wanted.
    EXPECT_LT(day.color.r * day.color.a * 255, 0x18);
    EXPECT_GT(night.color.r * night.color.a * 255, 255 / 3.0);
}

TEST_F(CrossLinksTest, DropWithShiftLinksInsteadOfMovingAndRefusesARepeat) {
    const int map = makeMap();
    db()->updateLinkedStr(20, map, "9");
    HelloWorld* editor = openMap(map);
    SprtNode* x = editor->findNodeWithID(20);
    SprtNode* p4 = editor->findNodeWithID(4);
    const eng::Vec2 began = x->getPosition();
    const auto before = rows(map);

    holdShift(true);
    dragTo(x, p4->getPosition());
    holdShift(false);
    // Still X, under the root, where the drag began; the link stored and drawn.
    EXPECT_TRUE(x->isAlive);
    EXPECT_EQ(x->parent, editor->rootNode);
    EXPECT_EQ(x->getPosition(), began);
    EXPECT_EQ(rows(map).size(), before.size());
    EXPECT_NEAR(rows(map).at(20).x, before.at(20).x, 0.01);
    EXPECT_EQ(x->linkedIds(), (std::vector<int>{9, 4}));
    EXPECT_EQ(storedLinks(map, 20), "9,4");
    EXPECT_TRUE(hasStroke(editor, x, p4));
    expectMarkersPaired(x);
    EXPECT_TRUE(x->linkArrows.back()->isVisible());
    EXPECT_FALSE(x->removeLinkButtons.back()->isVisible());

    // Linking again, or to a node already linked, adds nothing.
    holdShift(true);
    dragTo(x, p4->getPosition());
    dragTo(x, editor->findNodeWithID(9)->getPosition());
    holdShift(false);
    EXPECT_EQ(x->linkedIds(), (std::vector<int>{9, 4}));
    EXPECT_EQ(x->linkArrows.size(), 2u);
    EXPECT_EQ(storedLinks(map, 20), "9,4");

    // Without Shift a drop re-parents as before.
    dragTo(editor->findNodeWithID(21), p4->getPosition());
    EXPECT_EQ(byTitle(editor, "Y")->parent, p4);

    editor = openMap(map);
    EXPECT_EQ(editor->findNodeWithID(20)->linkedIds(), (std::vector<int>{9, 4}));
}

}  // namespace
