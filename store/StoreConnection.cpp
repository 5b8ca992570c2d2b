/*
 * Picks the connection for one store operation and routes its write failures. Inside a transaction
 * scope the operation borrows the scope's connection and its cached statements; otherwise it opens
 * its own. A failed run is reported once, to the scope or to the store, with the cause read from
 * whichever stage failed: connection, prepare or step.
 */
#include "store/StoreConnection.h"

#include <sqlite3.h>

#include "engine/Log.h"
#include "store/DatabaseManager.h"
#include "store/DatabaseTransaction.h"

StoreConnection::StoreConnection(DatabaseManager& store) : store_(store), transaction_(store.transaction_) {
    if (transaction_ != nullptr) {
        // Null when the scope can run nothing; no connection of its own is opened then, so nothing
        // is written outside the transaction.
        connection_ = transaction_->connection();
        return;
    }
    const std::string path = store.databasePath();
    own_.emplace(path);
    if (!own_->isOpen())
        eng::Log::info("store: cannot open %s: %s", path.c_str(), own_->errorMessage().c_str());
    // Set even after a failed open, so that failureOf can still give the open's code and message.
    connection_ = &*own_;
}

bool StoreConnection::isDatabase() const {
    // A file that is not a database opens, then fails here.
    SqliteStatement st = prepare("SELECT count(*) FROM sqlite_master");
    return st.isValid() && st.nextRow();
}

SqliteStatement StoreConnection::prepare(const char* sql) const {
    if (connection_ == nullptr) return {};
    // A transaction scope runs many like statements on one connection: prepare each once.
    return transaction_ ? connection_->prepareCached(sql) : connection_->prepare(sql);
}

int StoreConnection::exec(const char* sql) const {
    if (!isOpen()) return SQLITE_MISUSE;
    return connection_->exec(sql);
}

bool StoreConnection::run(SqliteStatement& statement) const {
    if (statement.run()) return true;
    // Read before anything else uses the connection, whose message describes only its latest call.
    const StoreWriteFailure failure = failureOf(statement);
    if (transaction_ != nullptr) {
        transaction_->fail(failure);
    } else {
        store_.writeRefused(failure);
    }
    return false;
}

StoreWriteFailure StoreConnection::failureOf(const SqliteStatement& statement) const {
    if (connection_ == nullptr) return {SQLITE_MISUSE, "no connection"};
    if (!connection_->isOpen()) return {connection_->openResult(), connection_->errorMessage()};
    if (!statement.isValid()) {
        const int code = sqlite3_errcode(connection_->get());
        // Text holding no SQL prepares to nothing yet reports SQLITE_OK; code 0 would mean that
        // nothing failed, so SQLITE_ERROR replaces it.
        return {code == SQLITE_OK ? SQLITE_ERROR : code, connection_->errorMessage()};
    }
    return {statement.lastResult(), connection_->errorMessage()};
}

int StoreConnection::countOf(SqliteStatement statement) {
    int result = 0;
    if (statement.nextRow()) result = statement.columnInt(0);
    statement.step();
    return result;
}
