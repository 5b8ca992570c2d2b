#pragma once

#include <optional>
#include <string>

#include "store/SqliteConnection.h"
#include "store/StoreWriteFailure.h"

class DatabaseManager;

// One connection and one transaction (BEGIN IMMEDIATE) for every store operation issued while
// the scope lives: commit() makes that work durable at once, and a scope that ends uncommitted
// rolls it back. The statements run are the usual ones; only the connection is shared.
//
// Nesting: a scope opened while another is open joins it. Its commit() leaves the decision to
// the outer scope; if it ends uncommitted, the outer scope can no longer commit. A statement
// that fails to run inside a scope has the same effect, so a bulk edit reaches the disk whole
// or not at all. Scopes nest as C++ scopes do: an inner one ends before its outer one.
//
// A scope whose open or BEGIN failed runs nothing: operations issued inside it do nothing, as
// an operation does on its own when the file cannot be opened. Once the outermost scope has
// committed or rolled back, operations open, run and close their own connection again.
// Main thread only. Settings written by the store (the per-map view setting on delete) are
// not part of the transaction.
class DatabaseTransaction {
public:
    // Opens Nodes.db with sqlite3_open (or joins the open scope).
    explicit DatabaseTransaction(DatabaseManager& store);
    // The same with sqlite3_open_v2 and these flags.
    DatabaseTransaction(DatabaseManager& store, int openFlags);
    ~DatabaseTransaction();
    DatabaseTransaction(const DatabaseTransaction&) = delete;
    DatabaseTransaction& operator=(const DatabaseTransaction&) = delete;

    // True while operations issued now run in the open transaction and it can still commit.
    bool isActive() const;
    // Outermost scope: commits and returns true, or rolls everything back and returns false
    // (not active, a statement or joined scope failed, or COMMIT was refused). Joined scope:
    // leaves it to the outer scope; true while that one can still commit.
    bool commit();
    // Outermost scope: rolls back now. Joined scope: the outer scope will roll back.
    void rollback();
    // The open's result and the library's message (of the outermost scope's connection).
    int openResult() const;
    std::string errorMessage() const;
    // Why the scope cannot commit or did not: the first statement that failed, else the
    // refused open, BEGIN or COMMIT (code 0 while nothing failed).
    StoreWriteFailure failure() const;

private:
    friend class StoreConnection;
    friend class DatabaseManager;

    void open(int openFlags);
    DatabaseTransaction& outermost();
    const DatabaseTransaction& outermost() const;
    // The connection operations use now; null when they must do nothing.
    const SqliteConnection* connection() const;
    // A statement or joined scope failed: the outermost scope will roll back.
    void fail();
    void fail(const StoreWriteFailure& why);
    void end(const char* sql);

    // The highest node id of one map as the last node insert in this scope left it, valid while
    // the connection has made no other change since (outermost scope only): a new id above it is
    // known to be free without a read.
    struct KnownNodeIds {
        int mapId = 0;
        long long highest = 0;
        long long changes = -1;  // sqlite3_total_changes64 after that insert
    };

    DatabaseManager& store_;
    KnownNodeIds knownNodeIds_;
    DatabaseTransaction* outer_ = nullptr;        // the scope this one joined; null if outermost
    std::optional<SqliteConnection> connection_;  // outermost scope only
    bool begun_ = false;                          // BEGIN succeeded and the transaction is open
    bool failed_ = false;
    bool ended_ = false;         // this scope committed or rolled back
    StoreWriteFailure failure_;  // outermost scope: the first failure
};
