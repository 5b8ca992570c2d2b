/*
 * Runs the start-up database check against files in different states and reads the result back
 * through the store and by direct SQL. The states include no file, layouts of older releases, a
 * migration stopped half-way, a file that is no database, and lost settings. Finished steps are
 * recorded as flags in the settings, apart from the database, so the tests change the two
 * independently. Old files are built from the leading columns of the full layouts, which are also
 * the expected end state.
 */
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

// Order counts: the lists are compared whole with the table's columns, and an old release is a
// prefix of them. A column added by a new migration therefore belongs at the end.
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

// In version order, because writeOldRelease marks the first migrationsDone entries as done.
const char* const kFlags[] = {"DB_ALTERED_1.1", "DB_ALTERED_1.2", "DB_ALTERED_1.3", "DB_ALTERED_1.4",
                              "DB_ALTERED_1.5"};

// Takes the first count columns, which must not exceed the layout. Two columns of kNodeLayout give
// CREATE TABLE 'table_node' ('node_id' INTEGER NOT NULL, 'root_id' INTEGER); only the first is NOT
// NULL, and none has a default.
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
        // The inserts below name 11 node and 6 map columns, so smaller counts would make them
        // fail.
        exec(dbPath(), createStatement("table_node", kNodeLayout, nodeColumns));
        exec(dbPath(), createStatement("table_map", kMapLayout, mapColumns));
        exec(dbPath(),
             "INSERT INTO table_map (map_id, map_name, map_note, map_link, map_date, map_home_name) VALUES "
             "(4, 'Bob''s plan', 'n', 'l', '2015-03-07 09:05:03', 'Bob''s plan')");
        exec(dbPath(),
             "INSERT INTO table_node (node_id, root_id, parent_id, level_id, pos_x, pos_y, is_root, "
             "node_name, "
             "node_note, node_link, node_color) VALUES (3, 4, 0, 1, 10.5, -20.25, 0, 'Kid', '', '', 7)");
        // map_created_date is the seventh map column, missing from a table of six.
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
    // Whole file contents are compared, so a repeated write can show up even where the row counts
    // stay the same.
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
    // The last column of a plan row holds its description. EXPLAIN QUERY PLAN does not run the
    // DELETE, so node 3 is still there for the checks below.
    EXPECT_NE(plan[0].back().find("USING INDEX"), std::string::npos) << plan[0].back();

    const auto maps = query(dbPath(), "SELECT * FROM table_map");
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0][0], "4");
    EXPECT_EQ(maps[0][1], "Bob's plan");
    EXPECT_EQ(maps[0][4], "2015-03-07 09:05:03");  // map_date untouched
    // With six columns the old table had no creation date, so the migration has to supply one;
    // otherwise the date set by writeOldRelease must survive.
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
    // Checked for the oldest layout only: it has none of these columns, so their values come from
    // the migrations. Some later layouts already have them, created by writeOldRelease without a
    // default and therefore null in its rows.
    if (r.migrationsDone == 0) {
        // Columns appended with a default give it to the existing rows.
        EXPECT_EQ(query(dbPath(), "SELECT node_icon FROM table_node")[0][0], "0");
        EXPECT_EQ(query(dbPath(), "SELECT node_icon, map_id_cloud, map_source_id FROM table_map")[0],
                  (std::vector<std::string>{"0", "-1", "0"}));
        EXPECT_EQ(store()->getIWCloudID(4), -1);
    }
}

// The counts grow by what each migration appends: 1.1 adds one node and two map columns (11 to 12,
// 6 to 8), 1.2 one of each, 1.3 one map column, 1.4 two node and three map columns. The fourteenth
// map column is left for 1.5. The names end up in the test names, which may not contain dots.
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
    // map_linked_str is the eleventh map column, directly after the ten present. Adding it a
    // second time is an error in SQLite, so the repeated migration must cope with that and still
    // append the rest in order.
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
    // An unset flag is what lets a later start try the migration again.
    for (const char* f : kFlags) EXPECT_FALSE(settings()->getBoolForKey(f, false)) << f;
}

TEST_F(DatabaseManagerTest, FileThatIsNotADatabaseIsLeftAsItWas) {
    const std::string junk = "this is not a database\n" + std::string(4096, '\x5a');
    apptest::writeFile(dbPath(), junk);
    for (bool created : {false, true}) {
        // Both starting values are tried, and the check must leave the flag as it found it.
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
    // The sample has 25 nodes, so 26 at the end shows that this one was kept and no second sample
    // was added.
    store()->insertNodeToDB(50, 1, 2, 2, false, 1, 2, "extra", "", "", 3, 0);
    std::filesystem::remove(dir_ + "/settings.json");
    // Without this restart the flags would still be held in memory after their file is gone.
    useWindow(1280, 720);

    app()->checkToCreateDB();
    EXPECT_TRUE(allFlagsSet());
    EXPECT_EQ(store()->getNoOfMapsFromFromDB(), 1);
    EXPECT_EQ(store()->getTitleOfMap(1), "Mine");
    EXPECT_EQ(store()->getNoOfNodesInMap(1), 26);
}

TEST_F(DatabaseManagerTest, UnwritableDirectoryCreatesNothingAndDoesNotCrash) {
    // A directory that cannot take files, for any user: its path runs through a regular file.
    apptest::writeFile(dir_ + "/plain", "x");
    // Has to follow the useWindow call in SetUp, which points the path at dir_; another useWindow
    // would undo it.
    eng::FileUtils::getInstance()->setWritablePath(dir_ + "/plain/data/");
    app()->checkToCreateDB();
    EXPECT_FALSE(settings()->getBoolForKey("DB_CREATED", false));
    EXPECT_EQ(store()->getNoOfMapsFromFromDB(), 0);
    store()->insertNodeToDB(1, 1, 0, 1, false, 0, 0, "x", "", "", 0, 0);
    EXPECT_EQ(store()->getTotalNodeNo(), 0);
    EXPECT_EQ(apptest::readFile(dir_ + "/plain"), "x");
}

}  // namespace
