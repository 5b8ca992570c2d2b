/*
 * Checks one node at a time: the size of its pill, its markers and buttons, its note panel,
 * picture and wobble, and what is left of it after removal. Nodes are plotted by opening a map and
 * then driven by direct calls, with advance() letting animations run before the result is read.
 * Buttons and the note panel are built only when needed, so a test triggers that step, or checks
 * for null, before it reads them. Some calls also change the editor's shared state, such as
 * selectedNode and nodeAnimationRunning, which is checked along with the node.
 */
#include <string>

#include "engine/Label.h"
#include "engine/MenuItemImage.h"
#include "tests/editor/EditorFixture.h"

namespace {

class SprtNodeTest : public EditorTest {};

// A window size and the icon margin expected at it. The margin is given before scaling and is
// multiplied by the editor's scaleX when compared.
struct FamilyCase {
    int width, height;
    float iconExtra;  // extra pill width an icon gives, before the caps
};

class PillWidthTest : public EditorTest, public testing::WithParamInterface<FamilyCase> {
protected:
    // The window gets its size before any map is opened, since the expected widths depend on the
    // scale the editor has in that window.
    void SetUp() override { setUpWindow(GetParam().width, GetParam().height); }
};

TEST_P(PillWidthTest, IconWidensThePillByTheFamilysMargin) {
    const int map = addMap("Icons");
    const eng::Vec2 c = centre();
    // The two nodes differ in icon and side but share a title, so the label widths cancel out and
    // the difference in pill width is the icon's margin alone.
    addNode(map, 1, 0, 1, c.x + 300, c.y, "Same title", 3, 0);
    addNode(map, 2, 0, 1, c.x - 300, c.y, "Same title", 3, 4);
    HelloWorld* editor = openMap(map);
    SprtNode* plain = editor->getNodeWithID(1);
    SprtNode* withIcon = editor->getNodeWithID(2);
    ASSERT_NE(plain->titleLabel, nullptr);
    EXPECT_EQ(plain->titleLabel->getString(), "Same title");

    const float labelW = plain->titleLabel->getContentSize().width;
    const float capW = plain->rightCap->getContentSize().width;
    ASSERT_GT(labelW, 0);
    // With a label of 100, caps of 12 and scaleX 1, the pill is 100 + 20 + 24 = 144 wide; an icon
    // margin of 30 makes it 174.
    EXPECT_FLOAT_EQ(plain->nodeWidth, labelW + 20 * editor->scaleX + 2 * capW);
    EXPECT_FLOAT_EQ(withIcon->nodeWidth - plain->nodeWidth, GetParam().iconExtra * editor->scaleX);

    // The body spans the title and a point under each cap; the caps sit at its two ends.
    const float half = plain->getContentSize().width / 2;
    // For that pill of 144 the inner part is 120. The body is stretched to 122, so it runs one
    // point under each cap and no seam shows, and the cap centres lie 60 + 6 = 66 from the middle.
    const float inner = plain->nodeWidth - 2 * capW;
    EXPECT_FLOAT_EQ(plain->body->getScaleX(), (inner + 2) / plain->getContentSize().width);
    EXPECT_FLOAT_EQ(plain->rightCap->getPositionX(), half + inner / 2 + capW / 2);
    EXPECT_FLOAT_EQ(plain->leftCap->getPositionX(), half - inner / 2 - capW / 2);
    // A scale of -1 mirrors the left cap.
    EXPECT_FLOAT_EQ(plain->leftCap->getScaleX(), -1);
    ASSERT_NE(withIcon->iconSprite, nullptr);
    // The icon takes room on the left, which pushes the title right of the middle.
    EXPECT_GT(withIcon->titleLabel->getPositionX(), half);
}

INSTANTIATE_TEST_SUITE_P(Families, PillWidthTest,
                         testing::Values(FamilyCase{1280, 720, 30}, FamilyCase{2048, 1536, 10}));

TEST_F(SprtNodeTest, NoteAndLinkMarkersFollowTheTexts) {
    const int map = addMap("Markers");
    const eng::Vec2 c = centre();
    struct Case {
        const char* note;
        const char* link;
        bool noteMarker, linkMarker;
        const char* noteAfter;
    };
    // A lone line break counts as no text and is dropped from the note. A lone space is kept in
    // the note but still earns no marker.
    const Case cases[] = {
        {"", "", false, false, ""},
        {"\n", "\r", false, false, ""},
        {" ", " ", false, false, " "},
        {"a note", "example.org", true, true, "a note"},
    };
    int id = 1;
    for (const Case& k : cases) {
        db()->insertNodeToDB(id, map, 0, 1, false, c.x + 60 * id, c.y, numbered("n", id), k.note, k.link, 2,
                             0);
        ++id;
    }
    HelloWorld* editor = openMap(map);
    EXPECT_EQ(editor->getNodeWithID(1)->buttonsMenu, nullptr);  // built when first needed
    // Ids were given out from 1 in the order of the cases, so a second count pairs each node with
    // its case.
    id = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(id);
        SprtNode* n = editor->getNodeWithID(id++);
        // A node that needs no marker may not have built its buttons at all.
        EXPECT_EQ(n->noteButton && n->noteButton->isVisible(), k.noteMarker);
        EXPECT_EQ(n->linkButton && n->linkButton->isVisible(), k.linkMarker);
        EXPECT_EQ(n->note, k.noteAfter);
        // Markers show on unselected nodes too; they do not depend on the buttons being shown.
        EXPECT_FALSE(n->buttonsShown);
    }
}

TEST_F(SprtNodeTest, CollapseAndExpandButtonsFollowChildrenAndState) {
    const int map = addMap("Buttons");
    const eng::Vec2 c = centre();
    addNode(map, 1, 0, 1, c.x + 300, c.y, "parent");
    addNode(map, 2, 1, 2, c.x + 300, c.y + 150, "child");
    HelloWorld* editor = openMap(map);
    SprtNode* parent = editor->getNodeWithID(1);
    SprtNode* leaf = editor->getNodeWithID(2);

    // This call comes before the buttons are read, because they are not built until first needed.
    leaf->setButtonVisibility(true);
    EXPECT_FALSE(leaf->collapseButton->isVisible());
    EXPECT_FALSE(leaf->expandButton->isVisible());

    parent->setButtonVisibility(true);
    EXPECT_TRUE(parent->collapseButton->isVisible());
    EXPECT_FALSE(parent->expandButton->isVisible());

    // Collapsing marks the parent as collapsed and its descendant as not shown; the parent itself
    // stays in view.
    parent->collapseNodes(parent->collapseButton);
    EXPECT_TRUE(parent->isCollapsed);
    EXPECT_FALSE(leaf->isShown);
    EXPECT_FALSE(leaf->isVisible());
    // Even with its other buttons put away, a collapsed node keeps the expand button, or its
    // branch could not be opened again from there.
    parent->setButtonVisibility(false);
    EXPECT_TRUE(parent->expandButton->isVisible());
    EXPECT_FALSE(parent->collapseButton->isVisible());

    parent->expandNodes(parent->expandButton);
    EXPECT_FALSE(parent->isCollapsed);
    EXPECT_TRUE(leaf->isShown);
    EXPECT_FALSE(parent->expandButton->isVisible());
    EXPECT_FALSE(parent->collapseButton->isVisible());  // not selected
}

TEST_F(SprtNodeTest, OpeningANoteSelectsItsNodeAndTogglesThePanel) {
    const int map = addMap("Notes");
    db()->insertNodeToDB(1, map, 0, 1, false, centre().x + 300, centre().y, "noted", "remember", "", 2, 0);
    HelloWorld* editor = openMap(map);
    SprtNode* n = editor->getNodeWithID(1);
    // The panel is built when the note is first opened.
    EXPECT_FALSE(n->noteViewBuilt);
    // The marker for a stored note has already built the buttons, while the panel still waits.
    ASSERT_NE(n->noteButton, nullptr);

    n->openNote(n->noteButton);
    ASSERT_TRUE(n->noteViewBuilt);
    EXPECT_EQ(editor->selectedNode, n);
    EXPECT_TRUE(n->buttonsShown);
    EXPECT_TRUE(n->noteOpen);
    EXPECT_TRUE(n->noteLabel->isVisible());
    EXPECT_EQ(n->noteLabel->getString(), "remember");

    // The same call closes an open panel, and the panel is hidden, not destroyed.
    n->openNote(n->noteButton);
    EXPECT_FALSE(n->noteOpen);
    EXPECT_FALSE(n->noteLabel->isVisible());

    // Deleting the note empties it in the store too.
    n->deleteNote(nullptr);
    EXPECT_EQ(n->note, "");
    // The map is plotted anew here, so the node is fetched again by id and n is no longer used.
    editor = openMap(map);
    EXPECT_EQ(editor->getNodeWithID(1)->note, "");
    EXPECT_FALSE(editor->getNodeWithID(1)->noteViewBuilt);
}

TEST_F(SprtNodeTest, PictureWithoutGalleryFileAndRemovalDoNotFail) {
    HelloWorld* editor = openMap(addMap("Pictures"));
    SprtNode* root = editor->rootNode;
    root->addImage();
    // The node counts as having an image even though no file was found; the picture is then an
    // empty sprite of width 0.
    EXPECT_TRUE(root->hasImage);
    ASSERT_NE(root->picture, nullptr);
    EXPECT_EQ(root->picture->getContentSize().width, 0);
    root->addImage();  // replaces the picture with a turn
    // Lets the turn finish, so that removal starts from a settled picture.
    advance(1.0f);
    root->removeImage();
    advance(0.5f);
    EXPECT_FALSE(root->hasImage);
    EXPECT_EQ(root->pictureHolder, nullptr);
}

TEST_F(SprtNodeTest, WobbleRepeatsUntilStopped) {
    const int map = addMap("Wobble");
    addNode(map, 1, 0, 1, centre().x + 300, centre().y, "target");
    HelloWorld* editor = openMap(map);
    SprtNode* n = editor->getNodeWithID(1);
    n->start_animation();
    // Two rounds take 0.84 s, so a wobble that still runs after a full second is repeating.
    advance(1.0f);  // more than two rounds of 0.42 s
    EXPECT_TRUE(n->isAnimating);
    EXPECT_GT(n->getNumberOfRunningActions(), 0);
    // Set by hand, so that the check below shows stop_animation clearing the editor's flag as well
    // as the node's.
    editor->nodeAnimationRunning = true;
    n->stop_animation();
    EXPECT_FALSE(n->isAnimating);
    EXPECT_FALSE(editor->nodeAnimationRunning);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    // Stopping part way through a round must not leave the node at an in-between size.
    EXPECT_FLOAT_EQ(n->getScale(), 1.0f);
}

TEST_F(SprtNodeTest, RemovedNodeIsEmptiedAndClearsTheSelection) {
    const int map = addMap("Remove");
    addNode(map, 1, 0, 1, centre().x + 300, centre().y, "gone");
    HelloWorld* editor = openMap(map);
    SprtNode* n = editor->getNodeWithID(1);
    editor->nodeSelected(n);
    ASSERT_EQ(editor->selectedNode, n);
    // The node is emptied but not freed, so n can still be read below. The selection has to be
    // cleared with it, or the editor would go on working with a dead node.
    n->removeMe();
    EXPECT_EQ(editor->selectedNode, nullptr);
    EXPECT_FALSE(n->isAlive);
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->getChildrenCount(), 0u);
    // Calls that later code makes on removed nodes stay harmless.
    n->updateTitle("still");
    n->changeTheme(0);
    n->setButtonVisibility(true);
    n->showAssets_Notes();
}

}  // namespace
