/*
 * Drives the editor's popups through EditorTest: a map is opened, time is moved forward with
 * advance(), and the popup pointers, the appActive flag, the database and the settings are then
 * checked. The rating prompt depends on counters and flags in app()->rating, which outlive a
 * single editor, so the tests reopen maps to see what carries over. Popups are answered through
 * their own handlers or menu item, and the effects are read back from the editor and the stores.
 */
#include <string>

#include "engine/MenuItemImage.h"
#include "tests/editor/EditorFixture.h"
#include "ui/AlertPopup.h"
#include "ui/WaitingPopup.h"

namespace {

class AlertHooksTest : public EditorTest {
protected:
    // Looks at direct children only, and dynamic_cast also counts classes derived from T.
    template <class T>
    static int childrenOfType(eng::Node* parent) {
        int count = 0;
        for (eng::Node* c : parent->getChildren()) count += dynamic_cast<T*>(c) != nullptr;
        return count;
    }
    // Opens the map and waits until just after the rate prompt would have been due.
    bool ratePromptAfterOpening(int map, HelloWorld** editorOut = nullptr) {
        // Opening makes a new editor, so a caller that goes on to use the popup must take the
        // pointer from editorOut and drop its older one.
        HelloWorld* editor = openMap(map, 0.25f);  // the second start-up stage has run
        advance(0.9f);
        EXPECT_EQ(editor->alertPopup, nullptr);  // never before the second
        advance(0.1f);
        if (editorOut) *editorOut = editor;
        // The null test comes first because no popup may be up; a popup of another kind also gives
        // false.
        return editor->alertPopup && editor->alertPopup->kind == AlertPopup::kRateApp;
    }
};

TEST_F(AlertHooksTest, RatePromptFollowsMoreThanFiveCreatedNodesOncePerRun) {
    const int map = addMap("Rate");
    HelloWorld* editor = openMap(map);
    // Five is the last count that must not ask; the sixth node below crosses the limit.
    for (int i = 0; i < 5; ++i) editor->addNewNode(editor->rootNode, numbered("n", i));
    EXPECT_EQ(app()->rating.nodesCreatedThisVersion, 5);
    EXPECT_EQ(settings()->getIntegerForKey("NODES_CREATED_1.9", 0), 5);
    EXPECT_FALSE(ratePromptAfterOpening(map));

    editor = openMap(map);
    editor->addNewNode(editor->rootNode, "sixth");
    EXPECT_EQ(app()->rating.nodesCreatedThisVersion, 6);
    ASSERT_TRUE(ratePromptAfterOpening(map, &editor));
    EXPECT_TRUE(app()->rating.ratePromptShown);
    EXPECT_FALSE(editor->appActive);
    EXPECT_EQ(editor->alertPopup->getLocalZOrder(), HelloWorld::kHudZOrder);

    // "Later" closes it and it does not come back in this run.
    editor->alertPopup->no_clicked(nullptr);
    EXPECT_EQ(editor->alertPopup, nullptr);
    EXPECT_TRUE(editor->appActive);
    // The count is still six, so the count is not what holds the prompt back here.
    EXPECT_FALSE(ratePromptAfterOpening(map));
}

TEST_F(AlertHooksTest, RatedAppIsNeverAsked) {
    const int map = addMap("Rated");
    // Setting the count far above five leaves appRated as the reason for the missing prompt.
    app()->rating.nodesCreatedThisVersion = 40;
    app()->rating.appRated = true;
    EXPECT_FALSE(ratePromptAfterOpening(map));
    EXPECT_FALSE(app()->rating.ratePromptShown);
}

TEST_F(AlertHooksTest, RatePromptWaitsWhileAnotherAlertIsUp) {
    const int map = addMap("Busy");
    app()->rating.nodesCreatedThisVersion = 40;
    // Opened directly, because the helper expects no popup at 0.9 and would fail with the warning
    // up.
    HelloWorld* editor = openMap(map, 0.25f);
    editor->openDeleteWarning(true);
    // Goes past the 1.0 at which the helper finds the prompt.
    advance(1.1f);
    ASSERT_NE(editor->alertPopup, nullptr);
    EXPECT_EQ(editor->alertPopup->kind, AlertPopup::kDeleteMap);
    // The flag must stay false, or the blocked attempt would use up the one prompt of this run.
    EXPECT_FALSE(app()->rating.ratePromptShown);
    editor->alertPopup->no_clicked(nullptr);
    EXPECT_TRUE(editor->appActive);

    // The next opening asks.
    EXPECT_TRUE(ratePromptAfterOpening(map));
}

TEST_F(AlertHooksTest, DeleteWarningDeactivatesAndAnswersActOnTheSelection) {
    const int map = addMap("Delete");
    const eng::Vec2 c = centre();
    addNode(map, 1, 0, 1, c.x + 300, c.y, "doomed");
    addNode(map, 2, 1, 2, c.x + 300, c.y + 150, "doomed child");
    addNode(map, 3, 0, 1, c.x - 300, c.y, "kept");
    HelloWorld* editor = openMap(map);

    // Nothing has been selected yet; this popup is closed without an answer, so all three nodes
    // are still there for the next part.
    editor->openDeleteWarning(true);
    ASSERT_NE(editor->alertPopup, nullptr);
    EXPECT_EQ(editor->alertPopup->kind, AlertPopup::kDeleteMap);
    editor->hide_alert_popup();

    SprtNode* doomed = editor->getNodeWithID(1);
    editor->nodeSelected(doomed);
    editor->openDeleteWarning(false);
    ASSERT_NE(editor->alertPopup, nullptr);
    EXPECT_EQ(editor->alertPopup->kind, AlertPopup::kDeleteChildNodes);
    EXPECT_FALSE(editor->appActive);
    EXPECT_FALSE(doomed->collapseButton->isEnabled());

    // "No" leaves the map as it was.
    editor->alertPopup->no_clicked(nullptr);
    EXPECT_TRUE(editor->appActive);
    EXPECT_TRUE(doomed->collapseButton->isEnabled());
    // The count covers the three added nodes and leaves out the root.
    EXPECT_EQ(db()->getNoOfNodesInMap(map), 3);
    EXPECT_EQ(childrenOfType<AlertPopup>(editor), 0);

    // "Yes" deletes the node with its subtree.
    editor->nodeSelected(doomed);
    editor->openDeleteWarning(false);
    editor->alertPopup->yes_clicked(nullptr);
    EXPECT_EQ(editor->alertPopup, nullptr);
    // Node 1 and its child go: 3 - 2 = 1.
    EXPECT_EQ(db()->getNoOfNodesInMap(map), 1);
    // The editor's list includes the root, so it holds two where the database counts one.
    EXPECT_EQ(editor->allNodes.size(), 2u);
    EXPECT_EQ(editor->rootNode->childCount, 1);
    EXPECT_TRUE(editor->appActive);
}

TEST_F(AlertHooksTest, ConfirmedRootDeletionRemovesTheMapAndGoesHome) {
    const int map = addMap("Whole map");
    addNode(map, 1, 0, 1, centre().x + 300, centre().y, "child");
    const int other = addMap("Other");
    // Uses node id 1 again, so a deletion that matched the node id without the map id would show
    // up in this map's count.
    addNode(other, 1, 0, 1, centre().x + 300, centre().y, "other child");
    HelloWorld* editor = openMap(map);
    editor->nodeSelected(editor->rootNode);
    editor->openDeleteWarning(true);
    ASSERT_NE(editor->alertPopup, nullptr);
    ASSERT_NE(editor->alertPopup->yesItem, nullptr);
    // Goes through the menu item, which also checks that the button is wired to its handler.
    editor->alertPopup->yesItem->activate();
    advance(0.1f);
    EXPECT_EQ(db()->getTitleOfMap(map), "");
    EXPECT_EQ(db()->getNoOfNodesInMap(map), 0);
    EXPECT_EQ(db()->getNoOfNodesInMap(other), 1);
    // The fallback passed here is 0, so reading -1 proves that a value was written.
    EXPECT_EQ(settings()->getIntegerForKey("LAST_OPENED_MAP", 0), -1);
    EXPECT_EQ(settings()->getIntegerForKey(AppManager::keyWithId("MAP_TYPE_%d", map), 0), -1);
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(dynamic_cast<HelloWorld*>(scene->getChildren().front()), nullptr);
}

TEST_F(AlertHooksTest, BusyIndicatorIsShownOnceAndHiddenSafely) {
    HelloWorld* editor = openMap(addMap("Busy"));
    editor->hideWaitingPopup();  // nothing to hide
    EXPECT_EQ(childrenOfType<WaitingPopup>(editor), 0);
    editor->showWaitingPopup();
    editor->showWaitingPopup();
    EXPECT_EQ(childrenOfType<WaitingPopup>(editor), 1);
    // The alert popup sits at kHudZOrder itself, so the busy indicator is drawn above it.
    EXPECT_EQ(editor->waitingPopup->getLocalZOrder(), HelloWorld::kHudZOrder + 2);
    editor->hideWaitingPopup();
    editor->hideWaitingPopup();
    EXPECT_EQ(childrenOfType<WaitingPopup>(editor), 0);
    EXPECT_FALSE(editor->busyShown);
}

TEST_F(AlertHooksTest, HelpTipsAreOfferedOnTheFirstOpeningOnly) {
    ASSERT_TRUE(settings()->getBoolForKey("FIRST_TIME_OPENED", true));
    const int map = addMap("Help");
    openMap(map);
    // With true as the fallback, false can only come from a stored value.
    EXPECT_FALSE(settings()->getBoolForKey("FIRST_TIME_OPENED", true));
    EXPECT_FALSE(settings()->getBoolForKey("FIRST_TIME_OPENED_1.9", true));
}

}  // namespace
