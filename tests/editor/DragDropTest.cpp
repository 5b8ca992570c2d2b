// Dragging nodes and subtrees, dropping them on the canvas or on other nodes, and cut, copy and
// paste; the store is read back after each step.
#include <set>

#include "engine/MenuItemImage.h"
#include "tests/editor/TouchFixture.h"
#include "theme/ThemeTable.h"
#include "ui/Popup_LongPress.h"
#include "ui/Popup_NodeTap.h"

namespace {

class DragDropTest : public TouchTest {
protected:
    // root ─┬─ A (1) ── A1 (2) ── A11 (3)
    //       ├─ B (4) ── B1 (5)
    //       └─ C (6)
    int makeMap() {
        const int map = addMap("Drops");
        const eng::Vec2 c = centre();
        db()->insertNodeToDB(1, map, 0, 1, false, c.x + 300, c.y, "A", "note of A", "a.example", 3, 4);
        db()->insertNodeToDB(2, map, 1, 2, false, c.x + 300, c.y + 150, "A1", "it's \"quoted\"~!#", "", 7, 0);
        db()->insertNodeToDB(3, map, 2, 3, false, c.x + 470, c.y + 150, "A11", "", "", -1, 9);
        addNode(map, 4, 0, 1, c.x - 300, c.y, "B");
        addNode(map, 5, 4, 2, c.x - 300, c.y - 150, "B1");
        addNode(map, 6, 0, 1, c.x, c.y - 250, "C");
        return map;
    }

    static std::set<std::string> titles(HelloWorld* editor, SprtNode* parent) {
        std::set<std::string> out;
        for (const auto& n : editor->allNodes) {
            if (!n->isRoot && n->parent == parent) out.insert(n->title);
        }
        return out;
    }
    static SprtNode* childTitled(HelloWorld* editor, SprtNode* parent, const std::string& title) {
        for (const auto& n : editor->allNodes) {
            if (!n->isRoot && n->parent == parent && n->title == title) return n.get();
        }
        return nullptr;
    }
};

TEST_F(DragDropTest, DropOnParentOrOwnDescendantSendsTheNodeBack) {
    struct Case {
        const char* dragged;
        const char* onto;
    };
    for (const Case& k : {Case{"A1", "A"}, Case{"A", "A1"}, Case{"A", "A11"}}) {
        SCOPED_TRACE(std::string(k.dragged) + " onto " + k.onto);
        const int map = makeMap();
        HelloWorld* editor = openMap(map);
        SprtNode* dragged = byTitle(editor, k.dragged);
        SprtNode* onto = byTitle(editor, k.onto);
        const eng::Vec2 began = dragged->getPosition();
        const auto before = rows(map);
        dragTo(dragged, onto->getPosition());
        EXPECT_TRUE(dragged->isAlive);
        EXPECT_EQ(dragged->getPosition(), began);
        EXPECT_EQ(rows(map).size(), before.size());
        expectStoreMatchesScreen(editor, map);
        EXPECT_NEAR(rows(map).at(dragged->nodeId).x, before.at(dragged->nodeId).x, 0.01);
        EXPECT_EQ(editor->tappedNode, nullptr);
    }
}

TEST_F(DragDropTest, DropOnAnotherNodeRecreatesTheSubtreeUnderIt) {
    const int map = makeMap();
    HelloWorld* editor = openMap(map);
    app()->nodeColorSelected(11);
    SprtNode* c = byTitle(editor, "C");
    dragTo(byTitle(editor, "A1"), c->getPosition());

    SprtNode* a1 = childTitled(editor, c, "A1");
    ASSERT_NE(a1, nullptr);
    SprtNode* a11 = childTitled(editor, a1, "A11");
    ASSERT_NE(a11, nullptr);
    // Fresh ids above the highest (one is skipped), the old rows gone.
    EXPECT_EQ(a1->nodeId, 8);
    EXPECT_EQ(a11->nodeId, 9);
    const auto stored = rows(map);
    EXPECT_EQ(stored.count(2), 0u);
    EXPECT_EQ(stored.count(3), 0u);
    EXPECT_EQ(stored.at(8).parentId, 6);
    EXPECT_EQ(stored.at(9).parentId, 8);
    EXPECT_EQ(stored.at(8).level, 2);
    EXPECT_EQ(stored.at(9).level, 3);
    // Texts, icons and chosen colours travel; the user's colour choice stays.
    EXPECT_EQ(a1->note, "it's \"quoted\"~!#");
    EXPECT_EQ(a1->colorId, 7);
    EXPECT_EQ(a11->colorId, -1);
    EXPECT_EQ(a11->iconId, 9);
    EXPECT_EQ(app()->selectedColor, 11);
    EXPECT_TRUE(editor->pendingNode.note.empty());
    EXPECT_EQ(editor->pendingNode.icon, 0);
    EXPECT_EQ(a1->hierarchyId(), "1.3.1");
    EXPECT_EQ(a11->hierarchyId(), "1.3.1.1");
    // Placed afresh around the new parent.
    EXPECT_GE(eng::Vec2(a1->storedX, a1->storedY).distance(eng::Vec2(c->storedX, c->storedY)),
              editor->baseChildDistance - 1);
    EXPECT_EQ(byTitle(editor, "A")->childCount, 0);
    EXPECT_EQ(c->childCount, 1);
    EXPECT_EQ(editor->tappedNode, nullptr);
    expectStoreMatchesScreen(editor, map);

    // The next new child takes the user's colour.
    editor->addNewNode(c, "fresh");
    EXPECT_EQ(byTitle(editor, "fresh")->colorId, 11);

    // Reopened, the map is what the screen showed.
    editor = openMap(map);
    EXPECT_EQ(titles(editor, byTitle(editor, "C")), (std::set<std::string>{"A1", "fresh"}));
    expectStoreMatchesScreen(editor, map);
}

TEST_F(DragDropTest, DropOnEmptyCanvasKeepsThePlaceAcrossReopening) {
    const int map = makeMap();
    HelloWorld* editor = openMap(map);
    SprtNode* a = byTitle(editor, "A");
    const eng::Vec2 a1Before = byTitle(editor, "A1")->getPosition();
    dragTo(a, centre() + eng::Vec2(200, 250));
    EXPECT_EQ(a->getPosition(), centre() + eng::Vec2(200, 250));
    // Alone: its child stays.
    EXPECT_EQ(byTitle(editor, "A1")->getPosition(), a1Before);
    expectStoreMatchesScreen(editor, map);

    editor = openMap(map);
    a = byTitle(editor, "A");
    EXPECT_FLOAT_EQ(a->storedX, centre().x + 200);
    EXPECT_FLOAT_EQ(a->storedY, centre().y + 250);
    EXPECT_EQ(a->nodeId, 1);
}

TEST_F(DragDropTest, ANodeWhosePopupIsOpenIsDraggedAtOnce) {
    const int map = makeMap();
    HelloWorld* editor = openMap(map);
    SprtNode* a = byTitle(editor, "A");
    tap(onScreen(a));
    advance(1.0f);  // slides to the centre, the popup opens
    ASSERT_EQ(editor->tappedNode, a);
    ASSERT_TRUE(editor->nodeTapPopup && editor->nodeTapPopup->isVisible());

    // The first touch goes down on the popup's title frame over the node and moves: a drag.
    dragTo(a, a->getPosition() + eng::Vec2(-150, 120));
    const eng::Vec2 dropped = onScreen(a);
    EXPECT_FALSE(editor->isTextBoxOpen()) << "a drag is not a tap on the title";
    EXPECT_FALSE(editor->nodeTapPopup->isVisible());
    EXPECT_NEAR(rows(map).at(1).x, a->storedX, 1e-3);
    EXPECT_NEAR(rows(map).at(1).y, a->storedY, 1e-3);
    expectStoreMatchesScreen(editor, map);

    // A tap on the frame still edits the title.
    tap(dropped);
    advance(1.0f);
    tap(onScreen(a));
    advance(0.1f);
    EXPECT_TRUE(editor->isTextBoxOpen());
}

TEST_F(DragDropTest, LongPressedSubtreeMovesTogetherInTheDragColour) {
    const int map = makeMap();
    HelloWorld* editor = openMap(map);
    SprtNode* a = byTitle(editor, "A");
    SprtNode* a11 = byTitle(editor, "A11");
    const eng::Vec2 from = a->getPosition();
    down(from);
    advance(0.35f);
    ASSERT_TRUE(editor->longPressActive);
    // The popup opened over the node, with the subtree collected and locked.
    EXPECT_TRUE(editor->longPressPopup->isVisible());
    EXPECT_TRUE(editor->nodesLocked);
    ASSERT_EQ(editor->collectedNodes.size(), 3u);
    EXPECT_EQ(a11->textureColorId, theme_table::kLockedColor);
    for (int i = 1; i <= 10; ++i) {
        move(from + eng::Vec2(0, 20.0f * i));
        advance(kFrame);
    }
    // Moving on closes the popup; the subtree stays locked until the finger lifts.
    EXPECT_FALSE(editor->longPressPopup->isVisible());
    EXPECT_EQ(a11->textureColorId, theme_table::kLockedColor);
    EXPECT_FLOAT_EQ(a11->getPositionY(), centre().y + 150 + 200);
    up(from + eng::Vec2(0, 200));
    advance(kFrame);
    EXPECT_FALSE(editor->nodesLocked);
    EXPECT_EQ(a11->textureColorId, a11->displayColorId);
    expectStoreMatchesScreen(editor, map);
    EXPECT_NEAR(rows(map).at(3).y, centre().y + 350, 0.01);
}

TEST_F(DragDropTest, CopyPastesUnderAnyNodeAndCutMovesTheSubtree) {
    const int map = makeMap();
    HelloWorld* editor = openMap(map);
    Popup_LongPress* popup = editor->longPressPopup;
    auto offered = [popup](Popup_LongPress::Option o) { return popup->items[o]->isEnabled(); };
    auto choose = [popup](Popup_LongPress::Option o) {
        popup->items[o]->activate();
        advance(kFrame);
    };
    SprtNode* a = byTitle(editor, "A");

    // Copy, then paste onto the copied node itself.
    longPress(a);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_TRUE(offered(Popup_LongPress::kCut));
    EXPECT_TRUE(offered(Popup_LongPress::kCopy));
    EXPECT_FALSE(offered(Popup_LongPress::kPaste));
    choose(Popup_LongPress::kCopy);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(app()->session.clipboardFull);
    longPress(a);
    EXPECT_TRUE(offered(Popup_LongPress::kPaste));
    choose(Popup_LongPress::kPaste);
    EXPECT_FALSE(app()->session.clipboardFull);
    SprtNode* copy = childTitled(editor, a, "A");
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(childTitled(editor, copy, "A1"), nullptr);
    EXPECT_NE(childTitled(editor, childTitled(editor, copy, "A1"), "A11"), nullptr);
    EXPECT_EQ(copy->note, "note of A");
    EXPECT_EQ(copy->link, "a.example");
    EXPECT_EQ(copy->iconId, 4);
    EXPECT_EQ(rows(map).size(), 9u);
    expectStoreMatchesScreen(editor, map);

    // Cut B: hidden, still stored; then only Paste is offered, and it moves B under C.
    SprtNode* b = byTitle(editor, "B");
    longPress(b);
    choose(Popup_LongPress::kCut);
    EXPECT_FALSE(b->isShown);
    EXPECT_FALSE(byTitle(editor, "B1")->isShown);
    EXPECT_EQ(rows(map).size(), 9u);
    SprtNode* c = byTitle(editor, "C");
    longPress(c);
    EXPECT_FALSE(offered(Popup_LongPress::kCut));
    EXPECT_FALSE(offered(Popup_LongPress::kCopy));
    EXPECT_TRUE(offered(Popup_LongPress::kPaste));
    choose(Popup_LongPress::kPaste);
    EXPECT_FALSE(app()->session.clipboardFull);
    EXPECT_EQ(app()->session.clipboardOp, HelloWorld::kClipboardPaste);
    SprtNode* movedB = childTitled(editor, c, "B");
    ASSERT_NE(movedB, nullptr);
    EXPECT_TRUE(movedB->isShown);
    EXPECT_NE(childTitled(editor, movedB, "B1"), nullptr);
    EXPECT_EQ(rows(map).count(4), 0u);
    EXPECT_EQ(rows(map).count(5), 0u);
    EXPECT_EQ(editor->rootNode->childCount, 2);
    expectStoreMatchesScreen(editor, map);

    // Pasted: nothing more to paste.
    longPress(c);
    EXPECT_TRUE(offered(Popup_LongPress::kCut));
    EXPECT_FALSE(offered(Popup_LongPress::kPaste));
}

TEST_F(DragDropTest, DropBetweenCutAndPasteLeavesTheClipboardAlone) {
    const int map = makeMap();
    HelloWorld* editor = openMap(map);
    // Cut A, drag B onto C, paste onto C's new child B.
    longPress(byTitle(editor, "A"));
    editor->longPressOptionClicked(HelloWorld::kClipboardCut);
    SprtNode* c = byTitle(editor, "C");
    dragTo(byTitle(editor, "B"), c->getPosition());
    SprtNode* newB = childTitled(editor, c, "B");
    ASSERT_NE(newB, nullptr);
    EXPECT_TRUE(app()->session.clipboardFull);
    advance(1.0f);  // the copies have grown out of C
    longPress(newB);
    editor->longPressOptionClicked(HelloWorld::kClipboardPaste);

    // A moved under the new B, B was moved once, nothing was recreated twice.
    SprtNode* newA = childTitled(editor, newB, "A");
    ASSERT_NE(newA, nullptr);
    EXPECT_NE(childTitled(editor, childTitled(editor, newA, "A1"), "A11"), nullptr);
    EXPECT_EQ(titles(editor, editor->rootNode), (std::set<std::string>{"C"}));
    EXPECT_EQ(titles(editor, newB), (std::set<std::string>{"B1", "A"}));
    EXPECT_EQ(editor->rootNode->childCount, 1);
    EXPECT_EQ(c->childCount, 1);
    EXPECT_EQ(newB->childCount, 2);
    EXPECT_EQ(rows(map).size(), 6u);
    EXPECT_EQ(editor->allNodes.size(), 7u);
    expectStoreMatchesScreen(editor, map);
    EXPECT_FALSE(app()->session.clipboardFull);
    EXPECT_TRUE(editor->moveList.empty());
}

TEST_F(DragDropTest, CutStaysHiddenThroughExpandAndIsNeverPastedIntoItself) {
    const int map = makeMap();
    HelloWorld* editor = openMap(map);
    SprtNode* a = byTitle(editor, "A");
    SprtNode* a1 = byTitle(editor, "A1");
    SprtNode* a11 = byTitle(editor, "A11");
    longPress(a1);
    editor->longPressOptionClicked(HelloWorld::kClipboardCut);
    a->collapseNodes(nullptr);
    a->expandNodes(nullptr);
    EXPECT_FALSE(a1->isShown);
    EXPECT_FALSE(a11->isShown);

    // Paste onto a node of the cut: refused, the clipboard kept.
    editor->selectedNode = a11;
    editor->longPressOptionClicked(HelloWorld::kClipboardPaste);
    EXPECT_TRUE(a11->isAlive);
    EXPECT_TRUE(app()->session.clipboardFull);
    EXPECT_EQ(rows(map).size(), 6u);
    expectStoreMatchesScreen(editor, map);

    // Elsewhere it works.
    SprtNode* b1 = byTitle(editor, "B1");
    longPress(b1);
    editor->longPressOptionClicked(HelloWorld::kClipboardPaste);
    EXPECT_NE(childTitled(editor, b1, "A1"), nullptr);
    EXPECT_FALSE(a1->isAlive);
    EXPECT_EQ(a->childCount, 0);
    expectStoreMatchesScreen(editor, map);

    // A cut that is never pasted comes back when the map is opened again.
    longPress(byTitle(editor, "B"));
    editor->longPressOptionClicked(HelloWorld::kClipboardCut);
    EXPECT_FALSE(byTitle(editor, "B")->isShown);
    editor = openMap(map);
    EXPECT_TRUE(byTitle(editor, "B")->isShown);
    EXPECT_FALSE(app()->session.clipboardFull);
}

TEST_F(DragDropTest, DeletingClipboardNodesEmptiesTheClipboard) {
    const int map = makeMap();
    HelloWorld* editor = openMap(map);
    longPress(byTitle(editor, "A"));
    editor->longPressOptionClicked(HelloWorld::kClipboardCopy);
    editor->deleteNode(byTitle(editor, "A11"));
    EXPECT_FALSE(app()->session.clipboardFull);
    EXPECT_TRUE(editor->moveList.empty());
    EXPECT_EQ(editor->clipboardNode, nullptr);
    // A paste from the stale list would bring the deleted node back.
    SprtNode* c = byTitle(editor, "C");
    editor->selectedNode = c;
    editor->longPressOptionClicked(HelloWorld::kClipboardPaste);
    EXPECT_EQ(c->childCount, 0);
    EXPECT_EQ(rows(map).size(), 5u);
    expectStoreMatchesScreen(editor, map);
}

TEST_F(DragDropTest, DropOnACollapsedNodeExpandsItAndEmptyTitlesTravel) {
    const int map = makeMap();
    addNode(map, 7, 6, 2, centre().x + 150, centre().y - 400, "C1");
    addNode(map, 8, 1, 2, centre().x + 500, centre().y - 100, "");
    HelloWorld* editor = openMap(map);
    SprtNode* c = byTitle(editor, "C");
    c->collapseNodes(nullptr);
    ASSERT_FALSE(byTitle(editor, "C1")->isShown);
    dragTo(byTitle(editor, "A"), c->getPosition());
    EXPECT_FALSE(c->isCollapsed);
    EXPECT_TRUE(byTitle(editor, "C1")->isShown);
    SprtNode* a = childTitled(editor, c, "A");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isShown);
    EXPECT_EQ(titles(editor, a), (std::set<std::string>{"A1", ""}));
    EXPECT_EQ(a->childCount, 2);
    expectStoreMatchesScreen(editor, map);
}

TEST_F(DragDropTest, BulkEditTheStoreRefusesLeavesDiskAndScreenAsStored) {
    const int map = makeMap();
    HelloWorld* editor = openMap(map);
    longPress(byTitle(editor, "A"));
    editor->longPressOptionClicked(HelloWorld::kClipboardCopy);
    const auto before = rows(map);

    // Another connection holds the file locked while the paste and a delete are made.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ + "/Nodes.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    longPress(byTitle(editor, "C"));
    editor->longPressOptionClicked(HelloWorld::kClipboardPaste);
    editor->deleteNode(byTitle(editor, "B"));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(rows(map).size(), before.size());
    advance(2 * kFrame);
    // The editor shows the map as stored again: no copy under C, B is back.
    SprtNode* c = byTitle(editor, "C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->childCount, 0);
    ASSERT_NE(byTitle(editor, "B"), nullptr);
    EXPECT_TRUE(byTitle(editor, "B")->isAlive);
    expectStoreMatchesScreen(editor, map);
    EXPECT_FALSE(app()->session.clipboardFull);
}

TEST_F(DragDropTest, CopiesFindFreeSpotsByTheRuleOfNewChildren) {
    // A crowd below C, where its children go, with gaps only far out: several rings are tried.
    const int map = makeMap();
    int id = 20;
    for (int row = 0; row < 18; ++row) {
        const float y = centre().y - 400 - 40.0f * row;
        for (int col = 0; col < 10; ++col) {
            if (y < centre().y - 900 && (row + col) % 3 == 0) continue;
            addNode(map, id, 0, 1, centre().x - 620 + 120.0f * col, y, numbered("crowd", id));
            ++id;
        }
    }
    // With the same seed, a pasted subtree lands where new children of those titles would.
    auto placeBy = [&](bool paste, unsigned seed) {
        HelloWorld* editor = openMap(map);
        SprtNode* c = byTitle(editor, "C");
        if (paste) {
            longPress(byTitle(editor, "A"));
            editor->longPressOptionClicked(HelloWorld::kClipboardCopy);
            editor->selectedNode = c;
            eng::Random::seed(seed);
            editor->longPressOptionClicked(HelloWorld::kClipboardPaste);
        } else {
            eng::Random::seed(seed);
            editor->addNewNode(c, "A");
            editor->addNewNode(childTitled(editor, c, "A"), "A1");
            editor->addNewNode(childTitled(editor, childTitled(editor, c, "A"), "A1"), "A11");
        }
        SprtNode* a = childTitled(editor, c, "A");
        SprtNode* a1 = a ? childTitled(editor, a, "A1") : nullptr;
        SprtNode* a11 = a1 ? childTitled(editor, a1, "A11") : nullptr;
        std::vector<eng::Vec2> at;
        for (SprtNode* n : {a, a1, a11}) {
            if (n) at.emplace_back(n->storedX, n->storedY);
        }
        // The crowd pushed the first one past the first ring.
        if (a) {
            EXPECT_GT(eng::Vec2(a->storedX, a->storedY).distance(eng::Vec2(c->storedX, c->storedY)),
                      editor->baseChildDistance + 1);
            editor->deleteNode(a);  // the next round starts from the same map
        }
        return at;
    };
    for (unsigned seed : {7u, 8u, 9u}) {
        SCOPED_TRACE(seed);
        const auto added = placeBy(false, seed);
        ASSERT_EQ(added.size(), 3u);
        EXPECT_EQ(placeBy(true, seed), added);
    }
}

}  // namespace
