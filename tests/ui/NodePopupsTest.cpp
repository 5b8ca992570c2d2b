// The node-tap popup, its icon grid and the long-press popup, shown by the editor over a node
// and driven by touches on their buttons.
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "tests/editor/EditorFixture.h"
#include "ui/AlertPopup.h"
#include "ui/Popup_Icon.h"
#include "ui/Popup_LongPress.h"
#include "ui/Popup_NodeTap.h"

namespace {

using Phase = eng::EventDispatcher::Phase;

// Label colours of the long-press popup: white for an option on offer, grey for one that is not.
// The clipboard test compares the labels with these exact values.
constexpr eng::Color3B kWhite{255, 255, 255};
constexpr eng::Color3B kGrey{166, 166, 166};

// A window size for setUpWindow. Tests that loop over both sizes trace the width, so a failed
// check tells which window it came from.
struct Window {
    int width, height;
};
constexpr Window kPhone{1280, 720};
constexpr Window kTablet{2048, 1536};

// Tests start with openSampleMap, which sets map_ and editor_. showTapPopup and the database
// helpers read those two, so they have to come after it. Popups are then driven through dispatched
// touches or direct editor calls, and the outcome is read from the live nodes, the popups and the
// database.
class NodePopupsTest : public EditorTest {
protected:
    // A root, "Alpha" with one child, and the leaf "Beta", spread out around the centre.
    HelloWorld* openSampleMap(Window window = kPhone) {
        // The window comes first because the centre and layoutScaleX read below place the nodes.
        // In the other order the nodes would be spread out for the window set before.
        setUpWindow(window.width, window.height);
        map_ = addMap("Root map");
        const eng::Vec2 c = centre();
        const float s = app()->metrics.layoutScaleX;
        // Node 2 names node 1 as its parent, while nodes 1 and 3 hang from 0, the root. The root
        // has no addNode call because it comes with the map itself.
        addNode(map_, 1, 0, 1, c.x + 300 * s, c.y + 100 * s, "Alpha");
        addNode(map_, 2, 1, 2, c.x + 450 * s, c.y + 250 * s, "Alpha child");
        addNode(map_, 3, 0, 1, c.x - 300 * s, c.y - 150 * s, "Beta");
        // A test that loops over windows gets a new map and editor on each pass, so pointers to
        // nodes and popups have to be fetched again from the returned editor.
        editor_ = openMap(map_);
        return editor_;
    }

    // What a tap on a node leads to: the node selected and its popup shown over it.
    Popup_NodeTap* showTapPopup(SprtNode* node) {
        // The node is selected before the popup opens because later checks compare
        // editor->selectedNode with it to tell whether a touch reached the canvas.
        editor_->setNodeOnTop(node);
        editor_->showHideTappedOptions(true, node);
        return editor_->nodeTapPopup;
    }

    // Both phases use the same point, so the touch does not move. One frame runs afterwards, which
    // means an animation started by the tap has barely begun on return; tests that need its end
    // advance further.
    static void tapAt(eng::Vec2 at) {
        auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
        dispatcher->dispatchTouch(Phase::BEGAN, at);
        dispatcher->dispatchTouch(Phase::ENDED, at);
        advance(kFrame);
    }
    // The box is taken in world space, so the point is right for a button nested in a strip or
    // grid. It is read at the moment of the call, so a grid that is still rising is hit where it
    // currently is.
    static eng::Vec2 middleOf(const eng::Node* n) {
        const eng::Rect r = n->getWorldBoundingBox();
        return eng::Vec2(r.getMidX(), r.getMidY());
    }
    static void tapOn(const eng::Node* n) { tapAt(middleOf(n)); }

    // Reads one number from Nodes.db over a connection of its own, so a test sees what was stored
    // and not what the editor holds in memory. The result is the first column of the first row, or
    // -1 if the database does not open, the statement does not prepare or no row matches. That
    // keeps a missing row apart from a stored 0.
    int sqlInt(const std::string& sql) {
        sqlite3* handle = nullptr;
        int value = -1;
        if (sqlite3_open((dir_ + "/Nodes.db").c_str(), &handle) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            // The step runs only after a successful prepare. When the prepare fails, st stays
            // null, which sqlite3_finalize accepts.
            if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW) {
                value = sqlite3_column_int(st, 0);
            }
            sqlite3_finalize(st);
        }
        // Closed after a failed open too, because SQLite can hand back a handle then that still
        // has to be released.
        sqlite3_close(handle);
        return value;
    }
    // The root's icon lives in the map's own row of table_map. Other nodes are looked up in
    // table_node by map and node id together.
    int storedIcon(const SprtNode* node) {
        return node->isRoot
                   ? sqlInt("select node_icon from table_map where map_id=" + std::to_string(map_))
                   : sqlInt("select node_icon from table_node where root_id=" + std::to_string(map_) +
                            " and node_id=" + std::to_string(node->nodeId));
    }
    // The root is not among the counted rows: the sample map gives 3, for Alpha, Alpha child and
    // Beta.
    int storedNodes() {
        return sqlInt("select count(*) from table_node where root_id=" + std::to_string(map_));
    }

    int map_ = 0;
    HelloWorld* editor_ = nullptr;
};

// Parking places are measured from the window's top edge, so on the tablet the tap popup waits at
// x 1024 and y 1536 + 200 * sy, and the long-press popup 100 * sy lower.
TEST_F(NodePopupsTest, BuiltOnceBelowTheMenuBarParkedAboveTheWindowAndHidden) {
    for (Window window : {kPhone, kTablet}) {
        SCOPED_TRACE(window.width);
        HelloWorld* editor = openSampleMap(window);
        ASSERT_NE(editor->nodeTapPopup, nullptr);
        ASSERT_NE(editor->longPressPopup, nullptr);
        const float w = static_cast<float>(window.width), h = static_cast<float>(window.height);
        const float sy = app()->metrics.layoutScaleY;
        for (eng::Node* popup : {static_cast<eng::Node*>(editor->nodeTapPopup),
                                 static_cast<eng::Node*>(editor->longPressPopup)}) {
            EXPECT_EQ(popup->getParent(), editor);
            // One step below the HUD's order, so the menu bar is drawn over a popup that reaches
            // up to it.
            EXPECT_EQ(popup->getLocalZOrder(), HelloWorld::kHudZOrder - 1);
            EXPECT_FALSE(popup->isVisible());
        }
        EXPECT_EQ(editor->nodeTapPopup->getPosition(), eng::Vec2(w / 2, h + 200 * sy));
        EXPECT_EQ(editor->longPressPopup->getPosition(), eng::Vec2(w / 2, h + 100 * sy));

        // Shown and hidden again, each goes back to its parking place.
        SprtNode* alpha = byTitle(editor, "Alpha");
        // Both popups are open over the same node at once, so each hide call has to put back its
        // own popup and clear its own state.
        showTapPopup(alpha);
        editor->showHideLogPressOptions(true, alpha);
        EXPECT_TRUE(editor->nodeTapPopup->isVisible());
        EXPECT_TRUE(editor->longPressPopup->isVisible());
        EXPECT_TRUE(editor->longPressOptionsShown);
        editor->showHideTappedOptions(false, nullptr);
        editor->showHideLogPressOptions(false, nullptr);
        EXPECT_FALSE(editor->nodeTapPopup->isVisible());
        EXPECT_FALSE(editor->longPressPopup->isVisible());
        EXPECT_FALSE(editor->longPressOptionsShown);
        EXPECT_EQ(editor->nodeTapPopup->getPosition(), eng::Vec2(w / 2, h + 200 * sy));
        EXPECT_EQ(editor->longPressPopup->getPosition(), eng::Vec2(w / 2, h + 100 * sy));
    }
}

// Expected places are worked out from the sizes of the popup's parts and the scale factors, so the
// same checks hold on both windows without fixed pixel positions.
TEST_F(NodePopupsTest, TapPopupLayoutOnPhoneAndTablet) {
    for (Window window : {kPhone, kTablet}) {
        SCOPED_TRACE(window.width);
        HelloWorld* editor = openSampleMap(window);
        const float s = app()->metrics.layoutScaleX, sy = app()->metrics.layoutScaleY;
        SprtNode* alpha = byTitle(editor, "Alpha");
        Popup_NodeTap* popup = showTapPopup(alpha);
        EXPECT_EQ(popup->getPosition(), alpha->getPosition() + eng::Vec2(0, 8 * sy));

        // The strip hangs centred 5 points below the title frame.
        const eng::Rect frame = popup->titleFrame->getWorldBoundingBox();
        const eng::Rect strip = popup->strip->getWorldBoundingBox();
        EXPECT_FLOAT_EQ(strip.getMidX(), frame.getMidX());
        EXPECT_FLOAT_EQ(strip.getMaxY(), frame.getMinY() - 5 * sy);
        // The frame is fully transparent but still has a box to measure from: the strip hangs from
        // its bottom edge and Delete is centred on its top edge.
        EXPECT_EQ(popup->titleFrame->getOpacity(), 0);

        // Strip buttons left to right, each touching the one before, at one height.
        const std::vector<eng::MenuItemImage*> row = {popup->addChildItem, popup->addSiblingItem,
                                                      popup->noteItem,     popup->linkItem,
                                                      popup->imageItem,    popup->iconItem};
        const eng::Rect first = row.front()->getWorldBoundingBox();
        EXPECT_FLOAT_EQ(first.getMinX(), strip.getMinX() + 2 * s);
        EXPECT_FLOAT_EQ(first.getMinY(), strip.getMinY() + 2 * sy);
        // Starts at 1 because each button is compared with its left neighbour. The last check
        // keeps the whole row inside the strip.
        for (size_t i = 1; i < row.size(); ++i) {
            const eng::Rect prev = row[i - 1]->getWorldBoundingBox(), cur = row[i]->getWorldBoundingBox();
            EXPECT_FLOAT_EQ(cur.getMinX(), prev.getMaxX()) << i;
            EXPECT_FLOAT_EQ(cur.getMidY(), first.getMidY()) << i;
            EXPECT_LE(cur.getMaxX(), strip.getMaxX()) << i;
        }

        // Edit title covers the pill exactly; Delete sits on its left end.
        const eng::Rect edit = popup->editTitleItem->getWorldBoundingBox();
        EXPECT_NEAR(edit.size.width, alpha->nodeWidth, 0.01);
        EXPECT_FLOAT_EQ(edit.getMidX(), alpha->getPositionX());
        // Transparent, yet it still takes taps: the forwarding test opens the title editor through
        // it.
        EXPECT_EQ(popup->editTitleItem->getOpacity(), 0);
        const float deleteW = popup->deleteItem->getContentSize().width;
        // A node may have no right cap, in which case nothing is added to Delete's position.
        const float capW = alpha->rightCap ? alpha->rightCap->getContentSize().width : 0;
        // For a node at x 500 that is 120 wide, a Delete button 30 wide and a cap 10 wide, the
        // centre is 500 - 60 - 10 + 10 = 440.
        EXPECT_NEAR(middleOf(popup->deleteItem).x,
                    alpha->getPositionX() - alpha->nodeWidth / 2 - deleteW / 3 + capW, 0.01);
        EXPECT_FLOAT_EQ(middleOf(popup->deleteItem).y, frame.getMaxY());

        // The icon grid: in the strip, hidden, 9 columns by 3 rows below its origin, below the
        // strip on every layout.
        Popup_Icon* grid = popup->iconPopup;
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getParent(), popup->strip);
        EXPECT_FALSE(grid->isVisible());
        EXPECT_EQ(grid->getPosition(), eng::Vec2(0, 0));
        const eng::Size bg = grid->background->getContentSize();
        EXPECT_FLOAT_EQ(grid->background->getBoundingBox().getMaxY(), 0);
        EXPECT_FLOAT_EQ(grid->backgroundHeight, bg.height);
        ASSERT_EQ(grid->iconItems.size(), 27u);
        const eng::Size icon = grid->iconItems[0]->getContentSize();
        // The free space is split into one gap per column and per row, with half a gap at each
        // outer edge. With a background 540 wide and icons 50 wide, gx is (540 - 450) / 9 = 10, so
        // the first centre is at 25 + 5 = 30 and the next at 90.
        const float gx = (bg.width - 9 * icon.width) / 9, gy = (bg.height - 3 * icon.height) / 3;
        // Cells run left to right, then down, and tags start at 1. Index 10 is column 1 of row 1
        // and has tag 11.
        for (int i = 0; i < 27; ++i) {
            const eng::MenuItemImage* item = grid->iconItems[i];
            EXPECT_EQ(item->getTag(), i + 1);
            const eng::Vec2 expected(icon.width / 2 + gx / 2 + (i % 9) * (gx + icon.width),
                                     bg.height - icon.height / 2 - gy / 2 - (i / 9) * (gy + icon.height));
            EXPECT_NEAR(item->getPositionX(), expected.x, 1e-3) << i;
            EXPECT_NEAR(item->getPositionY(), expected.y, 1e-3) << i;
        }
        EXPECT_EQ(grid->highlight->getOpacity(), Popup_Icon::kHighlightOpacity);
    }
}

TEST_F(NodePopupsTest, ShownOnlyForALiveNodeOutsideTheStarTree) {
    HelloWorld* editor = openSampleMap();
    SprtNode* beta = byTitle(editor, "Beta");
    // The node itself is fine here; the session flag alone must keep the popup hidden. It is
    // cleared again so that it cannot be the reason for the refusals below.
    app()->session.treeShown = true;
    editor->showHideTappedOptions(true, beta);
    EXPECT_FALSE(editor->nodeTapPopup->isVisible());
    app()->session.treeShown = false;

    // Holds a reference so that the pointer stays valid after deleteNode, which lets the calls
    // below pass in a node that has left the map.
    eng::RefPtr<SprtNode> keep(beta);
    editor->deleteNode(beta);
    editor->showHideTappedOptions(true, beta);
    editor->showHideLogPressOptions(true, beta);
    EXPECT_FALSE(editor->nodeTapPopup->isVisible());
    EXPECT_FALSE(editor->longPressPopup->isVisible());
    EXPECT_FALSE(editor->longPressOptionsShown);
    EXPECT_NE(editor->tappedNode, beta);
    // A request to show with no node at all must leave the popup hidden as well.
    editor->showHideTappedOptions(true, nullptr);
    EXPECT_FALSE(editor->nodeTapPopup->isVisible());
}

// Runs each row of the table on one editor: show the popup for the node, tap the button, then
// check which text box purpose was set and which node is still selected.
TEST_F(NodePopupsTest, ButtonsForwardTheChoiceForTheNodeTheyWereOpenedFor) {
    using Item = std::function<eng::MenuItemImage*(Popup_NodeTap*)>;
    struct Case {
        const char* node;
        const char* button;
        // A function and not a pointer, because the table is built before the map is opened and
        // its popup exists.
        Item item;
        int purpose;           // the text box's edit id afterwards; -1: none opened
        const char* selected;  // the node selected afterwards; null: the canvas took the touch
    };
    // Title, note and link use one id for an ordinary node and the next for the root: 2 and 3, 4
    // and 5, 6 and 7. Add child and add sibling share 1.
    const Case cases[] = {
        {"Alpha", "edit title", [](Popup_NodeTap* p) { return p->editTitleItem; }, 2, "Alpha"},
        {"Root map", "edit title", [](Popup_NodeTap* p) { return p->editTitleItem; }, 3, "Root map"},
        {"Alpha", "note", [](Popup_NodeTap* p) { return p->noteItem; }, 4, "Alpha"},
        {"Root map", "note", [](Popup_NodeTap* p) { return p->noteItem; }, 5, "Root map"},
        {"Alpha", "link", [](Popup_NodeTap* p) { return p->linkItem; }, 6, "Alpha"},
        {"Root map", "link", [](Popup_NodeTap* p) { return p->linkItem; }, 7, "Root map"},
        {"Alpha", "add child", [](Popup_NodeTap* p) { return p->addChildItem; }, 1, "Alpha"},
        {"Alpha child", "add sibling", [](Popup_NodeTap* p) { return p->addSiblingItem; }, 1, "Alpha"},
        // Greyed on the root: the button ignores the tap, which reaches the canvas below.
        {"Root map", "add sibling", [](Popup_NodeTap* p) { return p->addSiblingItem; }, -1, nullptr},
    };
    HelloWorld* editor = openSampleMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.node) + ": " + c.button);
        // The text box the last case opened keeps the canvas from touches until it closes.
        if (editor->isTextBoxOpen()) editor->textBox->cancelEditing();
        editor->checkForSelecetedOpenNode();
        advance(0.3f);  // past any centring the last case started
        // Without this reset a row could pass on the value left by the row before it. Add child
        // and add sibling both expect 1 and follow each other, and the last row expects -1,
        // meaning that nothing was set.
        app()->keyboard.keyboardPurpose = -1;
        SprtNode* node = byTitle(editor, c.node);
        Popup_NodeTap* popup = showTapPopup(node);
        eng::MenuItemImage* item = c.item(popup);
        // Add sibling is greyed and disabled on the root only, whatever was shown before.
        EXPECT_EQ(popup->addSiblingItem->isEnabled(), !node->isRoot);
        EXPECT_EQ(popup->addSiblingItem->getOpacity(), node->isRoot ? Popup_NodeTap::kDisabledOpacity : 255);
        tapOn(item);
        EXPECT_EQ(app()->keyboard.keyboardPurpose, c.purpose);
        // The tap on the disabled button fell through to the canvas, which cleared the selection
        // and hid the popup. There is no selected node to compare, so the row ends here.
        if (!c.selected) {
            EXPECT_EQ(editor->selectedNode, nullptr);
            EXPECT_FALSE(popup->isVisible());
            continue;
        }
        // The touch went to the popup, not to the canvas (which would have cleared the selection).
        ASSERT_NE(editor->selectedNode, nullptr);
        EXPECT_EQ(editor->selectedNode->title, c.selected);
    }
}

// Follows the note panel through both ways of closing it: finishing the text, and choosing Link
// while the panel is open.
TEST_F(NodePopupsTest, NoteOpensTheNotePanelAndLinkClosesIt) {
    HelloWorld* editor = openSampleMap();
    SprtNode* alpha = byTitle(editor, "Alpha");
    Popup_NodeTap* popup = showTapPopup(alpha);
    tapOn(popup->noteItem);
    EXPECT_TRUE(alpha->noteOpen);
    // Typing hides the popup; Done closes the panel and shows the popup again.
    EXPECT_FALSE(popup->isVisible());
    editor->textBox->pressReturn();
    EXPECT_FALSE(alpha->noteOpen);
    // An assertion that stops the test, because the Link button tapped below can be reached only
    // while the popup is showing.
    ASSERT_TRUE(popup->isVisible());
    // The panel is opened by a direct call. Going through the Note button would start typing and
    // hide the popup, leaving Link out of reach.
    alpha->showAssets_Notes();
    tapOn(popup->linkItem);
    EXPECT_FALSE(alpha->noteOpen);
}

// The leaf goes first, since the later counts of 2 build on its removal: Alpha and its child
// remain. The branch and the map are then refused at the prompt, so the same map serves both
// cases.
TEST_F(NodePopupsTest, DeleteRemovesALeafAtOnceAndAsksForABranchOrTheMap) {
    HelloWorld* editor = openSampleMap();
    ASSERT_EQ(storedNodes(), 3);

    SprtNode* beta = byTitle(editor, "Beta");
    eng::RefPtr<SprtNode> keep(beta);
    tapOn(showTapPopup(beta)->deleteItem);
    EXPECT_FALSE(editor->nodeTapPopup->isVisible());
    // Checked before a prompt has been opened in this test, so null means that the leaf was
    // deleted without asking.
    EXPECT_EQ(editor->alertPopup, nullptr);
    EXPECT_EQ(byTitle(editor, "Beta"), nullptr);
    EXPECT_EQ(storedNodes(), 2);

    struct Case {
        const char* node;
        int alertKind;
    };
    for (const Case& c :
         {Case{"Alpha", AlertPopup::kDeleteChildNodes}, Case{"Root map", AlertPopup::kDeleteMap}}) {
        SCOPED_TRACE(c.node);
        tapOn(showTapPopup(byTitle(editor, c.node))->deleteItem);
        EXPECT_FALSE(editor->nodeTapPopup->isVisible());
        ASSERT_NE(editor->alertPopup, nullptr);
        // The kind tells the two prompts apart, so one left over from Alpha would not pass for the
        // map's.
        EXPECT_EQ(editor->alertPopup->kind, c.alertKind);
        EXPECT_FALSE(editor->appActive);
        EXPECT_EQ(storedNodes(), 2) << "nothing goes before the answer";
        // Answers no by calling the handler directly. The editor must become active again, or the
        // next case would start from a paused one.
        editor->alertPopup->no_clicked(nullptr);
        EXPECT_TRUE(editor->appActive);
        EXPECT_EQ(storedNodes(), 2);
    }
}

// Takes one node and the root through the same cycle on each window: open the grid, choose an
// icon, close, reopen, remove the icon. Both are needed because their icons are stored in
// different tables.
TEST_F(NodePopupsTest, IconGridAppliesAndStoresTheChosenIcon) {
    for (Window window : {kPhone, kTablet}) {
        SCOPED_TRACE(window.width);
        HelloWorld* editor = openSampleMap(window);
        for (const char* title : {"Alpha", "Root map"}) {
            SCOPED_TRACE(title);
            SprtNode* node = byTitle(editor, title);
            Popup_NodeTap* popup = showTapPopup(node);
            Popup_Icon* grid = popup->iconPopup;
            // Icon ids start at 1 and the vector at 0, so id 5 is iconItems[4] and id 27 is the
            // last cell.
            auto cell = [&](int id) { return grid->iconItems[id - 1]; };

            // Opening highlights the no-icon cell for a node without an icon; the grid fades in
            // and rises to its place.
            tapOn(popup->iconItem);
            ASSERT_TRUE(grid->isVisible());
            EXPECT_EQ(grid->highlight->getPosition(), cell(27)->getPosition());
            // Only the single frame run by tapOn has passed, so the fade and the rise must still
            // be under way. After another 0.3 seconds both have to be finished.
            EXPECT_LT(grid->background->getOpacity(), 255);
            const eng::Vec2 place(0, 0);
            EXPECT_LT(grid->getPositionY(), place.y);
            advance(0.3f);
            EXPECT_EQ(grid->background->getOpacity(), 255);
            EXPECT_EQ(grid->getPosition(), place);

            tapOn(cell(5));
            EXPECT_EQ(node->iconId, 5);
            EXPECT_NE(node->iconSprite, nullptr);
            EXPECT_EQ(storedIcon(node), 5);
            EXPECT_EQ(grid->highlight->getPosition(), cell(5)->getPosition());
            advance(0.6f);
            EXPECT_FLOAT_EQ(cell(5)->getScale(), 1.0f) << "the pop settles back";

            // A tap on the grid between icons is taken by the grid and changes nothing.
            const eng::Rect a = cell(1)->getWorldBoundingBox(), b = cell(2)->getWorldBoundingBox();
            // Halfway between the facing edges of the first two cells, so the touch lands on the
            // background and on neither icon.
            tapAt(eng::Vec2((a.getMaxX() + b.getMinX()) / 2, a.getMidY()));
            EXPECT_TRUE(grid->isVisible());
            EXPECT_EQ(editor->selectedNode, node);
            EXPECT_EQ(node->iconId, 5);

            // The grid never covers its Icon button and stays in the window: a second press on
            // Icon closes it and leaves the icon as it was. Reopening highlights the node's icon.
            const eng::Rect gridBox = grid->background->getWorldBoundingBox();
            EXPECT_FALSE(gridBox.intersectsRect(popup->iconItem->getWorldBoundingBox()));
            EXPECT_GE(gridBox.getMinY(), 0);
            tapOn(popup->iconItem);
            EXPECT_FALSE(grid->isVisible());
            EXPECT_EQ(node->iconId, 5);
            EXPECT_EQ(storedIcon(node), 5);
            // Opened by a direct call without waiting for the rise. The highlight is placed at
            // once, and the tap below still hits its cell because its position is read when
            // tapping.
            popup->openIconPopup(popup->iconItem);
            EXPECT_EQ(grid->highlight->getPosition(), cell(5)->getPosition());

            // The last cell removes the icon and stores 0; reopening highlights that cell.
            tapOn(cell(27));
            EXPECT_EQ(node->iconId, 0);
            EXPECT_EQ(node->iconSprite, nullptr);
            EXPECT_EQ(storedIcon(node), 0);
            // Closed and opened again so that the highlight is worked out afresh from the node's
            // icon, now 0, and is not just left where the tap put it.
            popup->hideIconPopup();
            popup->openIconPopup(popup->iconItem);
            EXPECT_EQ(grid->highlight->getPosition(), cell(27)->getPosition());

            // Showing the popup again starts with the grid closed.
            editor->showHideTappedOptions(true, node);
            EXPECT_FALSE(grid->isVisible());
            // Ends this node's turn before the next title is shown on the same editor.
            editor->checkForSelecetedOpenNode();
        }
    }
}

// Two taps at the same spot: the second reaches the button only if the open grid does not lie over
// it.
TEST_F(NodePopupsTest, IconButtonTogglesTheGridWhereItIsUncovered) {
    // On tablets the grid hangs below the strip, so the Icon button stays reachable.
    HelloWorld* editor = openSampleMap(kTablet);
    Popup_NodeTap* popup = showTapPopup(byTitle(editor, "Alpha"));
    tapOn(popup->iconItem);
    EXPECT_TRUE(popup->iconPopup->isVisible());
    tapOn(popup->iconItem);
    EXPECT_FALSE(popup->iconPopup->isVisible());
}

// Shows the popup under each clipboard state and checks that the enabled flag and the label colour
// agree for every option.
TEST_F(NodePopupsTest, LongPressOffersWhatTheClipboardAllows) {
    struct Case {
        bool clipboardFull;
        int clipboardOp;
        bool onRoot;
        bool cut, copy, paste;
    };
    // Paste follows clipboardFull. Cut and copy need a node other than the root and are withheld
    // while a cut is waiting, that is with a full clipboard and op 0. The row true, 0, false
    // therefore offers paste alone, and true, 1, false offers all three.
    const Case cases[] = {
        {false, 2, false, true, true, false},   // nothing to paste
        {false, 2, true, false, false, false},  // the root, nothing to paste
        {true, 0, false, false, false, true},   // after a cut: only paste
        {true, 1, false, true, true, true},     // after a copy: all three
        {true, 0, true, false, false, true},    // the root after a cut
        {true, 1, true, false, false, true},    // the root after a copy
    };
    HelloWorld* editor = openSampleMap();
    Popup_LongPress* popup = editor->longPressPopup;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.clipboardFull << c.clipboardOp << c.onRoot);
        app()->session.clipboardFull = c.clipboardFull;
        app()->session.clipboardOp = c.clipboardOp;
        SprtNode* node = c.onRoot ? editor->rootNode : byTitle(editor, "Alpha");
        editor->setNodeOnTop(node);
        editor->showHideLogPressOptions(true, node);
        // Same order as the popup's items and labels, so one index serves all three.
        const bool offered[] = {c.cut, c.copy, c.paste};
        for (int option = 0; option < 3; ++option) {
            EXPECT_EQ(popup->items[option]->isEnabled(), offered[option]) << option;
            EXPECT_EQ(popup->labels[option]->getColor(), offered[option] ? kWhite : kGrey) << option;
        }
        // Hiding whitens the labels again.
        popup->setData(false);
        for (eng::Label* label : popup->labels) EXPECT_EQ(label->getColor(), kWhite);
        editor->showHideLogPressOptions(false, nullptr);
    }
}

TEST_F(NodePopupsTest, LongPressLayoutAndOptionsThroughTouches) {
    for (Window window : {kPhone, kTablet}) {
        SCOPED_TRACE(window.width);
        HelloWorld* editor = openSampleMap(window);
        const float sy = app()->metrics.layoutScaleY;
        Popup_LongPress* popup = editor->longPressPopup;
        SprtNode* alpha = byTitle(editor, "Alpha");
        editor->setNodeOnTop(alpha);
        editor->showHideLogPressOptions(true, alpha);
        const float bgH = popup->background->getContentSize().height;
        // The offset adds half the node, half the background and a scaled gap of 8. A node 60 high
        // with a background 80 high puts the popup 30 + 40 + 8 * sy above the node's centre.
        EXPECT_EQ(popup->getPosition(),
                  alpha->getPosition() + eng::Vec2(0, alpha->getContentSize().height / 2 + bgH / 2 + 8 * sy));
        const std::vector<const char*> texts = {"Cut", "Copy", "Paste"};
        const float step = popup->items[1]->getContentSize().width;
        for (int option = 0; option < 3; ++option) {
            EXPECT_EQ(popup->items[option]->getTag(), option);
            EXPECT_EQ(popup->labels[option]->getString(), texts[option]);
            EXPECT_EQ(popup->labels[option]->getParent(), popup->items[option]);
            EXPECT_EQ(middleOf(popup->labels[option]), middleOf(popup->items[option]));
            // Options sit one button width apart around the popup's centre: Cut at -step, Copy at
            // 0 and Paste at step.
            EXPECT_EQ(popup->items[option]->getPosition(), eng::Vec2((option - 1) * step, 3 * sy));
        }

        // An offered option is forwarded and closes the popup.
        tapOn(popup->items[Popup_LongPress::kCopy]);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_FALSE(editor->longPressOptionsShown);
        EXPECT_EQ(editor->selectedNode, alpha) << "the canvas never saw the touch";
    }
}

// Late calls after the editor has left must do no harm. Most of the test consists of getting
// through them without a crash; the flag check also shows that the long-press popup did not count
// as opened.
TEST_F(NodePopupsTest, SafeToCallOnceTheEditorHasLeft) {
    HelloWorld* editor = openSampleMap();
    // The references keep the editor and the node alive through onExit_, so the calls below work
    // on valid objects.
    eng::RefPtr<HelloWorld> keep(editor);
    SprtNode* alpha = byTitle(editor, "Alpha");
    eng::RefPtr<SprtNode> keepNode(alpha);
    showTapPopup(alpha);
    // The tap popup is still open at this point, so the first hide call afterwards meets a popup
    // that was showing when the editor left.
    editor->onExit_();
    editor->showHideTappedOptions(false, nullptr);
    editor->showHideTappedOptions(true, alpha);
    editor->showHideLogPressOptions(true, alpha);
    editor->showHideLogPressOptions(false, nullptr);
    EXPECT_FALSE(editor->longPressOptionsShown);
    ASSERT_NE(editor->nodeTapPopup, nullptr);
    // The popups are also called directly, past the editor's own checks, and openIconPopup is
    // given no sender.
    editor->nodeTapPopup->setData(true);
    editor->nodeTapPopup->openIconPopup(nullptr);
    editor->longPressPopup->setData(true);
}

}  // namespace
