// The store alone: rows in and out, lookups, updates and deletes, without any screen.
#include <string>
#include <vector>

#include "store/DatabaseManager.h"
#include "store/SampleMaps.h"
#include "store/SqliteConnection.h"
#include "tests/store/StoreFixture.h"

using storetest::exec;
using storetest::query;

namespace {

// The fixture supplies the store, the path of its file, a sink that records what the store hands
// out, and an environment with a settable time and language. Many checks query the tables
// directly, so a mistake shared by a writing and a reading method of the store cannot hide.
class DatabaseManagerRowsTest : public storetest::StoreFixture {};

TEST_F(DatabaseManagerRowsTest, TextsAreStoredAndReadBackUnchanged) {
    createStore();
    // A new store already holds the sample map under id 1. It is removed so that the ids used
    // below are free and the map count is exact.
    store()->deleteWholeMap(1);
    // Each text would break or change a statement if it were pasted into the SQL: quotes, a
    // closing bracket with a further command, wildcard and placeholder characters. Multibyte and
    // empty texts are there as well.
    const std::vector<std::string> texts = {"Bob's map", "Ünïcødé 日本語 🙂",
                                            "x'); DROP TABLE table_map; --", "quote \" and % and ?", ""};
    for (size_t i = 0; i < texts.size(); ++i) {
        const int id = static_cast<int>(i) + 1;
        const std::string& t = texts[i];
        // The suffixes make the texts of one row differ, so a value that lands in the wrong column
        // shows up.
        store()->insertMapToDB(id, t, t + " note", t + " link", t + " home", "c", "d", 0, -1, 0, "");
        // Each of these nodes has id 1. Node ids are unique only within a map, which is why
        // lookups need the map id too.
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

TEST_F(DatabaseManagerRowsTest, InsertMapPutsEachArgumentInItsColumn) {
    createStore();
    // No two arguments are alike, so swapping any two of them would change the row.
    store()->insertMapToDB(5, "name", "note", "link", "home", "created", "date", 3, 77, 2, "collab");
    const auto row = query(dbPath(), "SELECT * FROM table_map WHERE map_id=5");
    ASSERT_EQ(row.size(), 1u);
    // The columns do not follow the argument order: the date is the seventh argument but comes
    // fifth in the row, ahead of the home title. Columns that the insert does not fill read as
    // "<null>".
    EXPECT_EQ(row[0], (std::vector<std::string>{"5", "name", "note", "link", "date", "home", "created",
                                                "<null>", "3", "77", "<null>", "<null>", "2", "collab"}));
}

TEST_F(DatabaseManagerRowsTest, LookupsOnEmptyAndFilledTables) {
    createStore();
    store()->deleteWholeMap(1);
    // An empty table gives 0, so the rule of largest id plus one starts at 1.
    EXPECT_EQ(store()->getLastRowID_MAP(), 0);
    EXPECT_EQ(store()->getNoOfMapsFromFromDB(), 0);
    EXPECT_EQ(store()->getTotalNodeNo(), 0);
    EXPECT_EQ(store()->getTitleOfMap(1), "");
    // 0 means that there is no such map, while an existing map that has no cloud id gives -1.
    EXPECT_EQ(store()->getIWCloudID(1), 0);
    // -1 marks a missing cloud id, so looking it up must not find a map.
    EXPECT_EQ(store()->getMapIDForCloudID(-1), 0);
    EXPECT_FALSE(store()->isCloudIDExistInDB(-1));

    // Map 3 is inserted before map 1, which shows that the last row id is the largest id and not
    // the latest insert.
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
    // The total spans the maps: two nodes in map 3 and one in map 1.
    EXPECT_EQ(store()->getTotalNodeNo(), 3);
    EXPECT_EQ(store()->getIWCloudID(3), 42);
    EXPECT_EQ(store()->getIWCloudID(1), -1);  // never saved to the cloud
    EXPECT_EQ(store()->getMapIDForCloudID(42), 3);
    EXPECT_TRUE(store()->isCloudIDExistInDB(42));
    EXPECT_FALSE(store()->isCloudIDExistInDB(7));
    EXPECT_EQ(store()->getMapIDForCloudID(7), 0);
}

TEST_F(DatabaseManagerRowsTest, UpdatesChangeOnlyTheAddressedRow) {
    createStore();
    store()->deleteWholeMap(1);
    store()->insertMapToDB(1, "m1", "", "", "m1", "c", "2000-01-01 00:00:00", 0, -1, 0, "");
    store()->insertMapToDB(2, "m2", "", "", "m2", "c", "2000-01-01 00:00:00", 0, -1, 0, "");
    // Node id 1 exists in both maps.
    store()->insertNodeToDB(1, 1, 0, 1, false, 1, 1, "a", "", "", 0, 0);
    store()->insertNodeToDB(2, 1, 1, 2, false, 2, 2, "b", "", "", 0, 0);
    store()->insertNodeToDB(1, 2, 0, 1, false, 3, 3, "c", "", "", 0, 0);

    // The node id comes before the map id. Here both are 1, and the node with id 1 in map 2 is the
    // one that must stay as it was.
    store()->updatePos(1, 1, 10.5f, -7.25f);
    store()->updateNodeColor(1, 1, 9);
    store()->updateIcon(1, 1, 5, false);
    // The flag at the end sends the update to the map's own row, because the root is stored in
    // table_map and not among the nodes.
    store()->updateIcon(0, 1, 8, true);
    store()->updateText(1, 1, "A's", "note", "link", false);
    store()->updateText(0, 1, "Root's", "rn", "rl", true);
    // There is no flag in this call: node id 0 alone selects the map row.
    store()->updateLinkedStr(0, 1, "1,2");
    store()->updateLinkedStr(2, 1, "1");
    store()->updateMapDate(1);

    const auto nodes =
        query(dbPath(),
              "SELECT root_id, node_id, pos_x, pos_y, node_color, node_icon, node_name, node_note, "
              "node_link, node_linked_str FROM table_node ORDER BY root_id, node_id");
    ASSERT_EQ(nodes.size(), 3u);
    // 10.5 and -7.25 are exact in binary floating point, so they can be compared as text without
    // rounding.
    EXPECT_EQ(nodes[0], (std::vector<std::string>{"1", "1", "10.5", "-7.25", "9", "5", "A's", "note", "link",
                                                  "<null>"}));
    EXPECT_EQ(nodes[1], (std::vector<std::string>{"1", "2", "2.0", "2.0", "0", "0", "b", "", "", "1"}));
    EXPECT_EQ(nodes[2], (std::vector<std::string>{"2", "1", "3.0", "3.0", "0", "0", "c", "", "", "<null>"}));

    const auto maps =
        query(dbPath(),
              "SELECT map_id, map_name, map_note, map_link, node_icon, map_linked_str, map_date FROM "
              "table_map ORDER BY map_id");
    ASSERT_EQ(maps.size(), 2u);
    // The date is the last column and now depends on the clock, so it is cut off here and checked
    // on its own.
    EXPECT_EQ(std::vector<std::string>(maps[0].begin(), maps[0].end() - 1),
              (std::vector<std::string>{"1", "Root's", "rn", "rl", "8", "1,2"}));
    EXPECT_TRUE(storetest::looksLikeStoredDate(maps[0][6]));
    EXPECT_NE(maps[0][6], "2000-01-01 00:00:00");
    EXPECT_EQ(maps[1], (std::vector<std::string>{"2", "m2", "", "", "0", "<null>", "2000-01-01 00:00:00"}));
}

TEST_F(DatabaseManagerRowsTest, DeletesRemoveTheirRowsAndTellTheSink) {
    createStore();
    store()->insertMapToDB(2, "m2", "", "", "m2", "c", "d", 0, -1, 0, "");
    store()->insertNodeToDB(2, 2, 0, 1, false, 0, 0, "same id as a sample node", "", "", 0, 0);
    // Node 3 is a child of node 2. Deleting node 2 removes that single row and leaves the child,
    // so the count drops from 2 to 1.
    store()->insertNodeToDB(3, 2, 2, 2, false, 0, 0, "x", "", "", 0, 0);

    store()->deleteNodeDB(2, 2);
    EXPECT_EQ(store()->getNoOfNodesInMap(2), 1);
    // The sample map has a node 2 of its own, and its 25 nodes must all still be there.
    EXPECT_EQ(store()->getNoOfNodesInMap(1), 25);

    store()->deleteMapDB(2);  // the map row only
    EXPECT_EQ(store()->getTitleOfMap(2), "");
    EXPECT_EQ(store()->getNoOfNodesInMap(2), 1);
    // The sink is told of the map's deletion even though its node row stays behind.
    EXPECT_EQ(sink_.deletedMaps, (std::vector<int>{2}));

    store()->deleteWholeMap(1);
    EXPECT_TRUE(query(dbPath(), "SELECT * FROM table_map WHERE map_id=1").empty());
    EXPECT_TRUE(query(dbPath(), "SELECT * FROM table_node WHERE root_id=1").empty());
    // Deleting a whole map touches two tables but is reported to the sink once.
    EXPECT_EQ(sink_.deletedMaps, (std::vector<int>{2, 1}));
}

TEST_F(DatabaseManagerRowsTest, WholeMapDeleteThatFailsOnTheNodesKeepsTheMapRow) {
    createStore();
    // The trigger makes the database refuse to delete any node, which stands for a failure halfway
    // through the work.
    exec(dbPath(),
         "CREATE TRIGGER refuse BEFORE DELETE ON table_node BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Map row and nodes have to go together or not at all. If the map row went alone, its id would
    // be given out again and the new map would inherit the old nodes.
    store()->deleteWholeMap(1);
    // No node is left without its map, so the next new map (id 2 = largest + 1) starts empty.
    EXPECT_EQ(store()->getNoOfNodesInMap(1), 25);
    EXPECT_EQ(store()->getTitleOfMap(1), "Ideaweave");
    EXPECT_EQ(store()->getLastRowID_MAP() + 1, 2);
}

TEST_F(DatabaseManagerRowsTest, StatementReadsNullAndMissingColumnsAsEmpty) {
    // This test uses a connection directly and needs no tables, since the query selects constants.
    SqliteConnection c(dbPath());
    SqliteStatement st = c.prepare("SELECT NULL, 5, 'x'");
    ASSERT_TRUE(st.nextRow());
    EXPECT_EQ(st.columnText(0), "");
    EXPECT_EQ(st.columnInt(1), 5);
    EXPECT_EQ(st.columnText(3), "");  // past the last column
    // Columns count from 0, and an index outside the row gives an empty value instead of an error.
    EXPECT_EQ(st.columnInt(-1), 0);
    EXPECT_EQ(st.columnBytes(0), 0);
    // A statement that does not prepare does nothing.
    SqliteStatement bad = c.prepare("SELEC nonsense");
    EXPECT_FALSE(bad.isValid());
    // Binding returns the statement itself even when it is invalid, so a chain needs just one
    // check, on the result of run().
    EXPECT_FALSE(bad.bindInt(1, 2).run());
}

TEST_F(DatabaseManagerRowsTest, ReadsForAScreenGoToTheSinkAndTheSampleTakesTheEnvironment) {
    // Time and language are set before the store is created, because the sample map is written
    // then and takes both from the environment.
    environment_.time = "2001-02-03 04:05:06";
    environment_.language = "ru";
    createStore();
    store()->insertMapToDB(2, "second", "", "", "second", "c", "2009-01-01 00:00:00", 0, -1, 0, "");

    store()->getMapsFromDB();
    ASSERT_EQ(sink_.maps.size(), 2u);
    // The order comes from the dates: 2009 for map 2 against 2001 for the sample map.
    EXPECT_EQ(sink_.maps[0].mapId, 2);  // newest first
    EXPECT_EQ(sink_.maps[1].mapId, 1);
    EXPECT_EQ(sink_.maps[1].date, "2001-02-03 04:05:06");

    store()->getNodesFromDB(1);
    ASSERT_EQ(sink_.nodes.size(), 25u);
    for (size_t i = 1; i < sink_.nodes.size(); ++i) {
        // A parent id of 0 means the root, which is not in this list. Any other parent must have
        // been handed over earlier, so that a receiver can attach each node as it arrives.
        bool parentSeen = sink_.nodes[i].parentId == 0;
        for (size_t j = 0; j < i && !parentSeen; ++j)
            parentSeen = sink_.nodes[j].nodeId == sink_.nodes[i].parentId;
        EXPECT_TRUE(parentSeen) << "node " << sink_.nodes[i].nodeId << " came before its parent";
    }
    // The language the environment reports chose the map's texts.
    EXPECT_EQ(store()->getTitleOfMap(1), SampleMaps::languageFor("ru").mapTitle);

    // The sink collects across calls, so the nodes of the first reading are dropped before
    // counting again.
    sink_.nodes.clear();
    sink_.stopAfterNodes = 3;
    store()->getNodesFromDB(1);
    EXPECT_EQ(sink_.nodes.size(), 3u) << "a sink that has nobody to plot into stops the hand-over";

    // The root travels separately from the nodes, as one entry built from the map's own row.
    store()->getDetailsOfMapAndPlot(1);
    ASSERT_EQ(sink_.roots.size(), 1u);
    EXPECT_EQ(sink_.roots[0].name, store()->getTitleOfMap(1));
}

}  // namespace
