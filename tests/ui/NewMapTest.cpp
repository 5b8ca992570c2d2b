// A new map from the home screen's add-new button: its title typed, the map row stored and
// shown, Escape leaving nothing behind, and a reused map id starting with clean settings.
#include <string>
#include <vector>

#include "app/Splash.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/TextBox.h"
#include "tests/app/AppTestSupport.h"
#include "tests/ui/HudFixture.h"
#include "theme/ThemeTable.h"

namespace {

namespace tt = theme_table;

// Makes maps the way a user does, from the home screen's add-new button through the title box to
// return or Escape, then compares the editor, the session, the settings and the database file.
// Each test begins with one sample map whose date lies far in the past. startNewMap() has to
// succeed before the title box is touched, because it is what points editor_ and hud_ at the new
// editor. Ending the title either stores a row and shows the map or goes back to the home screen.
constexpr const char* kOldDate = "2001-02-03 04:05:06";

class NewMapTest : public HudTest {
protected:
    // The base class sets up first, since the lines after it already use the app and its database.
    void SetUp() override {
        HudTest::SetUp();
        app()->userLoggedInToIWCloud();  // no cloud introduction over the home screen
        sample_ = db()->getLastRowID_MAP();
        // Dated in the past, so that any later map sorts before it.
        apptest::exec(dbPath(), std::string("update table_map set map_date='") + kOldDate + "'");
    }
    std::string dbPath() const { return dir_ + "/Nodes.db"; }
    // Queries the database file by its path and not through the app, so a check sees what was
    // really stored. Values come back as text, which is why numbers are compared as strings.
    std::vector<std::vector<std::string>> sql(const std::string& q) const {
        return apptest::query(dbPath(), q);
    }

    // The screen is the first child of the running scene; the result is null before a scene runs
    // or when it is empty.
    static eng::Node* runningLayer() {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
    }
    // The director needs runWithScene() for its very first scene and replaceScene() afterwards, so
    // the helper works at the start of a test and also from an open editor. The short wait lets
    // the new scene take over; the cast gives null if another screen is showing.
    Splash* showHome() {
        auto* director = eng::Director::getInstance();
        auto scene = Splash::createScene();
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        advance(0.1f);
        return dynamic_cast<Splash*>(runningLayer());
    }
    // The home screen's add-new button, then the editor's start-up.
    HelloWorld* startNewMap() {
        Splash* home = showHome();
        if (!home) return nullptr;
        tapOn(home->addNewButton);
        advance(0.5f);
        // Both pointers are refreshed on each call, and hud_ becomes null along with editor_ if
        // the tap led elsewhere. Callers assert on the result before using the title box.
        editor_ = dynamic_cast<HelloWorld*>(runningLayer());
        hud_ = editor_ ? editor_->hud : nullptr;
        return editor_;
    }
    int mapCount() const { return static_cast<int>(sql("select * from table_map").size()); }

    // Id of the map present at the start; the tests expect the next new map to get sample_ + 1.
    int sample_ = 0;
};

TEST_F(NewMapTest, AddNewAsksForTheTitleThenStoresTheMapAndListsItFirst) {
    ASSERT_NE(startNewMap(), nullptr);
    ASSERT_TRUE(editor_->isTextBoxOpen());
    EXPECT_EQ(editor_->editId, HelloWorld::kEditNewMapTitle);
    EXPECT_EQ(editor_->rootNode, nullptr);
    ASSERT_NE(hud_, nullptr);
    const int id = sample_ + 1;
    // The id is already chosen while the title is being typed, although no row exists for it yet.
    EXPECT_EQ(editor_->nextMapId, id);

    editor_->textBox->insertText("Trip plan");
    EXPECT_EQ(mapCount(), 1);  // nothing is stored while the title is typed
    editor_->textBox->pressReturn();

    // The column order fixes the indices below: r[4] and r[5] are the two dates, equal for a map
    // just made, and r[7] is the cloud id, -1 here.
    const auto rows =
        sql("select map_id, map_name, map_note, map_link, map_date, map_created_date, node_icon, "
            "map_id_cloud, map_source_id from table_map where map_name='Trip plan'");
    ASSERT_EQ(rows.size(), 1u);
    const std::vector<std::string>& r = rows[0];
    EXPECT_EQ(r[0], std::to_string(id));
    EXPECT_EQ(r[2], "");
    EXPECT_EQ(r[3], "");
    EXPECT_TRUE(apptest::looksLikeStoredDate(r[4])) << r[4];
    EXPECT_EQ(r[4], r[5]);
    EXPECT_EQ(r[6], "0");
    EXPECT_EQ(r[7], "-1");
    EXPECT_EQ(r[8], "0");

    // Shown at once: the root, the name on the bar, the next free id.
    ASSERT_NE(editor_->rootNode, nullptr);
    EXPECT_EQ(editor_->rootNode->title, "Trip plan");
    EXPECT_EQ(hud_->mapNameLabel->getString(), "Trip plan");
    EXPECT_EQ(app()->session.currentMapId, id);
    EXPECT_EQ(settings()->getIntegerForKey("LAST_OPENED_MAP", -1), id);
    // The id moves on as soon as the map is stored, so another new map would not collide with this
    // one.
    EXPECT_EQ(editor_->nextMapId, id + 1);
    EXPECT_TRUE(settings()->getBoolForKey("MAP_CREATED", false));
    EXPECT_TRUE(editor_->appActive);
    // Right after creation the editor has no theme applied; the default theme only shows in
    // currentTheme once the map is reopened, as the last test checks.
    EXPECT_EQ(editor_->currentTheme, tt::kNoTheme);

    // Home lists it first.
    editor_->gotoHome(nullptr);
    advance(0.1f);
    auto* home = dynamic_cast<Splash*>(runningLayer());
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(home->rowCount, 2);
    // The sample map's old date makes this order certain, even if the whole test runs within one
    // second.
    const auto listed = sql("select map_id from table_map order by map_date desc");
    EXPECT_EQ(listed[0][0], std::to_string(id));
    EXPECT_EQ(home->headerLabel->getString(), "Mind Maps - 2");
}

// Only the way the title ends matters: return stores a map, named "Untitled" when the box is
// empty, and Escape stores none, whatever was typed before.
TEST_F(NewMapTest, HowTheTitleEndsDecidesWhetherAMapIsMade) {
    struct Case {
        const char* name;
        std::vector<std::string> typed;  // one entry per frame; "\b" deletes a character
        bool escape;
        const char* stored;  // null: no map
    };
    const Case cases[] = {
        {"done with a title", {"Moon"}, false, "Moon"},
        {"done with nothing typed", {}, false, "Untitled"},
        {"typed, deleted, then done", {"x", "\b"}, false, "Untitled"},
        {"escape after typing", {"moon"}, true, nullptr},
        {"escape with nothing typed", {}, true, nullptr},
        {"escape after typing and deleting", {"x", "\b"}, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted anew in each round because the first three cases leave their maps behind: the
        // count before the six cases is 1, 2, 3, 4, 4 and 4.
        const int before = mapCount();
        ASSERT_NE(startNewMap(), nullptr);
        for (const std::string& t : c.typed) {
            if (t == "\b") {
                editor_->textBox->deleteBackward();
            } else {
                editor_->textBox->insertText(t);
            }
            // Gives each keystroke a frame of its own, as with real typing, so that work done
            // between frames also runs.
            advance(kFrame);
        }
        if (c.escape) {
            editor_->textBox->cancelEditing();
        } else {
            editor_->textBox->pressReturn();
        }
        advance(0.1f);
        if (c.stored) {
            EXPECT_EQ(mapCount(), before + 1);
            // Map ids grow, so the highest one belongs to the map just made.
            EXPECT_EQ(sql("select map_name from table_map order by map_id desc limit 1")[0][0], c.stored);
            EXPECT_NE(dynamic_cast<HelloWorld*>(runningLayer()), nullptr);
        } else {
            // Back home, nothing stored, and the map opened before keeps its date.
            EXPECT_EQ(mapCount(), before);
            EXPECT_NE(dynamic_cast<Splash*>(runningLayer()), nullptr);
            EXPECT_EQ(sql("select map_date from table_map where map_id=" + std::to_string(sample_))[0][0],
                      kOldDate);
        }
    }
}

TEST_F(NewMapTest, AReusedMapIdStartsWithDefaultSettingsAndItsOwnCounters) {
    // The map opened before has counted nodes of its own.
    settings()->setIntegerForKey(AppManager::keyWithId("CREATED_MAP_NODES_%d", sample_), 5);
    // Makes the sample the map opened last, so a new map that failed to switch ids would add to
    // the sample's count of 5 and be noticed.
    settings()->setIntegerForKey("LAST_OPENED_MAP", sample_);
    app()->session.currentMapId = sample_;
    // A map that had the next id, with settings of its own, is deleted.
    const int reused = sample_ + 1;
    // The rest depends on this id being the one the new map will get, so a different id ends the
    // test here.
    ASSERT_EQ(addMap("Gone"), reused);
    settings()->setIntegerForKey(AppManager::keyWithId("CURRENT_THEME_%d", reused), tt::kNightMode);
    settings()->setIntegerForKey(AppManager::keyWithId("CREATED_MAP_NODES_%d", reused), 9);
    settings()->setIntegerForKey(AppManager::keyWithId("IMPORTED_NODES_%d", reused), 4);
    settings()->setIntegerForKey(AppManager::keyWithId("MAP_TYPE_%d", reused), 1);
    settings()->setBoolForKey(AppManager::keyWithId("MAP_NODE_CNT_%d_0-20", reused), true);
    settings()->setBoolForKey(AppManager::keyWithId("MAP_IMPORT_CNT_%d_20-40", reused), true);
    // Whatever the deletion leaves in the settings under this id, the new map must not take it
    // over.
    app()->deleteWholeMap(reused);

    ASSERT_NE(startNewMap(), nullptr);
    editor_->textBox->insertText("Fresh");
    editor_->textBox->pressReturn();
    ASSERT_EQ(app()->session.currentMapId, reused);
    EXPECT_EQ(storedInt("CURRENT_THEME_%d", reused), tt::kDefaultTheme);
    EXPECT_EQ(storedInt("CREATED_MAP_NODES_%d", reused), 0);
    EXPECT_EQ(storedInt("IMPORTED_NODES_%d", reused), 0);
    EXPECT_EQ(storedInt("MAP_TYPE_%d", reused), -1);
    // The fallback is true, so this passes only if false was really stored; a key that was merely
    // missing would fail.
    EXPECT_FALSE(settings()->getBoolForKey(AppManager::keyWithId("MAP_NODE_CNT_%d_0-20", reused), true));
    EXPECT_FALSE(settings()->getBoolForKey(AppManager::keyWithId("MAP_IMPORT_CNT_%d_20-40", reused), true));
    EXPECT_EQ(editor_->mapNodesCreated, 0);
    EXPECT_EQ(editor_->mapNodesImported, 0);

    // Its first child counts for it alone.
    editor_->addNewNode(editor_->rootNode, "Child");
    EXPECT_EQ(storedInt("CREATED_MAP_NODES_%d", reused), 1);
    // The new map's first child raises its own count from 0 to 1 and leaves the sample's 5 alone.
    EXPECT_EQ(storedInt("CREATED_MAP_NODES_%d", sample_), 5);
    // Here the fallback is false, so the first child must have stored true in the flag that was
    // false a moment ago.
    EXPECT_TRUE(settings()->getBoolForKey(AppManager::keyWithId("MAP_NODE_CNT_%d_0-20", reused), false));

    // Reopened, it shows its own theme.
    editor_ = openMap(reused, 1.5f);
    EXPECT_EQ(editor_->currentTheme, tt::kDefaultTheme);
    // A fresh editor reads the count back from the settings, so the child made before reopening is
    // still included.
    EXPECT_EQ(editor_->mapNodesCreated, 1);
}

}  // namespace
