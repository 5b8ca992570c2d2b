// Writes the disk refuses, ids that cannot repeat, and stores that are damaged or not ours.
#include <sqlite3.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <functional>

#include "store/DatabaseTransaction.h"
#include "store/NodeRowOrder.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/FaultVfs.h"

namespace {

using storetest::exec;
using storetest::query;
using storetest::readFile;
using storetest::writeFile;

class FaultSink : public storetest::RecordingSink {
public:
    std::vector<StoreWriteFailure> refused;
    std::vector<std::pair<int, int>> strays;
    void writeRefused(const StoreWriteFailure& f) override { refused.push_back(f); }
    void strayNodesAttached(int mapId, int count) override { strays.emplace_back(mapId, count); }
};

class StoreFaultsTest : public storetest::StoreFixture {
protected:
    void SetUp() override {
        faultvfs::install();
        StoreFixture::SetUp();
        DatabaseManager::setSink(&faults_);
    }
    void TearDown() override {
        faultvfs::disarm();
        StoreFixture::TearDown();
    }
    // The sample map (map 1) and its node 2's title, as stored.
    std::string titleOf(int nodeId) {
        const auto rows = query(dbPath(), "select node_name from table_node where root_id=1 and node_id=" +
                                              std::to_string(nodeId));
        return rows.empty() ? "<none>" : rows[0][0];
    }
    std::string snapshot() {
        std::string all;
        for (const char* sql :
             {"select * from table_map order by rowid", "select * from table_node order by rowid"})
            for (const auto& row : query(dbPath(), sql))
                for (const auto& v : row) all += v + "|";
        return all;
    }
    FaultSink faults_;
};

// Every single-edit write: refused by a full or read-only disk it says so, tells why, and the
// file is as before; with the fault gone the same write is stored.
TEST_F(StoreFaultsTest, EachWriteRefusedByTheDiskSaysSoAndChangesNothing) {
    createStore();
    struct Write {
        const char* name;
        std::function<bool(DatabaseManager&)> run;
    };
    const Write writes[] = {
        {"insert node",
         [](DatabaseManager& s) {
             return s.insertNodeToDB(900, 1, 0, 1, false, 1, 2, "n", "", "", 1, 0) != 0;
         }},
        {"insert map",
         [](DatabaseManager& s) { return s.insertMapToDB(7, "m", "", "", "m", "t", "t", 0, -1, 0, ""); }},
        {"text", [](DatabaseManager& s) { return s.updateText(2, 1, "renamed", "", "", false); }},
        {"root text", [](DatabaseManager& s) { return s.updateText(0, 1, "root", "", "", true); }},
        {"position", [](DatabaseManager& s) { return s.updatePos(2, 1, 5, 6); }},
        {"colour", [](DatabaseManager& s) { return s.updateNodeColor(2, 1, 4); }},
        {"icon", [](DatabaseManager& s) { return s.updateIcon(2, 1, 3, false); }},
        {"links", [](DatabaseManager& s) { return s.updateLinkedStr(2, 1, "4,6"); }},
        {"map date",
         [this](DatabaseManager& s) {
             environment_.time += "1";  // a date the row does not hold yet
             return s.updateMapDate(1);
         }},
        {"delete node", [](DatabaseManager& s) { return s.deleteNodeDB(4, 1); }},
        {"delete map", [](DatabaseManager& s) { return s.deleteWholeMap(1); }},
    };
    struct Fault {
        int code;
        const char* reason;
    };
    for (const Fault fault : {Fault{SQLITE_FULL, "the disk is full"},
                              Fault{SQLITE_READONLY, "the data directory is read-only"}}) {
        for (const Write& w : writes) {
            SCOPED_TRACE(std::string(w.name) + ", " + fault.reason);
            const std::string before = snapshot();
            faults_.refused.clear();
            faultvfs::arm(0, fault.code);
            EXPECT_FALSE(w.run(*store()));
            faultvfs::disarm();
            EXPECT_GT(faultvfs::state().failed, 0);
            ASSERT_EQ(faults_.refused.size(), 1u);
            EXPECT_EQ(faults_.refused[0].reason(), fault.reason) << faults_.refused[0].detail;
            EXPECT_EQ(store()->lastRefusedWrite().code, faults_.refused[0].code);
            EXPECT_EQ(snapshot(), before);
        }
    }
    // Space is back: the next write is stored.
    faults_.refused.clear();
    EXPECT_TRUE(store()->updateText(2, 1, "stored at last", "", "", false));
    EXPECT_EQ(titleOf(2), "stored at last");
    EXPECT_TRUE(faults_.refused.empty());
}

// A write failing in the middle of a bulk edit: the commit refuses all of it and says why; the
// sink hears nothing (the edit's owner tells), and nothing of it is stored.
TEST_F(StoreFaultsTest, ARefusedTransactionReportsWhyAndStoresNothing) {
    createStore();
    const std::string before = snapshot();
    {
        DatabaseTransaction t(*store());
        EXPECT_TRUE(store()->updateText(2, 1, "first", "", "", false));
        faultvfs::arm(0, SQLITE_FULL);
        for (int i = 0; i < 300; ++i)
            store()->insertNodeToDB(1000 + i, 1, 0, 1, false, 0, 0, std::string(3000, 'x'), "", "", 1, 0);
        EXPECT_FALSE(t.commit());
        faultvfs::disarm();
        EXPECT_EQ(t.failure().reason(), "the disk is full") << t.failure().detail;
    }
    EXPECT_TRUE(faults_.refused.empty());
    EXPECT_EQ(snapshot(), before);
}

// Node ids come from the store: an id another writer took becomes the map's largest plus one,
// so none repeats; the top of the int range is used once and then refused, never wrapped.
TEST_F(StoreFaultsTest, NodeIdsNeverRepeatWithinAMapAndStopAtTheIntLimit) {
    createStore();
    // Two writers holding the same counter, interleaved.
    for (int id = 49; id < 60; ++id) {
        const int a = store()->insertNodeToDB(id, 1, 0, 1, false, 0, 0, "A", "", "", 1, 0);
        exec(dbPath(),
             "insert into table_node(node_id, root_id, parent_id, level_id, node_name) "
             "select max(node_id) + 1, 1, 0, 1, 'other' from table_node where root_id=1");
        const int b = store()->insertNodeToDB(id, 1, 0, 1, false, 0, 0, "B", "", "", 1, 0);
        EXPECT_NE(a, 0);
        EXPECT_NE(b, 0);
        EXPECT_NE(a, b);
    }
    EXPECT_TRUE(
        query(dbPath(), "select node_id from table_node group by root_id, node_id having count(*) > 1")
            .empty());
    // Another map's ids are its own.
    EXPECT_EQ(store()->insertNodeToDB(2, 5, 0, 1, false, 0, 0, "other map", "", "", 1, 0), 2);

    EXPECT_EQ(store()->insertNodeToDB(INT_MAX, 6, 0, 1, false, 0, 0, "top", "", "", 1, 0), INT_MAX);
    faults_.refused.clear();
    EXPECT_EQ(store()->insertNodeToDB(INT_MAX, 6, 0, 1, false, 0, 0, "past the top", "", "", 1, 0), 0);
    ASSERT_EQ(faults_.refused.size(), 1u);
    EXPECT_EQ(faults_.refused[0].reason(), "the map has no node id left");
    // A row beyond the int range (written by something else) is left out of the reading.
    exec(dbPath(),
         "insert into table_node(node_id, root_id, parent_id, level_id, node_name) values(4294967297, 6, 0, "
         "1, 'huge')");
    const auto rows = store()->readNodesOfMap(6);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].nodeId, INT_MAX);
}

// A bulk write (an import, a paste) chooses ids by the same rule inside its transaction scope:
// a taken id becomes the map's largest plus one, and the top of the range ends the scope.
TEST_F(StoreFaultsTest, IdsChosenInsideAScopeFollowTheSameRule) {
    createStore();
    {
        DatabaseTransaction scope(*store());
        EXPECT_EQ(store()->insertNodeToDB(7, 3, 0, 1, false, 0, 0, "first", "", "", 1, 0), 7);
        EXPECT_EQ(store()->insertNodeToDB(7, 3, 7, 2, false, 0, 0, "taken", "", "", 1, 0), 8);
        EXPECT_EQ(store()->insertNodeToDB(2, 3, 7, 2, false, 0, 0, "free", "", "", 1, 0), 2);
        EXPECT_EQ(store()->insertNodeToDB(2, 4, 0, 1, false, 0, 0, "other map", "", "", 1, 0), 2);
        EXPECT_TRUE(scope.commit());
    }
    EXPECT_EQ(query(dbPath(), "select node_id, node_name from table_node where root_id=3 order by rowid"),
              (std::vector<std::vector<std::string>>{{"7", "first"}, {"8", "taken"}, {"2", "free"}}));
    {
        DatabaseTransaction scope(*store());
        EXPECT_EQ(store()->insertNodeToDB(INT_MAX, 6, 0, 1, false, 0, 0, "top", "", "", 1, 0), INT_MAX);
        EXPECT_EQ(store()->insertNodeToDB(INT_MAX, 6, 0, 1, false, 0, 0, "past the top", "", "", 1, 0), 0);
        EXPECT_EQ(scope.failure().reason(), "the map has no node id left");
        EXPECT_FALSE(scope.commit());
    }
    EXPECT_EQ(store()->getNoOfNodesInMap(6), 0);
}

// Damaged or foreign stores: read as well as they can be, never made worse.
TEST_F(StoreFaultsTest, ADamagedStoreIsReadAsATreeAndNotWorsened) {
    createStore();
    const int sampleNodes = store()->getNoOfNodesInMap(1);

    // The map table lost, its nodes still there: a first start makes the table but no sample
    // map over the nodes.
    exec(dbPath(), "drop table table_map");
    ASSERT_TRUE(store()->createDB());
    EXPECT_EQ(store()->getNoOfMapsFromFromDB(), 0);
    EXPECT_EQ(store()->getNoOfNodesInMap(1), sampleNodes);
    EXPECT_TRUE(
        query(dbPath(), "select node_id from table_node group by root_id, node_id having count(*) > 1")
            .empty());

    // A node table with its columns in another order, a row claiming to be a root, and
    // rows without a path from the root: a missing parent, a node its own parent, a cycle.
    exec(dbPath(), "drop table table_node");
    exec(dbPath(),
         "create table table_node (node_name TEXT, node_linked_str TEXT, node_image_big BLOB, node_icon "
         "INTEGER, "
         "node_image BLOB, node_color INTEGER, node_link TEXT, node_note TEXT, is_root BOOL, pos_y DOUBLE, "
         "pos_x DOUBLE, level_id INTEGER, parent_id INTEGER, root_id INTEGER, node_id INTEGER NOT NULL)");
    struct Row {
        int id, parent;
        const char* name;
        int isRoot;
    };
    const Row rows[] = {{1, 0, "child", 0},        {2, 1, "grandchild", 1}, {3, 99, "orphan", 0},
                        {4, 3, "under orphan", 0}, {5, 5, "own parent", 0}, {6, 7, "cycle a", 0},
                        {7, 6, "cycle b", 0},      {9, 8, "early", 0},      {8, 1, "late parent", 0}};
    for (const Row& r : rows) {
        exec(
            dbPath(),
            "insert into table_node(node_id, root_id, parent_id, level_id, pos_x, pos_y, is_root, node_name, "
            "node_color) values(" +
                std::to_string(r.id) + ", 3, " + std::to_string(r.parent) + ", 7, 10.5, 20.5, " +
                std::to_string(r.isRoot) + ", '" + r.name + "', 4)");
    }
    faults_.strays.clear();
    store()->getNodesFromDB(3);
    std::vector<std::string> order;
    for (const NodeRow& n : faults_.nodes)
        order.push_back(std::string(n.name) + "<" + std::to_string(n.parentId));
    // No storage order has "early" after its parent: it follows it. Strays come last, under
    // the root (0), each with its subtree; one of the cycle is attached.
    EXPECT_EQ(order,
              (std::vector<std::string>{"child<0", "grandchild<1", "late parent<1", "early<8", "orphan<0",
                                        "under orphan<3", "own parent<0", "cycle a<0", "cycle b<6"}));
    EXPECT_EQ(faults_.strays, (std::vector<std::pair<int, int>>{{3, 3}}));
    for (const NodeRow& n : faults_.nodes) {
        EXPECT_EQ(n.isRoot, 0);
        EXPECT_EQ(n.color, 4);
        EXPECT_FLOAT_EQ(n.x, 10.5f);
        EXPECT_FLOAT_EQ(n.y, 20.5f);
    }
    // The store keeps the rows as they were.
    EXPECT_EQ(query(dbPath(), "select parent_id from table_node where node_id=3")[0][0], "99");
}

// A file that cannot serve as the store: a directory, random bytes, an empty-looking header.
// It is named as unusable and nothing the store does changes a byte of it.
TEST_F(StoreFaultsTest, AFileThatIsNoStoreIsLeftAsItIs) {
    EXPECT_EQ(store()->unusableReason(), "");  // none yet: a first start makes it
    std::string noise(40000, '\0');
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    const std::string fakeHeader = std::string("SQLite format 3") + '\0' + noise.substr(0, 200);
    for (const std::string& bytes : {noise, fakeHeader}) {
        SCOPED_TRACE(bytes.size());
        writeFile(dbPath(), bytes);
        EXPECT_NE(store()->unusableReason(), "");
        EXPECT_FALSE(store()->createDB());
        EXPECT_EQ(store()->insertNodeToDB(1, 1, 0, 1, false, 0, 0, "n", "", "", 1, 0), 0);
        EXPECT_FALSE(store()->insertMapToDB(1, "m", "", "", "m", "t", "t", 0, -1, 0, ""));
        EXPECT_EQ(readFile(dbPath()), bytes);
    }
    std::filesystem::remove(dbPath());
    ASSERT_EQ(::mkdir(dbPath().c_str(), 0755), 0);
    EXPECT_EQ(store()->unusableReason(), "it is a directory");
    EXPECT_FALSE(store()->createDB());
    EXPECT_TRUE(std::filesystem::is_empty(dbPath()));
}

// The order of a deep tree is made without recursion and in linear time.
TEST(NodeRowOrderTest, AHundredThousandDeepChainStoredBackwardsComesParentFirst) {
    constexpr int kDepth = 100000;
    std::vector<NodeRow> rows;
    for (int id = kDepth; id >= 1; --id)
        rows.push_back(NodeRow{id, id - 1, id, 0, 0, 0, "", "", "", 0, 0, 0, ""});
    EXPECT_EQ(node_row_order::parentsFirst(rows), 0);
    ASSERT_EQ(rows.size(), static_cast<size_t>(kDepth));
    for (int i = 0; i < kDepth; ++i) ASSERT_EQ(rows[static_cast<size_t>(i)].nodeId, i + 1);
}

}  // namespace
