/*
 * Groups store operations into one SQLite transaction that is kept or dropped as a whole. The
 * first scope on a DatabaseManager registers itself in transaction_, opens the connection and
 * begins; a scope made while one is registered only points to it. State questions and failures go
 * to the outermost scope, where a single failure turns the commit into a rollback. Inner scopes
 * must end before the outer one, since they hold a pointer to it.
 */
#include "store/DatabaseTransaction.h"

#include <sqlite3.h>

#include "engine/Log.h"
#include "store/DatabaseManager.h"

namespace {
// IMMEDIATE takes the write lock at once, so a scope that began can also write.
constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";
// sqlite3_open rather than sqlite3_open_v2.
constexpr int kPlainOpen = 0;
}  // namespace

DatabaseTransaction::DatabaseTransaction(DatabaseManager& store) : DatabaseTransaction(store, kPlainOpen) {}

DatabaseTransaction::DatabaseTransaction(DatabaseManager& store, int openFlags) : store_(store) {
    if (store_.transaction_ != nullptr) {
        // The registered scope is always the outermost, so a third level points straight to it as
        // well. The open flags of an inner scope have no effect.
        outer_ = store_.transaction_;
        return;
    }
    // Registered before opening, and kept even if that fails: later scopes then join a scope that
    // is not active, and their commit gives false.
    store_.transaction_ = this;
    open(openFlags);
}

void DatabaseTransaction::open(int openFlags) {
    const std::string path = store_.databasePath();
    if (openFlags == kPlainOpen) {
        connection_.emplace(path);
    } else {
        connection_.emplace(path, openFlags);
    }
    if (!connection_->isOpen()) {
        eng::Log::info("store: cannot open %s: %s", path.c_str(), connection_->errorMessage().c_str());
        failure_ = {connection_->openResult(), connection_->errorMessage()};
        return;
    }
    // A refused BEGIN leaves connection_ in place, so openResult and errorMessage still answer,
    // while begun_ stays false.
    if (const int rc = connection_->exec(kBegin); rc != SQLITE_OK) {
        failure_ = {rc, connection_->errorMessage()};
        eng::Log::info("store: cannot begin a transaction on %s: %s", path.c_str(),
                       connection_->errorMessage().c_str());
        return;
    }
    begun_ = true;
}

// Leaving a scope early, as createDB does without usable tables, undoes its work.
DatabaseTransaction::~DatabaseTransaction() {
    if (!ended_) rollback();
}

DatabaseTransaction& DatabaseTransaction::outermost() {
    return outer_ ? outer_->outermost() : *this;
}

const DatabaseTransaction& DatabaseTransaction::outermost() const {
    return outer_ ? outer_->outermost() : *this;
}

bool DatabaseTransaction::isActive() const {
    const DatabaseTransaction& top = outermost();
    return top.begun_ && !top.failed_;
}

// Null until BEGIN has succeeded and again after the end. A failure in between does not withdraw
// it.
const SqliteConnection* DatabaseTransaction::connection() const {
    const DatabaseTransaction& top = outermost();
    return top.begun_ ? &*top.connection_ : nullptr;
}

void DatabaseTransaction::fail() {
    outermost().failed_ = true;
}

void DatabaseTransaction::fail(const StoreWriteFailure& why) {
    DatabaseTransaction& top = outermost();
    // The first reason is kept, as later failures often follow from it.
    if (top.failure_.code == 0) top.failure_ = why;
    top.failed_ = true;
}

StoreWriteFailure DatabaseTransaction::failure() const {
    const DatabaseTransaction& top = outermost();
    if (top.failure_.code != 0) return top.failure_;
    if (top.failed_) return {SQLITE_ABORT, "a part of the change was refused"};
    return {};
}

int DatabaseTransaction::openResult() const {
    const DatabaseTransaction& top = outermost();
    // After the end the connection is gone and this gives SQLITE_MISUSE; failure() still works
    // then, because failure_ is not cleared.
    return top.connection_ ? top.connection_->openResult() : SQLITE_MISUSE;
}

std::string DatabaseTransaction::errorMessage() const {
    const DatabaseTransaction& top = outermost();
    return top.connection_ ? top.connection_->errorMessage() : std::string();
}

bool DatabaseTransaction::commit() {
    if (ended_) return false;
    // Nothing is written yet: true means only that the whole is still intact, and the outermost
    // commit decides.
    if (outer_ != nullptr) {
        ended_ = true;
        return isActive();
    }
    if (!isActive()) {
        rollback();
        return false;
    }
    if (const int rc = connection_->exec(kCommit); rc != SQLITE_OK) {
        // The message is taken before rollback(), which closes the connection.
        failure_ = {rc, connection_->errorMessage()};
        eng::Log::info("store: commit refused: %s", connection_->errorMessage().c_str());
        rollback();
        return false;
    }
    end(nullptr);
    return true;
}

void DatabaseTransaction::rollback() {
    if (ended_) return;
    if (outer_ != nullptr) {
        // An inner scope cannot undo its part alone, so it dooms the whole transaction.
        outer_->fail();
        ended_ = true;
        return;
    }
    end(begun_ ? kRollback : nullptr);
}

// Ends the outermost scope: runs sql (if any), closes the connection and lets operations open
// their own again.
void DatabaseTransaction::end(const char* sql) {
    // SQLite may have ended the transaction itself (after an I/O error, for instance); then
    // there is nothing left to roll back.
    if (sql != nullptr && sqlite3_get_autocommit(connection_->get()) == 0 &&
        connection_->exec(sql) != SQLITE_OK) {
        eng::Log::info("store: \"%s\": %s", sql, connection_->errorMessage().c_str());
    }
    begun_ = false;
    ended_ = true;
    connection_.reset();
    // From here the next scope on this store becomes an outermost one.
    store_.transaction_ = nullptr;
}
