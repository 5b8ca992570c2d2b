#include <sqlite3.h>

#include <string>

#include "store/DatabaseManager.h"
#include "store/DatabaseTransaction.h"
#include "store/SqliteConnection.h"
#include "tests/store/StoreFixture.h"

using storetest::exec;
using storetest::query;

namespace {

constexpr int kMap = 7;

class DatabaseTransactionTest : public storetest::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        createStore();
        store()->insertMapToDB(kMap, "bulk", "", "", "bulk", "c", "d", 0, -1, 0, "");
    }

    void insert(int nodeId, const std::string& title = "n") {
        store()->insertNodeToDB(nodeId, kMap, 0, 1, false, 1, 2, title, "", "", 3, 0);
    }

    // Nodes of the map as another connection (another process) sees them.
    int nodesOnDisk() {
        return std::stoi(
            query(dbPath(), "SELECT count(*) FROM table_node WHERE root_id=" + std::to_string(kMap))[0][0]);
    }
};

TEST_F(DatabaseTransactionTest, WorkIsSeenInsideAtOnceAndOnDiskOnlyAfterCommit) {
    {
        DatabaseTransaction tx(*store());
        ASSERT_TRUE(tx.isActive());
        for (int id = 1; id <= 3; ++id) insert(id);
        store()->updateText(2, kMap, "renamed", "", "", false);
        store()->deleteNodeDB(3, kMap);
        // The scope's own reads see its writes; the file does not have them yet.
        EXPECT_EQ(store()->getNoOfNodesInMap(kMap), 2);
        ASSERT_EQ(store()->readNodesOfMap(kMap).size(), 2u);
        EXPECT_EQ(store()->readNodesOfMap(kMap)[1].name, "renamed");
        EXPECT_EQ(nodesOnDisk(), 0);
        EXPECT_TRUE(tx.commit());
        EXPECT_FALSE(tx.isActive());
        EXPECT_EQ(nodesOnDisk(), 2);
        // After the commit, while the object still lives, operations are on their own again.
        insert(4);
        EXPECT_EQ(nodesOnDisk(), 3);
    }
    EXPECT_EQ(nodesOnDisk(), 3);
    EXPECT_FALSE(std::filesystem::exists(dbPath() + "-journal"));
}

TEST_F(DatabaseTransactionTest, WhatIsNotCommittedIsRolledBack) {
    struct Case {
        const char* name;
        bool explicitRollback;
        bool failingStatement;  // one insert of the scope is refused by the database
    };
    const Case cases[] = {
        {"scope ends without commit", false, false},
        {"explicit rollback, then commit", true, false},
        {"a statement fails, then commit", false, true},
    };
    exec(dbPath(),
         "CREATE TRIGGER refuse BEFORE INSERT ON table_node WHEN NEW.node_name='refused' BEGIN "
         "SELECT RAISE(ABORT, 'refused'); END");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = storetest::readFile(dbPath());
        {
            DatabaseTransaction tx(*store());
            insert(1);
            insert(2, c.failingStatement ? "refused" : "fine");
            insert(3);
            store()->updateMapDate(kMap);
            if (c.explicitRollback) tx.rollback();
            if (c.explicitRollback || c.failingStatement) {
                EXPECT_FALSE(tx.commit());
            }
        }
        EXPECT_EQ(nodesOnDisk(), 0);
        EXPECT_EQ(storetest::readFile(dbPath()), before);
        // Outside the scope, each operation is durable when it returns.
        insert(9);
        EXPECT_EQ(nodesOnDisk(), 1);
        store()->deleteNodeDB(9, kMap);
    }
}

TEST_F(DatabaseTransactionTest, InnerScopeJoinsTheOuterOne) {
    struct Case {
        const char* name;
        bool innerCommits, outerCommits;
        int nodesAfter;
    };
    const Case cases[] = {
        {"both commit", true, true, 3},
        {"inner commits, outer does not", true, false, 0},
        {"inner ends uncommitted", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            DatabaseTransaction outer(*store());
            insert(1);
            {
                DatabaseTransaction inner(*store());
                EXPECT_TRUE(inner.isActive());
                insert(2);
                // The inner commit decides nothing: the work waits for the outer scope.
                if (c.innerCommits) {
                    EXPECT_TRUE(inner.commit());
                }
                EXPECT_EQ(nodesOnDisk(), 0);
            }
            insert(3);
            EXPECT_EQ(outer.isActive(), c.innerCommits);
            if (c.outerCommits) {
                EXPECT_EQ(outer.commit(), c.nodesAfter > 0);
            }
        }
        EXPECT_EQ(nodesOnDisk(), c.nodesAfter);
        store()->deleteWholeMap(kMap);
        store()->insertMapToDB(kMap, "bulk", "", "", "bulk", "c", "d", 0, -1, 0, "");
    }
}

TEST_F(DatabaseTransactionTest, ScopeThatCannotBeginRunsNothing) {
    // Another writer holds the database: the scope cannot take the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        DatabaseTransaction tx(*store());
        EXPECT_FALSE(tx.isActive());
        insert(1);
        EXPECT_EQ(store()->getNoOfMapsFromFromDB(), 0);  // reads give 0 as after a failed open
        EXPECT_EQ(store()->getTitleOfMap(kMap), "");
        EXPECT_FALSE(tx.commit());
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(nodesOnDisk(), 0);
    // Without the other writer, operations work again.
    insert(1);
    EXPECT_EQ(nodesOnDisk(), 1);
    EXPECT_EQ(store()->getTitleOfMap(kMap), "bulk");
}

TEST_F(DatabaseTransactionTest, ScopeOnAFileThatIsNotADatabaseLeavesItAlone) {
    const std::string junk = "this is not a database\n" + std::string(4096, '\x5a');
    storetest::writeFile(dbPath(), junk);
    {
        DatabaseTransaction tx(*store());
        EXPECT_FALSE(tx.isActive());
        insert(1);
        store()->deleteWholeMap(kMap);
        EXPECT_FALSE(tx.commit());
    }
    EXPECT_EQ(storetest::readFile(dbPath()), junk);
    EXPECT_FALSE(std::filesystem::exists(dbPath() + "-journal"));
}

}  // namespace

namespace {

// Inside a scope each statement text is prepared once and handed out again, clean, once the
// previous user is done with it; one still in use is never handed out twice.
TEST(SqliteConnectionCache, AStatementIsReusedOnlyWhenItsLastUserIsDone) {
    SqliteConnection db(":memory:");
    ASSERT_TRUE(db.isOpen());
    ASSERT_EQ(db.exec("CREATE TABLE t (a INTEGER, b TEXT)"), SQLITE_OK);
    constexpr const char* kInsert = "INSERT INTO t VALUES (?, ?)";
    sqlite3_stmt* first = nullptr;
    {
        SqliteStatement a = db.prepareCached(kInsert);
        first = a.get();
        a.bindInt(1, 1).bindText(2, "one");
        EXPECT_TRUE(a.run());
        SqliteStatement b = db.prepareCached(kInsert);  // a is still held: a statement of its own
        EXPECT_NE(b.get(), first);
        b.bindInt(1, 2).bindText(2, "two");
        EXPECT_TRUE(b.run());
    }
    SqliteStatement again = db.prepareCached(kInsert);
    EXPECT_EQ(again.get(), first);
    // Its bindings were cleared: an unbound value is NULL.
    again.bindInt(1, 3);
    EXPECT_TRUE(again.run());
    SqliteStatement count = db.prepare("SELECT count(*), count(b) FROM t");
    ASSERT_TRUE(count.nextRow());
    EXPECT_EQ(count.columnInt(0), 3);
    EXPECT_EQ(count.columnInt(1), 2);
}

}  // namespace
