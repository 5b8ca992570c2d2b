#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "store/DatabaseManager.h"
#include "store/SqliteConnection.h"

using apptest::columnsOf;
using apptest::exec;
using apptest::query;

namespace {

const std::vector<std::string> kNodeLayout = {
    "node_id INTEGER",   "root_id INTEGER",      "parent_id INTEGER",  "level_id INTEGER",
    "pos_x DOUBLE",      "pos_y DOUBLE",         "is_root BOOL",       "node_name TEXT",
    "node_note TEXT",    "node_link TEXT",       "node_color INTEGER", "node_image BLOB",
    "node_icon INTEGER", "node_linked_str TEXT", "node_image_big BLOB"};
const std::vector<std::string> kMapLayout = {
    "map_id INTEGER",        "map_name TEXT",           "map_note TEXT",         "map_link TEXT",
    "map_date TEXT",         "map_home_name TEXT",      "map_created_date TEXT", "node_image BLOB",
    "node_icon INTEGER",     "map_id_cloud INTEGER",    "map_linked_str TEXT",   "node_image_big BLOB",
    "map_source_id INTEGER", "collaborate_details TEXT"};

const char* const kFlags[] = {"DB_ALTERED_1.1", "DB_ALTERED_1.2", "DB_ALTERED_1.3", "DB_ALTERED_1.4",
                              "DB_ALTERED_1.5"};

std::string createStatement(const std::string& table, const std::vector<std::string>& layout, size_t count) {
    std::string sql = "CREATE TABLE '" + table + "' (";
    for (size_t i = 0; i < count; ++i) {
        const std::string& col = layout[i];
        const size_t space = col.find(' ');
        sql += (i ? ", '" : "'") + col.substr(0, space) + "' " + col.substr(space + 1) +
               (i == 0 ? " NOT NULL" : "");
    }
    return sql + ")";
}

class DatabaseManagerTest : public apptest::AppFixture {
protected:
    // A database as a release left it: the first columns of each table and the flags of the
    // migrations that release had run.
    void writeOldRelease(size_t nodeColumns, size_t mapColumns, int migrationsDone) {
        exec(dbPath(), createStatement("table_node", kNodeLayout, nodeColumns));
        exec(dbPath(), createStatement("table_map", kMapLayout, mapColumns));
        exec(dbPath(),
             "INSERT INTO table_map (map_id, map_name, map_note, map_link, map_date, map_home_name) VALUES "
             "(4, 'Bob''s plan', 'n', 'l', '2015-03-07 09:05:03', 'Bob''s plan')");
        exec(dbPath(),
             "INSERT INTO table_node (node_id, root_id, parent_id, level_id, pos_x, pos_y, is_root, "
             "node_name, "
             "node_note, node_link, node_color) VALUES (3, 4, 0, 1, 10.5, -20.25, 0, 'Kid', '', '', 7)");
        if (mapColumns > 6) exec(dbPath(), "UPDATE table_map SET map_created_date='2014-01-02 03:04:05'");
        settings()->setBoolForKey("DB_CREATED", true);
        for (int i = 0; i < migrationsDone; ++i) settings()->setBoolForKey(kFlags[i], true);
        settings()->flush();
    }

    bool allFlagsSet() {
        for (const char* f : kFlags) {
            if (!settings()->getBoolForKey(f, false)) return false;
        }
        return settings()->getBoolForKey("DB_CREATED", false);
    }
};

TEST_F(DatabaseManagerTest, FirstStartCreatesFullLayoutWithSampleMapOnce) {
    app()->checkToCreateDB();
    EXPECT_EQ(columnsOf(dbPath(), "table_node"), kNodeLayout);
    EXPECT_EQ(columnsOf(dbPath(), "table_map"), kMapLayout);
    EXPECT_TRUE(allFlagsSet());
    EXPECT_EQ(query(dbPath(), "SELECT count(*) FROM sqlite_master WHERE type='index'")[0][0], "1");
    EXPECT_EQ(store()->getNoOfMapsFromFromDB(), 1);
    EXPECT_EQ(store()->getNoOfNodesInMap(1), 25);

    // Every later arrival home calls the check again: nothing changes.
    const std::string before = apptest::readFile(dbPath());
    app()->checkToCreateDB();
    app()->checkToCreateDB();
    EXPECT_EQ(apptest::readFile(dbPath()), before);
}

// Each release's layout: columns of table_node and table_map, and migrations already done.
struct OldRelease {
    const char* name;
    size_t nodeColumns, mapColumns;
    int migrationsDone;
};

class MigrationTest : public DatabaseManagerTest, public ::testing::WithParamInterface<OldRelease> {};

TEST_P(MigrationTest, ComesOutWithFreshLayoutAndKeepsRows) {
    const OldRelease& r = GetParam();
    writeOldRelease(r.nodeColumns, r.mapColumns, r.migrationsDone);
    app()->checkToCreateDB();

    EXPECT_EQ(columnsOf(dbPath(), "table_node"), kNodeLayout);
    EXPECT_EQ(columnsOf(dbPath(), "table_map"), kMapLayout);
    EXPECT_TRUE(allFlagsSet());
    // Node lookups by map and id use an index, made on the old file too.
    const auto plan =
        query(dbPath(), "EXPLAIN QUERY PLAN DELETE FROM table_node WHERE node_id=3 AND root_id=4");
    ASSERT_FALSE(plan.empty());
    EXPECT_NE(plan[0].back().find("USING INDEX"), std::string::npos) << plan[0].back();

    const auto maps = query(dbPath(), "SELECT * FROM table_map");
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0][0], "4");
    EXPECT_EQ(maps[0][1], "Bob's plan");
    EXPECT_EQ(maps[0][4], "2015-03-07 09:05:03");  // map_date untouched
    if (r.mapColumns <= 6) {
        EXPECT_TRUE(apptest::looksLikeStoredDate(maps[0][6]))
            << maps[0][6];  // back-filled with the upgrade time
    } else {
        EXPECT_EQ(maps[0][6], "2014-01-02 03:04:05");
    }
    const auto nodes =
        query(dbPath(), "SELECT node_id, root_id, pos_x, pos_y, node_name, node_color FROM table_node");
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0], (std::vector<std::string>{"3", "4", "10.5", "-20.25", "Kid", "7"}));
    EXPECT_EQ(store()->getTitleOfMap(4), "Bob's plan");
    if (r.migrationsDone == 0) {
        // Columns appended with a default give it to the existing rows.
        EXPECT_EQ(query(dbPath(), "SELECT node_icon FROM table_node")[0][0], "0");
        EXPECT_EQ(query(dbPath(), "SELECT node_icon, map_id_cloud, map_source_id FROM table_map")[0],
                  (std::vector<std::string>{"0", "-1", "0"}));
        EXPECT_EQ(store()->getIWCloudID(4), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Releases, MigrationTest,
                         ::testing::Values(OldRelease{"before_1_1", 11, 6, 0},
                                           OldRelease{"after_1_1", 12, 8, 1},
                                           OldRelease{"after_1_2", 13, 9, 2},
                                           OldRelease{"after_1_3", 13, 10, 3},
                                           OldRelease{"after_1_4", 15, 13, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabaseManagerTest, InterruptedMigrationIsRunAgainAndEndsInTheSameLayout) {
    // Migration 1.4 got as far as its first column before the app stopped; its flag is unset.
    writeOldRelease(13, 10, 3);
    exec(dbPath(), "ALTER TABLE 'table_map' Add column 'map_linked_str' TEXT default ''");
    app()->checkToCreateDB();
    EXPECT_EQ(columnsOf(dbPath(), "table_node"), kNodeLayout);
    EXPECT_EQ(columnsOf(dbPath(), "table_map"), kMapLayout);
    EXPECT_TRUE(allFlagsSet());
}

TEST_F(DatabaseManagerTest, MigrationThatCannotOpenTheFileLeavesItsFlagUnset) {
    settings()->setBoolForKey("DB_CREATED", true);
    std::filesystem::create_directory(dbPath());  // a directory where the file should be
    app()->checkToCreateDB();
    for (const char* f : kFlags) EXPECT_FALSE(settings()->getBoolForKey(f, false)) << f;
}

TEST_F(DatabaseManagerTest, FileThatIsNotADatabaseIsLeftAsItWas) {
    const std::string junk = "this is not a database\n" + std::string(4096, '\x5a');
    apptest::writeFile(dbPath(), junk);
    for (bool created : {false, true}) {
        settings()->setBoolForKey("DB_CREATED", created);
        app()->checkToCreateDB();
        EXPECT_EQ(settings()->getBoolForKey("DB_CREATED", false), created);
        EXPECT_FALSE(settings()->getBoolForKey("DB_ALTERED_1.1", false)) << "no migration ran";
        EXPECT_EQ(store()->getNoOfMapsFromFromDB(), 0);
        EXPECT_EQ(store()->getLastRowID_MAP(), 0);
        EXPECT_EQ(store()->getTitleOfMap(1), "");
        store()->insertMapToDB(1, "x", "", "", "x", "d", "d", 0, -1, 0, "");
        store()->deleteWholeMap(1);
        EXPECT_EQ(apptest::readFile(dbPath()), junk);
    }
    EXPECT_FALSE(std::filesystem::exists(dbPath() + "-journal"));
}

TEST_F(DatabaseManagerTest, LostSettingsKeepTheMapsAndAddNoSecondSample) {
    app()->checkToCreateDB();
    store()->updateText(0, 1, "Mine", "note", "", true);
    store()->insertNodeToDB(50, 1, 2, 2, false, 1, 2, "extra", "", "", 3, 0);
    std::filesystem::remove(dir_ + "/settings.json");
    useWindow(1280, 720);

    app()->checkToCreateDB();
    EXPECT_TRUE(allFlagsSet());
    EXPECT_EQ(store()->getNoOfMapsFromFromDB(), 1);
    EXPECT_EQ(store()->getTitleOfMap(1), "Mine");
    EXPECT_EQ(store()->getNoOfNodesInMap(1), 26);
}

TEST_F(DatabaseManagerTest, TextsAreStoredAndReadBackUnchanged) {
    app()->checkToCreateDB();
    store()->deleteWholeMap(1);
    const std::vector<std::string> texts = {"Bob's map", "Ünïcødé 日本語 🙂",
                                            "x'); DROP TABLE table_map; --", "quote \" and % and ?", ""};
    for (size_t i = 0; i < texts.size(); ++i) {
        const int id = static_cast<int>(i) + 1;
        const std::string& t = texts[i];
        store()->insertMapToDB(id, t, t + " note", t + " link", t + " home", "c", "d", 0, -1, 0, "");
        store()->insertNodeToDB(1, id, 0, 1, false, 0, 0, t, t, t, 0, 0);
    }
    ASSERT_EQ(store()->getNoOfMapsFromFromDB(), static_cast<int>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) {
        const int id = static_cast<int>(i) + 1;
        EXPECT_EQ(store()->getTitleOfMap(id), texts[i]);
        EXPECT_EQ(store()->getHomeTitleOfMap(id), texts[i] + " home");
        const auto node =
            query(dbPath(), "SELECT node_name, node_note, node_link FROM table_node WHERE root_id=" +
                                std::to_string(id));
        ASSERT_EQ(node.size(), 1u);
        EXPECT_EQ(node[0], (std::vector<std::string>{texts[i], texts[i], texts[i]}));
    }
}

TEST_F(DatabaseManagerTest, InsertMapPutsEachArgumentInItsColumn) {
    app()->checkToCreateDB();
    store()->insertMapToDB(5, "name", "note", "link", "home", "created", "date", 3, 77, 2, "collab");
    const auto row = query(dbPath(), "SELECT * FROM table_map WHERE map_id=5");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0], (std::vector<std::string>{"5", "name", "note", "link", "date", "home", "created",
                                                "<null>", "3", "77", "<null>", "<null>", "2", "collab"}));
}

TEST_F(DatabaseManagerTest, LookupsOnEmptyAndFilledTables) {
    app()->checkToCreateDB();
    store()->deleteWholeMap(1);
    EXPECT_EQ(store()->getLastRowID_MAP(), 0);
    EXPECT_EQ(store()->getNoOfMapsFromFromDB(), 0);
    EXPECT_EQ(store()->getTotalNodeNo(), 0);
    EXPECT_EQ(store()->getTitleOfMap(1), "");
    EXPECT_EQ(store()->getIWCloudID(1), 0);
    EXPECT_EQ(store()->getMapIDForCloudID(-1), 0);
    EXPECT_FALSE(store()->isCloudIDExistInDB(-1));

    store()->insertMapToDB(3, "three", "", "", "three", "c", "d", 0, -1, 0, "");
    store()->insertMapToDB(1, "one", "", "", "one", "c", "d", 0, -1, 0, "");
    store()->saveIWCloudIDAgainstMapID(3, 42);
    store()->insertNodeToDB(1, 3, 0, 1, false, 0, 0, "a", "", "", 0, 0);
    store()->insertNodeToDB(2, 3, 1, 2, false, 0, 0, "b", "", "", 0, 0);
    store()->insertNodeToDB(1, 1, 0, 1, false, 0, 0, "c", "", "", 0, 0);

    EXPECT_EQ(store()->getLastRowID_MAP(), 3);
    EXPECT_EQ(store()->getNoOfMapsFromFromDB(), 2);
    EXPECT_EQ(store()->getNoOfNodesInMap(3), 2);
    EXPECT_EQ(store()->getNoOfNodesInMap(9), 0);
    EXPECT_EQ(store()->getTotalNodeNo(), 3);
    EXPECT_EQ(store()->getIWCloudID(3), 42);
    EXPECT_EQ(store()->getIWCloudID(1), -1);  // never saved to the cloud
    EXPECT_EQ(store()->getMapIDForCloudID(42), 3);
    EXPECT_TRUE(store()->isCloudIDExistInDB(42));
    EXPECT_FALSE(store()->isCloudIDExistInDB(7));
    EXPECT_EQ(store()->getMapIDForCloudID(7), 0);
}

TEST_F(DatabaseManagerTest, UpdatesChangeOnlyTheAddressedRow) {
    app()->checkToCreateDB();
    store()->deleteWholeMap(1);
    store()->insertMapToDB(1, "m1", "", "", "m1", "c", "2000-01-01 00:00:00", 0, -1, 0, "");
    store()->insertMapToDB(2, "m2", "", "", "m2", "c", "2000-01-01 00:00:00", 0, -1, 0, "");
    // Node id 1 exists in both maps.
    store()->insertNodeToDB(1, 1, 0, 1, false, 1, 1, "a", "", "", 0, 0);
    store()->insertNodeToDB(2, 1, 1, 2, false, 2, 2, "b", "", "", 0, 0);
    store()->insertNodeToDB(1, 2, 0, 1, false, 3, 3, "c", "", "", 0, 0);

    store()->updatePos(1, 1, 10.5f, -7.25f);
    store()->updateNodeColor(1, 1, 9);
    store()->updateIcon(1, 1, 5, false);
    store()->updateIcon(0, 1, 8, true);
    store()->updateText(1, 1, "A's", "note", "link", false);
    store()->updateText(0, 1, "Root's", "rn", "rl", true);
    store()->updateLinkedStr(0, 1, "1,2");
    store()->updateLinkedStr(2, 1, "1");
    store()->updateMapDate(1);

    const auto nodes =
        query(dbPath(),
              "SELECT root_id, node_id, pos_x, pos_y, node_color, node_icon, node_name, node_note, "
              "node_link, node_linked_str FROM table_node ORDER BY root_id, node_id");
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0], (std::vector<std::string>{"1", "1", "10.5", "-7.25", "9", "5", "A's", "note", "link",
                                                  "<null>"}));
    EXPECT_EQ(nodes[1], (std::vector<std::string>{"1", "2", "2.0", "2.0", "0", "0", "b", "", "", "1"}));
    EXPECT_EQ(nodes[2], (std::vector<std::string>{"2", "1", "3.0", "3.0", "0", "0", "c", "", "", "<null>"}));

    const auto maps =
        query(dbPath(),
              "SELECT map_id, map_name, map_note, map_link, node_icon, map_linked_str, map_date FROM "
              "table_map ORDER BY map_id");
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(maps[0].begin(), maps[0].end() - 1),
              (std::vector<std::string>{"1", "Root's", "rn", "rl", "8", "1,2"}));
    EXPECT_TRUE(apptest::looksLikeStoredDate(maps[0][6]));
    EXPECT_NE(maps[0][6], "2000-01-01 00:00:00");
    EXPECT_EQ(maps[1], (std::vector<std::string>{"2", "m2", "", "", "0", "<null>", "2000-01-01 00:00:00"}));
}

TEST_F(DatabaseManagerTest, DeletesRemoveTheirRowsAndResetTheViewSetting) {
    app()->checkToCreateDB();
    store()->insertMapToDB(2, "m2", "", "", "m2", "c", "d", 0, -1, 0, "");
    store()->insertNodeToDB(2, 2, 0, 1, false, 0, 0, "same id as a sample node", "", "", 0, 0);
    store()->insertNodeToDB(3, 2, 2, 2, false, 0, 0, "x", "", "", 0, 0);
    settings()->setIntegerForKey("MAP_TYPE_1", 1);
    settings()->setIntegerForKey("MAP_TYPE_2", 0);

    store()->deleteNodeDB(2, 2);
    EXPECT_EQ(store()->getNoOfNodesInMap(2), 1);
    EXPECT_EQ(store()->getNoOfNodesInMap(1), 25);

    store()->deleteMapDB(2);  // the map row only
    EXPECT_EQ(store()->getTitleOfMap(2), "");
    EXPECT_EQ(store()->getNoOfNodesInMap(2), 1);
    EXPECT_EQ(settings()->getIntegerForKey("MAP_TYPE_2", 5), -1);

    store()->deleteWholeMap(1);
    EXPECT_TRUE(query(dbPath(), "SELECT * FROM table_map WHERE map_id=1").empty());
    EXPECT_TRUE(query(dbPath(), "SELECT * FROM table_node WHERE root_id=1").empty());
    EXPECT_EQ(settings()->getIntegerForKey("MAP_TYPE_1", 5), -1);
}

TEST_F(DatabaseManagerTest, WholeMapDeleteThatFailsOnTheNodesKeepsTheMapRow) {
    app()->checkToCreateDB();
    exec(dbPath(),
         "CREATE TRIGGER refuse BEFORE DELETE ON table_node BEGIN SELECT RAISE(ABORT, 'refused'); END");
    store()->deleteWholeMap(1);
    // No node is left without its map, so the next new map (id 2 = largest + 1) starts empty.
    EXPECT_EQ(store()->getNoOfNodesInMap(1), 25);
    EXPECT_EQ(store()->getTitleOfMap(1), "Ideaweave");
    EXPECT_EQ(store()->getLastRowID_MAP() + 1, 2);
}

TEST_F(DatabaseManagerTest, UnwritableDirectoryCreatesNothingAndDoesNotCrash) {
    // A directory that cannot take files, for any user: its path runs through a regular file.
    apptest::writeFile(dir_ + "/plain", "x");
    eng::FileUtils::getInstance()->setWritablePath(dir_ + "/plain/data/");
    app()->checkToCreateDB();
    EXPECT_FALSE(settings()->getBoolForKey("DB_CREATED", false));
    EXPECT_EQ(store()->getNoOfMapsFromFromDB(), 0);
    store()->insertNodeToDB(1, 1, 0, 1, false, 0, 0, "x", "", "", 0, 0);
    EXPECT_EQ(store()->getTotalNodeNo(), 0);
    EXPECT_EQ(apptest::readFile(dir_ + "/plain"), "x");
}

TEST_F(DatabaseManagerTest, StatementReadsNullAndMissingColumnsAsEmpty) {
    SqliteConnection c(dbPath());
    SqliteStatement st = c.prepare("SELECT NULL, 5, 'x'");
    ASSERT_TRUE(st.nextRow());
    EXPECT_EQ(st.columnText(0), "");
    EXPECT_EQ(st.columnInt(1), 5);
    EXPECT_EQ(st.columnText(3), "");  // past the last column
    EXPECT_EQ(st.columnInt(-1), 0);
    EXPECT_EQ(st.columnBytes(0), 0);
    // A statement that does not prepare does nothing.
    SqliteStatement bad = c.prepare("SELEC nonsense");
    EXPECT_FALSE(bad.isValid());
    EXPECT_FALSE(bad.bindInt(1, 2).run());
}

}  // namespace
