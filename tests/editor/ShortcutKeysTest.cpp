#include "editor/HelloWorld.h"
#include "engine/EventDispatcher.h"
#include "engine/TextBox.h"
#include "shell/AppManager.h"
#include "tests/editor/EditorFixture.h"
#include "ui/AlertPopup.h"
#include "ui/Popup_NodeTap.h"

namespace {

using K = eng::KeyCode;

class ShortcutKeysTest : public EditorTest {
protected:
    // A key pressed and released as the desktop delivers it, and a frame to take it.
    static void press(K key, unsigned mods = eng::keymod::NONE) {
        eng::EventDispatcher* d = eng::Director::getInstance()->getEventDispatcher();
        d->queueKey(key, true, mods);
        d->queueKey(key, false, mods);
        advance(kFrame);
    }
    static void gesture(eng::PointerGesture g, eng::Vec2 at) {
        eng::Director::getInstance()->getEventDispatcher()->queueGesture(g, at);
        advance(kFrame);
    }
    static void typeAndReturn(const std::string& text) {
        eng::TextBox* box = eng::TextBox::getActive();
        ASSERT_NE(box, nullptr);
        box->setText(text);
        box->pressReturn();
        advance(1.0f);
    }
    void select(HelloWorld* editor, const std::string& title) {
        SprtNode* n = byTitle(editor, title);
        ASSERT_NE(n, nullptr);
        editor->checkForSelecetedOpenNode();
        editor->selectedNode = n;
        editor->nodeSelected(n);
        advance(0.5f);
    }
};

TEST_F(ShortcutKeysTest, TabReturnF2AndDeleteEditTheSelectedNode) {
    const int map = addMap("Keys");
    addNode(map, 1, 0, 1, centre().x + 300, centre().y, "Branch");
    HelloWorld* editor = openMap(map);

    // Tab with nothing selected: a child of the root.
    press(K::TAB);
    typeAndReturn("From tab");
    SprtNode* fromTab = byTitle(editor, "From tab");
    ASSERT_NE(fromTab, nullptr);
    EXPECT_EQ(fromTab->parent, editor->rootNode);

    // Return on a node: its sibling.
    select(editor, "Branch");
    press(K::ENTER);
    typeAndReturn("Sibling");
    ASSERT_NE(byTitle(editor, "Sibling"), nullptr);
    EXPECT_EQ(byTitle(editor, "Sibling")->parent, editor->rootNode);

    // F2: the selected node's title.
    select(editor, "Branch");
    press(K::F2);
    typeAndReturn("Renamed");
    ASSERT_NE(byTitle(editor, "Renamed"), nullptr);
    EXPECT_EQ(db()->readNodesOfMap(map).size(), 3u);

    // Delete on a leaf deletes it; on a branch it asks first, as the popup's button does.
    select(editor, "Sibling");
    press(K::DELETE);
    EXPECT_EQ(byTitle(editor, "Sibling"), nullptr);
    select(editor, "Renamed");
    press(K::TAB);
    typeAndReturn("Leaf");
    select(editor, "Renamed");
    press(K::BACKSPACE);
    ASSERT_NE(editor->alertPopup, nullptr);
    EXPECT_EQ(editor->alertPopup->kind, AlertPopup::kDeleteChildNodes);
    editor->alertPopup->no_clicked(nullptr);
    advance(0.5f);
    EXPECT_NE(byTitle(editor, "Renamed"), nullptr);
}

TEST_F(ShortcutKeysTest, ArrowsAndHomeMoveTheViewAndNoShortcutLeavesTheMap) {
    HelloWorld* editor = openMap(1, 2.0f);
    const eng::Vec2 root = onScreen(editor->rootNode);
    press(K::LEFT);
    press(K::DOWN);
    EXPECT_NEAR(onScreen(editor->rootNode).x, root.x + HelloWorld::kArrowPanStep, 0.01);
    EXPECT_NEAR(onScreen(editor->rootNode).y, root.y + HelloWorld::kArrowPanStep, 0.01);
    press(K::HOME);
    advance(1.0f);
    EXPECT_NEAR(onScreen(editor->rootNode).x, root.x, 0.5);
    EXPECT_NEAR(onScreen(editor->rootNode).y, root.y, 0.5);
    // None of them is the back key: the editor stays.
    for (K k : {K::TAB, K::OTHER}) editor->onKeyReleased(k, nullptr);
    advance(0.5f);
    EXPECT_EQ(app()->screens.editor, editor);
    EXPECT_FALSE(app()->onHomeScreen);
}

TEST_F(ShortcutKeysTest, TabReturnReturnBuildsAChildAndTwoSiblingsOfIt) {
    const int map = addMap("Chain");
    addNode(map, 1, 0, 1, centre().x + 300, centre().y, "Branch");
    HelloWorld* editor = openMap(map);
    select(editor, "Branch");
    press(K::TAB);
    typeAndReturn("Child");
    ASSERT_NE(byTitle(editor, "Child"), nullptr);
    EXPECT_EQ(editor->selectedNode, byTitle(editor, "Child")) << "the new node is selected";
    press(K::ENTER);
    typeAndReturn("Sibling one");
    press(K::ENTER);
    typeAndReturn("Sibling two");
    for (const char* t : {"Child", "Sibling one", "Sibling two"}) {
        ASSERT_NE(byTitle(editor, t), nullptr) << t;
        EXPECT_EQ(byTitle(editor, t)->parent, byTitle(editor, "Branch")) << t;
    }
    // A new child cancelled with Escape selects nothing new.
    press(K::TAB);
    eng::TextBox::getActive()->cancelEditing();
    advance(0.5f);
    EXPECT_EQ(db()->readNodesOfMap(map).size(), 4u);
}

TEST_F(ShortcutKeysTest, ArrowsWalkToTheNearestNodeThatWayAndSpaceCentres) {
    const int map = addMap("Walk");
    const eng::Vec2 c = centre();
    addNode(map, 1, 0, 1, c.x + 300, c.y, "East");
    addNode(map, 2, 0, 1, c.x + 250, c.y + 200, "North east");  // 38.7 degrees off east
    addNode(map, 3, 0, 1, c.x - 200, c.y + 30, "West");
    addNode(map, 4, 0, 1, c.x, c.y - 220, "South");
    HelloWorld* editor = openMap(map);
    // With nothing selected the arrows pan.
    const eng::Vec2 root = onScreen(editor->rootNode);
    press(K::LEFT);
    EXPECT_NEAR(onScreen(editor->rootNode).x, root.x + HelloWorld::kArrowPanStep, 0.01);
    select(editor, editor->rootNode->title);
    struct Step {
        K key;
        const char* to;
    };
    // From the root; each step centres the node it selects, as a tap does, with no popup.
    for (const Step& st : {Step{K::RIGHT, "East"}, Step{K::LEFT, "Walk"}, Step{K::DOWN, "South"},
                           Step{K::UP, "Walk"}, Step{K::LEFT, "West"}, Step{K::LEFT, "West"}}) {
        press(st.key);
        advance(0.5f);
        ASSERT_NE(editor->selectedNode, nullptr);
        EXPECT_EQ(editor->selectedNode->title, st.to);
        EXPECT_NEAR(onScreen(editor->selectedNode).x, c.x, 0.5) << st.to;
        EXPECT_NEAR(onScreen(editor->selectedNode).y, c.y, 0.5) << st.to;
        EXPECT_FALSE(editor->nodeTapPopup->isVisible());
    }
    // Space centres the selected node again after a pan by the wheel.
    editor->scrollCanvas(eng::Vec2(80, 40));
    select(editor, "West");
    editor->scrollCanvas(eng::Vec2(80, 40));
    editor->selectedNode = byTitle(editor, "West");
    press(K::SPACE);
    advance(0.5f);
    EXPECT_NEAR(onScreen(byTitle(editor, "West")).x, c.x, 0.5);
}

TEST_F(ShortcutKeysTest, CtrlCopyAndPasteABranchAndEscapeClosesBeforeItLeaves) {
    const int map = addMap("Clip");
    addNode(map, 1, 0, 1, centre().x + 300, centre().y, "Branch");
    addNode(map, 2, 1, 2, centre().x + 500, centre().y, "Leaf");
    addNode(map, 3, 0, 1, centre().x - 300, centre().y, "Target");
    HelloWorld* editor = openMap(map);
    using eng::keymod::CTRL;
    // The root is never copied; a branch is, and lands under the selected node.
    select(editor, editor->rootNode->title);
    press(K::C, CTRL);
    EXPECT_FALSE(app()->session.clipboardFull);
    select(editor, "Branch");
    press(K::C, CTRL);
    select(editor, "Target");
    press(K::V, CTRL);
    advance(1.0f);
    EXPECT_EQ(db()->readNodesOfMap(map).size(), 5u);
    SprtNode* target = byTitle(editor, "Target");
    int copies = 0;
    for (const auto& n : editor->allNodes) {
        if (n->title == "Branch" && n->parent == target) ++copies;
    }
    EXPECT_EQ(copies, 1);
    // A cut waits for its paste: a second cut is refused, and it never pastes into itself.
    select(editor, "Branch");
    press(K::X, CTRL);
    EXPECT_TRUE(app()->session.clipboardFull);
    select(editor, "Leaf");
    press(K::V, CTRL);
    EXPECT_TRUE(app()->session.clipboardFull);
    EXPECT_EQ(db()->readNodesOfMap(map).size(), 5u);

    // Escape closes the open popup, then the search rows; only then is it the back key.
    SprtNode* tgt = byTitle(editor, "Target");
    editor->showHideTappedOptions(true, tgt);
    press(K::ESCAPE);
    EXPECT_FALSE(editor->nodeTapPopup->isVisible());
    EXPECT_EQ(app()->screens.editor, editor);
    press(K::F, CTRL);
    ASSERT_NE(eng::TextBox::getActive(), nullptr) << "Ctrl+F opens the search for typing";
    eng::TextBox::getActive()->cancelEditing();
    advance(1.0f);
    press(K::ESCAPE);
    advance(0.5f);
    EXPECT_TRUE(app()->onHomeScreen) << "with nothing open Escape goes home";
}

TEST_F(ShortcutKeysTest, RightClickOpensTheLongPressPopupAndDoubleClickEdits) {
    const int map = addMap("Mouse");
    addNode(map, 1, 0, 1, centre().x + 300, centre().y, "Branch");
    HelloWorld* editor = openMap(map);
    SprtNode* branch = byTitle(editor, "Branch");
    // Zoomed about a point off the centre and panned: the click finds the node it is on.
    editor->zoomAround(centre() + eng::Vec2(200, 100), 1.5f);
    editor->scrollCanvas(eng::Vec2(-120, 40));
    gesture(eng::PointerGesture::SECONDARY_TAP, onScreen(branch));
    EXPECT_TRUE(editor->longPressOptionsShown);
    EXPECT_EQ(editor->selectedNode, branch);
    EXPECT_FALSE(editor->nodesLocked) << "no finger is down to drag the subtree";
    press(K::ESCAPE);
    EXPECT_FALSE(editor->longPressOptionsShown);
    // Right click on the canvas: nothing.
    gesture(eng::PointerGesture::SECONDARY_TAP, centre() + eng::Vec2(0, 200));
    EXPECT_FALSE(editor->longPressOptionsShown);
    // Double click on a node edits its title (as F2).
    gesture(eng::PointerGesture::DOUBLE_TAP, onScreen(branch));
    ASSERT_NE(eng::TextBox::getActive(), nullptr);
    typeAndReturn("Renamed");
    EXPECT_EQ(branch->title, "Renamed");
    // On the canvas: a child of the selected node (the one selected before the click).
    select(editor, "Renamed");
    gesture(eng::PointerGesture::DOUBLE_TAP, centre() + eng::Vec2(0, 250));
    typeAndReturn("New child");
    ASSERT_NE(byTitle(editor, "New child"), nullptr);
    EXPECT_EQ(byTitle(editor, "New child")->parent, branch);
}

}  // namespace
