/*
 * Takes a map through opening and leaving, and checks which layer runs, what the session holds and
 * that nothing keeps the old editor alive. Each test opens a map through the fixture, acts on it,
 * then advances the clock so that the scene change happens before the running layer is read. The
 * map date is read and set over a separate SQLite connection to Nodes.db, so those checks see what
 * is stored, not what the app holds in memory.
 */
#include <sqlite3.h>

#include <string>

#include "app/Splash.h"
#include "engine/EventDispatcher.h"
#include "startree/StarTree.h"
#include "tests/editor/EditorFixture.h"

namespace {

class LifecycleTest : public EditorTest {
protected:
    // Gives an empty string when the file cannot be opened or no row has the id; that sorts before
    // any date, so a greater-than check on the result fails.
    std::string mapDate(int mapId) {
        sqlite3* handle = nullptr;
        std::string date;
        if (sqlite3_open((dir_ + "/Nodes.db").c_str(), &handle) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(handle, "select map_date from table_map where map_id=?", -1, &st,
                                   nullptr) == SQLITE_OK) {
                sqlite3_bind_int(st, 1, mapId);
                if (sqlite3_step(st) == SQLITE_ROW)
                    date = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            }
            // A failed prepare leaves the statement null, which finalize accepts. It has to come
            // before the close, because sqlite3_close refuses while a statement is open.
            sqlite3_finalize(st);
        }
        sqlite3_close(handle);
        return date;
    }
    // A failed ASSERT_EQ returns from this helper only; the calling test runs on.
    void setMapDate(int mapId, const std::string& date) {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ + "/Nodes.db").c_str(), &handle), SQLITE_OK);
        const std::string sql =
            "update table_map set map_date='" + date + "' where map_id=" + std::to_string(mapId);
        EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(handle);
    }
    // Null when there is no scene or it is empty. The callers' dynamic_cast passes null through,
    // so their checks fail instead of crashing.
    static eng::Node* runningLayer() {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        return scene && scene->getChildrenCount() ? scene->getChildren().front() : nullptr;
    }
};

TEST_F(LifecycleTest, MapStoredAsStarTreeOpensInTheView) {
    const int map = addMap("Radial");
    addNode(map, 1, 0, 1, centre().x + 300, centre().y, "child");
    for (int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        // The type has to be stored before the map is opened, since opening is what brings it into
        // the session.
        settings()->setIntegerForKey(AppManager::keyWithId("MAP_TYPE_%d", map), type);
        HelloWorld* editor = openMap(map, 1.5f);
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(app()->session.treeShown);
        EXPECT_EQ(app()->session.mapType, type);
        ASSERT_NE(app()->screens.starTree, nullptr);
        EXPECT_EQ(app()->screens.starTree->nodes.size(), 2u);
        EXPECT_TRUE(editor->treeViewShown);
        // The editor beneath was never built: no canvas, no touches, only the back key.
        EXPECT_TRUE(editor->allNodes.empty());
        EXPECT_FALSE(editor->touchListenerAdded);
        EXPECT_TRUE(editor->keyListenerAdded);
        // The back key leads home.
        eng::Director::getInstance()->getEventDispatcher()->dispatchKey(eng::KeyCode::BACK, false);
        advance(0.1f);
        EXPECT_NE(dynamic_cast<Splash*>(runningLayer()), nullptr);
    }
}

TEST_F(LifecycleTest, BackKeyGoesHomeAndUpdatesTheMapDate) {
    const int map = addMap("Dated");
    HelloWorld* editor = openMap(map);
    ASSERT_TRUE(editor->keyListenerAdded);
    // Set after opening, so a date written while the map opened cannot pass for the one written on
    // leaving.
    setMapDate(map, "2001-01-01 00:00:00");
    eng::Director::getInstance()->getEventDispatcher()->dispatchKey(eng::KeyCode::BACK, false);
    advance(0.1f);
    EXPECT_NE(dynamic_cast<Splash*>(runningLayer()), nullptr);
    const std::string date = mapDate(map);
    // Both dates have the same fixed-width layout, so comparing them as text orders them by time;
    // the length check below guards that layout.
    EXPECT_GT(date, "2001-01-01 00:00:00");
    EXPECT_EQ(date.size(), std::string("2001-01-01 00:00:00").size());
    EXPECT_EQ(app()->session.mapType, -1);
}

TEST_F(LifecycleTest, LeavingReleasesTheEditorAndEveryNode) {
    const int map = addMap("Round trips");
    const eng::Vec2 c = centre();
    // Three children per parent: nodes 1 to 3 hang from the root (0), 4 to 6 from node 1, and 28
    // to 30 from node 9. With the root that makes the 31 nodes expected below.
    for (int i = 1; i <= 30; ++i)
        addNode(map, i, (i - 1) / 3, 1 + (i > 3), c.x + 10 * i, c.y - 7 * i, numbered("n", i));
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        HelloWorld* editor = openMap(map, round == 0 ? 1.0f : 0.3f);
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->allNodes.size(), 31u);
        // These references keep both objects alive past gotoHome, so their counts can still be
        // read; a count above 1 means something else held on.
        eng::RefPtr<HelloWorld> layer(editor);
        eng::RefPtr<SprtNode> leaf(editor->allNodes.back());
        // The two popups combine over the rounds: round 0 leaves with the warning only, 1 with the
        // waiting popup only, 2 with neither and 3 with both.
        if (round % 2) editor->showWaitingPopup();
        if (round % 3 == 0) editor->openDeleteWarning(false);
        editor->gotoHome(nullptr);
        advance(2 * kFrame);
        // Only this test still holds them.
        EXPECT_EQ(layer->getReferenceCount(), 1);
        EXPECT_EQ(leaf->getReferenceCount(), 1);
        EXPECT_NE(dynamic_cast<Splash*>(runningLayer()), nullptr);
    }
}

}  // namespace
