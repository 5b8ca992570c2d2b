#pragma once

#include <optional>

#include "store/SqliteConnection.h"
#include "store/SqliteStatement.h"
#include "store/StoreWriteFailure.h"

class DatabaseManager;
class DatabaseTransaction;

// The connection one store operation runs on: that of the open transaction scope, or else one
// of its own, opened here and closed when this goes out of scope. Declare statements after it.
class StoreConnection {
public:
    explicit StoreConnection(DatabaseManager& store);
    StoreConnection(const StoreConnection&) = delete;
    StoreConnection& operator=(const StoreConnection&) = delete;

    // True when statements can run (false when the open failed, or inside a failed scope).
    bool isOpen() const { return connection_ != nullptr && connection_->isOpen(); }
    // True when the file is a readable database.
    bool isDatabase() const;
    // Empty when there is no usable connection or the statement does not prepare.
    SqliteStatement prepare(const char* sql) const;
    // sqlite3_exec; its result code (SQLITE_MISUSE without a usable connection).
    int exec(const char* sql) const;
    // Runs a statement that gives no rows. A failure inside a transaction scope keeps the
    // scope from committing; one outside is told to the store's sink.
    bool run(SqliteStatement& statement) const;
    // Why the last statement run failed (or why there is no usable connection).
    StoreWriteFailure failureOf(const SqliteStatement& statement) const;
    // Column 0 of the first row of a count query, 0 when there is none; the statement is then
    // stepped once more.
    static int countOf(SqliteStatement statement);

private:
    DatabaseManager& store_;
    std::optional<SqliteConnection> own_;
    const SqliteConnection* connection_ = nullptr;
    DatabaseTransaction* transaction_ = nullptr;
};
