#include "app/Splash.h"
#include "editor/SprtNode.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/RenderTexture.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "tests/startree/StarTreeFixture.h"
#include "ui/HUD.h"

namespace {
class StarTreeLeaveTest : public StarTreeTest {
protected:
    int addSample() {
        const int map = addMap("Leave");
        addNode(map, 1, 0, 1, centre().x + 300, centre().y, "A");
        addNode(map, 2, 1, 2, centre().x + 500, centre().y, "A1");
        return map;
    }
    eng::Node* runningLayer() {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        return scene && scene->getChildrenCount() ? scene->getChildren().front() : nullptr;
    }
};
}  // namespace

// Back to the map: the editor takes touches again and shows its canvas and menu bar; its
// textures survive the emptied texture cache.
TEST_F(StarTreeLeaveTest, BackButtonReturnsToTheEditor) {
    const int map = addSample();
    StarTree* tree = openTree(map);
    HelloWorld* editor = app()->screens.editor;
    ASSERT_NE(tree, nullptr);
    tree->gotoToMap(tree->backButton);
    EXPECT_EQ(app()->screens.starTree, nullptr);
    EXPECT_EQ(app()->session.plotTarget, 1);
    EXPECT_FALSE(editor->treeViewShown);
    EXPECT_TRUE(editor->touchListenerAdded);
    EXPECT_TRUE(editor->appActive);
    EXPECT_TRUE(editor->nodesLayer->isVisible());
    EXPECT_TRUE(editor->hud->isVisible());
    for (eng::Node* child : editor->getChildren()) EXPECT_EQ(dynamic_cast<StarTree*>(child), nullptr);
    EXPECT_EQ(eng::TextureCache::getInstance()->size(), 0u);
    // Draw the editor: every texture its nodes use is still alive.
    for (const auto& n : editor->allNodes) {
        for (eng::Node* c : n->getChildren()) {
            if (auto* s = dynamic_cast<eng::Sprite*>(c); s && s->getTexture()) {
                EXPECT_GE(s->getTexture()->getReferenceCount(), 1);
            }
        }
    }
    auto picture = eng::RenderTexture::create(1280, 720);
    picture->drawNode(editor);
    picture->end();
    // The editor works on: a tap on the canvas is taken by it.
    tap(eng::Vec2(100, 100));
    advance(0.5f);
    EXPECT_EQ(app()->screens.editor, editor);
    // The button opens the view again, built afresh.
    app()->session.viewKind = 1;
    editor->showStarTreeFromMenu();
    ASSERT_NE(app()->screens.starTree, nullptr);
    EXPECT_EQ(app()->screens.starTree->nodes.size(), 3u);
    EXPECT_EQ(app()->screens.starTree->theme, 0);
}

// The back key leaves the view the same way.
TEST_F(StarTreeLeaveTest, BackKeyReturnsToTheEditor) {
    const int map = addSample();
    openTree(map);
    HelloWorld* editor = app()->screens.editor;
    eng::Director::getInstance()->getEventDispatcher()->dispatchKey(eng::KeyCode::BACK, false);
    EXPECT_EQ(app()->screens.starTree, nullptr);
    EXPECT_FALSE(editor->treeViewShown);
    advance(0.1f);
    EXPECT_EQ(runningLayer(), editor);
}

// A map that opens as a Star Tree has no editor to go back to: back leads home.
TEST_F(StarTreeLeaveTest, MapShownAsStarTreeGoesHome) {
    const int map = addSample();
    HelloWorld* editor = openMap(map);
    app()->session.treeShown = true;
    app()->session.mapType = 0;
    editor->showTreeView(0);
    StarTree* tree = app()->screens.starTree;
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->shareButton->isVisible());
    EXPECT_FALSE(tree->noteButton->isVisible());
    tree->gotoToMap(tree->backButton);
    advance(0.1f);
    EXPECT_NE(dynamic_cast<Splash*>(runningLayer()), nullptr);
    EXPECT_EQ(app()->screens.starTree, nullptr);
}

// Maps that open as a Star Tree are built from the store: stored ids, a root from the map row,
// and a row whose parent is gone hanging from the root.
TEST_F(StarTreeLeaveTest, StoredMapBuildsFromTheStore) {
    const int map = db()->getLastRowID_MAP() + 1;
    db()->insertMapToDB(map, "Stored", "root note", "", "Stored", app()->getCurrentTime(),
                        app()->getCurrentTime(), 0, -1, 0, "");
    db()->insertNodeToDB(7, map, 0, 1, false, centre().x + 200, centre().y, "Seven", "3", "", 3, 0);
    db()->insertNodeToDB(8, map, 7, 2, false, centre().x + 300, centre().y + 50, "Eight", "", "", 4, 0);
    db()->insertNodeToDB(9, map, 42, 2, false, centre().x - 200, centre().y, "Orphan", "", "", 4, 0);
    HelloWorld* editor = openMap(map);
    app()->session.mapType = 2;
    app()->session.viewKind = 1;
    editor->pendingNode.note = "stale";
    ASSERT_TRUE(editor->openStoredStarTreeView());
    EXPECT_TRUE(app()->session.treeShown);
    StarTree* tree = app()->screens.starTree;
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->nodes.size(), 4u);
    EXPECT_EQ(tree->rootNode->title, "Stored");
    EXPECT_EQ(tree->rootNode->note, "root note");  // from the map row, not what was left over
    EXPECT_EQ(named(tree, "Seven")->nodeId, 7);
    EXPECT_EQ(named(tree, "Eight")->parent, named(tree, "Seven"));
    EXPECT_EQ(named(tree, "Orphan")->parent, tree->rootNode);
    // Map type 2 folds every first-level node that has children.
    EXPECT_TRUE(named(tree, "Seven")->collapsed);
    EXPECT_FALSE(named(tree, "Eight")->isVisible());
    EXPECT_FALSE(named(tree, "Orphan")->collapsed);
    EXPECT_TRUE(editor->treeViewShown);
    EXPECT_TRUE(editor->keyListenerAdded);
    // Searching a hit under the orphan's missing parent walks up to the root and stops there.
    tree->activateSearch(nullptr);
    tree->searchInput->insertText("o");
    EXPECT_TRUE(named(tree, "Orphan")->onSearchPath);
    EXPECT_TRUE(tree->rootNode->onSearchPath);
    // The back key is the search's done key first, then leads home.
    eng::Director::getInstance()->getEventDispatcher()->dispatchKey(eng::KeyCode::BACK, false);
    EXPECT_EQ(app()->screens.starTree, tree);
    eng::Director::getInstance()->getEventDispatcher()->dispatchKey(eng::KeyCode::BACK, false);
    advance(0.1f);
    EXPECT_NE(dynamic_cast<Splash*>(runningLayer()), nullptr);
}

TEST_F(StarTreeLeaveTest, SharePictureIsSavedWithItsCaptions) {
    const int map = addSample();
    app()->session.homeMapName = "Leave";
    StarTree* tree = openTree(map);
    const std::string file = eng::FileUtils::getInstance()->getWritablePath() + StarTree::kShareFile;
    tree->shareImgOnFacebook(nullptr);
    EXPECT_TRUE(eng::FileUtils::getInstance()->isFileExist(file));
    EXPECT_TRUE(tree->menu->isVisible());
    EXPECT_TRUE(tree->closeSearchMenu->isVisible());
    EXPECT_FALSE(tree->shareTitle->isVisible());
    EXPECT_FALSE(tree->shareCredit->isVisible());
    EXPECT_EQ(tree->shareTitle->getString(), "Leave");
    EXPECT_EQ(tree->shareCredit->getString(), "Created By: Ideaweave");
}

TEST_F(StarTreeLeaveTest, ShareTexts) {
    struct Case {
        bool treeShown;
        int mapType;
        const char* text;
    };
    StarTree* tree = openTree(addSample());
    for (const Case& c :
         {Case{false, 0, "I just created a Mind Map using #ideaweave. This app is totally awesome."},
          Case{true, -1, "I just created a Mind Map using #ideaweave. This app is totally awesome."},
          Case{true, 0, "View your #Facebook Friend's Relationship Status with #ideaweave."},
          Case{true, 1, "View your #Facebook Friend's birthday with #ideaweave."},
          Case{true, 2, "View your #Facebook Friend's Location with #ideaweave."},
          Case{true, 3, "I just created a Mind Map using #ideaweave. This app is totally awesome."}}) {
        app()->session.treeShown = c.treeShown;
        app()->session.mapType = c.mapType;
        EXPECT_EQ(tree->getFBShareText(), c.text);
    }
    app()->session.treeShown = false;
}
