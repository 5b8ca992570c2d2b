#include "editor/HelloWorld.h"
#include "engine/EventDispatcher.h"
#include "engine/TextBox.h"
#include "tests/editor/EditorFixture.h"
#include "ui/AlertPopup.h"

namespace {

using K = eng::KeyCode;

class ShortcutKeysTest : public EditorTest {
protected:
    // A key pressed and released as the desktop delivers it, and a frame to take it.
    static void press(K key) {
        eng::EventDispatcher* d = eng::Director::getInstance()->getEventDispatcher();
        d->queueKey(key, true);
        d->queueKey(key, false);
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
    const eng::Vec2 root = editor->rootNode->getPosition();
    press(K::LEFT);
    press(K::DOWN);
    EXPECT_NEAR(editor->rootNode->getPositionX(), root.x + HelloWorld::kArrowPanStep, 0.01);
    EXPECT_NEAR(editor->rootNode->getPositionY(), root.y + HelloWorld::kArrowPanStep, 0.01);
    press(K::HOME);
    advance(1.0f);
    EXPECT_NEAR(editor->rootNode->getPositionX(), root.x, 0.5);
    EXPECT_NEAR(editor->rootNode->getPositionY(), root.y, 0.5);
    // None of them is the back key: the editor stays.
    for (K k : {K::TAB, K::OTHER}) editor->onKeyReleased(k, nullptr);
    advance(0.5f);
    EXPECT_EQ(app()->screens.editor, editor);
    EXPECT_FALSE(app()->onHomeScreen);
}

}  // namespace
