/*
 * Drives the star tree's search box the way a user would: a test opens a sample map, activates the
 * search, types letter by letter and then reads the public state of the tree. The checks follow
 * what one query sets off: the ordered result list, the colours and path flags of nodes and lines,
 * the marks for hidden hits and the arrows for hits off the screen. Messages are caught in a list,
 * so a test can also show that none appeared. The later tests cover leaving the search with the
 * back key and the theme panel, whose tiles the theme checks use too.
 */
#include "engine/DrawNode.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MessageBox.h"
#include "engine/Sprite.h"
#include "shell/AppManager.h"
#include "startree/StarTreeColors.h"
#include "tests/startree/StarTreeFixture.h"

namespace sc = star_colors;

namespace {
// Root "Plan" with "Plan trip" (children "Packing", "Places to see"), "My plan", "Apple" and
// "Zebra".
class StarTreeSearchTest : public StarTreeTest {
protected:
    void SetUp() override {
        StarTreeTest::SetUp();
        // The handler writes into this fixture, so it must not outlive it. It keeps title and text
        // in one string, which lets a test look for a phrase without knowing which of the two
        // holds it.
        eng::MessageBox::setHandler([this](const std::string& t, const std::string& title) {
            messages_.push_back(title + ": " + t);
        });
    }
    void TearDown() override {
        // The handler goes first, because it holds a pointer to the fixture and the base class may
        // still close screens after this.
        eng::MessageBox::setHandler(nullptr);
        StarTreeTest::TearDown();
    }
    // The third argument of addNode is the parent's id, with 0 for the root, so "Packing" and
    // "Places to see" hang below node 1. The ids also give the order in which visible hits are
    // expected.
    StarTree* openSample() {
        const int map = addMap("Plan");
        const eng::Vec2 c = centre();
        addNode(map, 1, 0, 1, c.x + 300, c.y, "Plan trip");
        addNode(map, 2, 1, 2, c.x + 500, c.y + 100, "Packing");
        addNode(map, 3, 1, 2, c.x + 500, c.y - 100, "Places to see");
        addNode(map, 4, 0, 1, c.x - 300, c.y, "My plan");
        addNode(map, 5, 0, 1, c.x, c.y + 250, "Apple");
        addNode(map, 6, 0, 1, c.x, c.y - 250, "Zebra");
        return openTree(map);
    }
    // Sends one character per call, so the search has to cope with each partial text on the way.
    // It splits by byte, so the text has to be plain ASCII.
    static void type(StarTree* tree, const std::string& text) {
        for (char ch : text) tree->searchInput->insertText(std::string(1, ch));
    }
    // Keeps the order of the result list, so comparing with Titles checks the order as well as the
    // members.
    static std::vector<std::string> hits(StarTree* tree) {
        std::vector<std::string> out;
        for (StarTreeNode* n : tree->searchResults) out.push_back(n->title);
        return out;
    }
    std::vector<std::string> messages_;
};
using Titles = std::vector<std::string>;
}  // namespace

TEST_F(StarTreeSearchTest, WordStartsMatchAndTheRootNever) {
    StarTree* tree = openSample();
    tree->activateSearch(tree->openSearchButton);
    ASSERT_TRUE(tree->isSearchOpen());
    type(tree, "pl");
    // "pl" begins "Plan", "Places" and the second word of "My plan". "Apple" holds the same
    // letters inside a word and is no hit, and neither is the root "Plan", although its title
    // matches.
    EXPECT_EQ(hits(tree), (Titles{"Plan trip", "Places to see", "My plan"}));
    EXPECT_EQ(tree->searchLabel->getString(), "Pl");  // the keyboard capitalises
    for (const char* t : {"Plan trip", "Places to see", "My plan"}) {
        EXPECT_EQ(named(tree, t)->getColor(), sc::kHitColor) << t;
        EXPECT_TRUE(named(tree, t)->onSearchPath) << t;
    }
    EXPECT_FALSE(named(tree, "Apple")->onSearchPath);
    EXPECT_FALSE(named(tree, "Packing")->onSearchPath);
    // The root is no hit, but it is on the path as the ancestor of the hits.
    EXPECT_TRUE(tree->rootNode->onSearchPath);
    // The lines to the hits and their ancestors are red, the others are not.
    for (const auto& s : tree->linesDrawNode->getSegments()) {
        // A segment is recognised by its end point, which is the position of the child node. With
        // three hits, the lines ending at "Packing", "Apple" and "Zebra" must have another colour,
        // and the equality below checks both directions.
        const bool toHitPath = s.to == at(named(tree, "Plan trip")) ||
                               s.to == at(named(tree, "Places to see")) || s.to == at(named(tree, "My plan"));
        EXPECT_EQ(s.color == sc::getColorWithID(13), toHitPath);
    }
    // Case on both sides; typing goes on where it was.
    tree->searchInput->setText("");
    type(tree, "PLACES");
    EXPECT_EQ(hits(tree), (Titles{"Places to see"}));
    // No message while typing; on return only.
    tree->searchInput->setText("");
    type(tree, "qq");
    EXPECT_TRUE(hits(tree).empty());
    EXPECT_TRUE(messages_.empty());
    tree->searchInput->pressReturn();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("No Match Found"), std::string::npos);
}

TEST_F(StarTreeSearchTest, FirstActivationGreysAndClosingRestoresTheTheme) {
    StarTree* tree = openSample();
    // The tiles are the children of the panel's first child, and the one at index 5 selects theme
    // 5.
    tree->changeThemeBtnClicked(tree->themePanel->getChildren().front()->getChildren().at(5));
    ASSERT_EQ(tree->chosenTheme, 5);
    tree->activateSearch(nullptr);
    // The search switches the displayed theme to 2, although 5 was chosen just before.
    EXPECT_EQ(tree->theme, 2);
    EXPECT_EQ(tree->rootNode->getColor(), sc::kSearchRootColor);
    EXPECT_TRUE(tree->searchBox->isVisible());
    EXPECT_FALSE(tree->openSearchButton->isVisible());
    EXPECT_TRUE(tree->closeSearchButton->isVisible());
    type(tree, "z");
    // A theme picked during the search keeps the hits.
    tree->changeThemeBtnClicked(tree->themePanel->getChildren().front()->getChildren().at(1));
    EXPECT_EQ(tree->theme, 1);
    EXPECT_EQ(hits(tree), (Titles{"Zebra"}));
    EXPECT_EQ(named(tree, "Zebra")->getColor(), sc::kHitColor);
    tree->closeSearchClicked(nullptr);
    EXPECT_FALSE(tree->isSearchOpen());
    // The theme picked during the search stays. Neither the search's own theme 2 nor the earlier 5
    // comes back.
    EXPECT_EQ(tree->theme, 1);
    EXPECT_EQ(tree->rootNode->getColor(), sc::kRootColor);
    EXPECT_TRUE(tree->searchResults.empty());
    // The prompt is stored in searchText itself, so after closing, the text and its label must
    // both hold it again.
    EXPECT_EQ(tree->searchText, "Search node here");
    EXPECT_EQ(tree->searchLabel->getString(), "Search node here");
    EXPECT_FALSE(tree->searchBox->isVisible());
    EXPECT_TRUE(tree->magnifier->isVisible());
    // An empty text on return ends the search as well.
    tree->activateSearch(nullptr);
    // Nothing was typed, so return must end the search without the message for a failed one.
    tree->searchInput->pressReturn();
    EXPECT_FALSE(tree->searchBox->isVisible());
    EXPECT_TRUE(messages_.empty());
}

TEST_F(StarTreeSearchTest, HiddenHitMarksItsVisibleAncestorUntilUnfolded) {
    StarTree* tree = openSample();
    StarTreeNode* trip = named(tree, "Plan trip");
    tree->collapse_expand_child_node_INIT(trip);
    ASSERT_FALSE(named(tree, "Packing")->isVisible());
    tree->activateSearch(nullptr);
    type(tree, "pac");
    // "pac" matches only "Packing", which is folded away. Its visible ancestor is added after it
    // and takes the hit colour in its place.
    EXPECT_EQ(hits(tree), (Titles{"Packing", "Plan trip"}));
    EXPECT_TRUE(trip->holdsHiddenMatch);
    EXPECT_EQ(trip->getColor(), sc::kHitColor);
    tree->searchInput->pressReturn();  // results kept
    tree->collapse_expand_child_node_INIT(trip);
    EXPECT_TRUE(named(tree, "Packing")->isVisible());
    EXPECT_EQ(hits(tree), (Titles{"Packing"}));
    EXPECT_FALSE(trip->holdsHiddenMatch);
    EXPECT_EQ(named(tree, "Packing")->getColor(), sc::kHitColor);
}

TEST_F(StarTreeSearchTest, ArrowsPointAtHitsOffScreen) {
    StarTree* tree = openSample();
    tree->activateSearch(nullptr);
    type(tree, "zebra");
    ASSERT_EQ(hits(tree), (Titles{"Zebra"}));
    // The order is top, bottom, left, right.
    auto shown = [&] {
        return std::vector<bool>{tree->arrowTop->isVisible(), tree->arrowBottom->isVisible(),
                                 tree->arrowLeft->isVisible(), tree->arrowRight->isVisible()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
    // Only y leaves the view, so one arrow is enough. Moving a node by hand does not refresh the
    // arrows, hence the explicit check that follows.
    named(tree, "Zebra")->setPosition(640, 900);
    tree->chkIfSearchedNodeIsOut();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false}));
    // Two hits below and to the left: the bottom arrow, and for the second the left one.
    tree->searchInput->setText("");
    type(tree, "a");
    ASSERT_EQ(hits(tree), (Titles{"Apple"}));
    // "a" finds only "Apple", so the second hit is put into the list by hand.
    tree->searchResults = {named(tree, "Apple"), named(tree, "Zebra")};
    named(tree, "Apple")->setPosition(-50, -50);
    // Both nodes are past the left and the bottom edge. The first takes the bottom arrow, and the
    // second gets the left one because the bottom one is in use.
    named(tree, "Zebra")->setPosition(-50, -80);
    tree->chkIfSearchedNodeIsOut();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true, false}));
    // A hidden hit shows no arrow; ending the search hides them all.
    named(tree, "Apple")->setVisible(false);
    tree->chkIfSearchedNodeIsOut();
    // With "Apple" hidden, "Zebra" is the first to be placed and takes the bottom arrow itself, so
    // the left one goes dark.
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, false}));
    tree->resetSearch();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
    // The arrows sit at z 20000, faded to 170.
    EXPECT_EQ(tree->arrowTop->getLocalZOrder(), 20000);
    EXPECT_EQ(tree->arrowTop->getOpacity(), 170);
    // The negative scale turns the arrow image round to point down.
    EXPECT_FLOAT_EQ(tree->arrowBottom->getScale(), -1);
}

// The back key while the search keyboard is up is its done key; the next one leaves the view.
TEST_F(StarTreeSearchTest, BackKeyWithTheSearchOpenActsAsDone) {
    StarTree* tree = openSample();
    HelloWorld* editor = app()->screens.editor;
    tree->activateSearch(nullptr);
    type(tree, "my");
    ASSERT_TRUE(tree->isSearchOpen());
    eng::Director::getInstance()->getEventDispatcher()->dispatchKey(eng::KeyCode::BACK, false);
    EXPECT_FALSE(tree->isSearchOpen());
    EXPECT_EQ(app()->screens.starTree, tree);
    // Done closes only the input, and the results stay on the tree.
    EXPECT_EQ(hits(tree), (Titles{"My plan"}));
    EXPECT_NEAR(tree->searchInput->getPositionY(), 720 + 400, 0.01f);
    eng::Director::getInstance()->getEventDispatcher()->dispatchKey(eng::KeyCode::BACK, false);
    // The view is gone after the second key, so the checks from here on use the app and the editor
    // and leave the tree pointer alone.
    EXPECT_EQ(app()->screens.starTree, nullptr);
    EXPECT_FALSE(editor->treeViewShown);
}

TEST_F(StarTreeSearchTest, ThemePanelOpensClosesAndLaysOutSixTiles) {
    StarTree* tree = openSample();
    EXPECT_FALSE(tree->themePanel->isVisible());
    tree->showThemeBtnClicked(tree->themeButton);
    EXPECT_TRUE(tree->themePanelOpen);
    EXPECT_TRUE(tree->themePanel->isVisible());
    const auto& tiles = tree->themePanel->getChildren().front()->getChildren();
    ASSERT_EQ(tiles.size(), 6u);
    // Index and tag agree, so a tile can be found by either one.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tiles[static_cast<size_t>(i)]->getTag(), i);
    EXPECT_LT(tiles[0]->getPositionX(), tiles[1]->getPositionX());
    // Tile 3 starts the second row: it has the same x as tile 0 and a smaller y, which makes two
    // rows of three.
    EXPECT_FLOAT_EQ(tiles[3]->getPositionX(), tiles[0]->getPositionX());
    EXPECT_GT(tiles[0]->getPositionY(), tiles[3]->getPositionY());
    // A touch outside the panel closes it.
    tap(eng::Vec2(640, 100));
    EXPECT_FALSE(tree->themePanelOpen);
    EXPECT_FALSE(tree->themePanel->isVisible());
}
