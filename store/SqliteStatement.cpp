/*
 * Wraps one SQLite statement from prepare to release. Callers bind values, step or run, then read
 * columns of the current row; the object's end releases the statement. An owned statement is
 * finalised, while a borrowed one goes back to its cache ready for the next user. A null stmt_
 * marks the empty state, which the binds, steps and column reads check before calling the library.
 */
#include "store/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

#include "engine/Log.h"

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) {
    if (db == nullptr) return;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        eng::Log::info("store: cannot prepare \"%s\": %s", sql, sqlite3_errmsg(db));
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

// Raising the flag here makes SqliteConnection::prepareCached give a second, overlapping user a
// separate statement instead of this one.
SqliteStatement SqliteStatement::borrowed(sqlite3_stmt* stmt, bool* inUse) {
    SqliteStatement s;
    s.stmt_ = stmt;
    s.inUse_ = inUse;
    if (inUse) *inUse = true;
    return s;
}

// Both pointers leave the source, so its destructor releases nothing and cannot clear the flag
// under the new holder. The last result is not carried over: the new object starts at SQLITE_OK.
SqliteStatement::SqliteStatement(SqliteStatement&& o) noexcept
    : stmt_(std::exchange(o.stmt_, nullptr)), inUse_(std::exchange(o.inUse_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& o) noexcept {
    if (this != &o) {
        finalize();
        stmt_ = std::exchange(o.stmt_, nullptr);
        inUse_ = std::exchange(o.inUse_, nullptr);
    }
    return *this;
}

SqliteStatement::~SqliteStatement() {
    finalize();
}

void SqliteStatement::finalize() {
    if (stmt_ == nullptr) return;
    // A stepped statement refuses new bindings until it is reset, so a borrowed one must be reset
    // before its next user gets it.
    sqlite3_reset(stmt_);
    if (inUse_) {
        // Reset keeps bound values; without this, a placeholder the next user leaves unbound would
        // take the old value instead of NULL.
        sqlite3_clear_bindings(stmt_);
        *inUse_ = false;
        inUse_ = nullptr;
    } else {
        sqlite3_finalize(stmt_);
    }
    stmt_ = nullptr;
}

SqliteStatement& SqliteStatement::bindInt(int index, int value) {
    if (stmt_) sqlite3_bind_int(stmt_, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::bindDouble(int index, double value) {
    if (stmt_) sqlite3_bind_double(stmt_, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::bindText(int index, const std::string& value) {
    // Length -1 would stop at an embedded NUL; the explicit size keeps the whole text.
    if (stmt_)
        sqlite3_bind_text(stmt_, index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int index, const std::string& bytes) {
    if (!stmt_) return *this;
    if (bytes.empty())
        sqlite3_bind_null(stmt_, index);
    else
        sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
}

int SqliteStatement::step() {
    lastResult_ = stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE;
    return lastResult_;
}

bool SqliteStatement::nextRow() {
    return step() == SQLITE_ROW;
}

bool SqliteStatement::run() {
    if (!stmt_) {
        lastResult_ = SQLITE_MISUSE;
        return false;
    }
    const int rc = sqlite3_step(stmt_);
    lastResult_ = rc;
    // A row also counts as success: the statement did run, and the row is left unread.
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    eng::Log::info("store: \"%s\" failed: %s", sqlite3_sql(stmt_), sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    return false;
}

int SqliteStatement::columnCount() const {
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

bool SqliteStatement::hasColumn(int column) const {
    // The library leaves reads outside the column range undefined, so the column readers ask here
    // first.
    return stmt_ && column >= 0 && column < columnCount();
}

int SqliteStatement::columnInt(int column) const {
    return hasColumn(column) ? sqlite3_column_int(stmt_, column) : 0;
}

long long SqliteStatement::columnInt64(int column) const {
    return hasColumn(column) ? sqlite3_column_int64(stmt_, column) : 0;
}

int SqliteStatement::columnIndex(const char* name) const {
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        const char* c = sqlite3_column_name(stmt_, i);
        // Names match without regard to ASCII case, and the leftmost wins when two columns share a
        // name.
        if (c != nullptr && sqlite3_stricmp(c, name) == 0) return i;
    }
    return -1;
}

double SqliteStatement::columnDouble(int column) const {
    return hasColumn(column) ? sqlite3_column_double(stmt_, column) : 0.0;
}

std::string SqliteStatement::columnText(int column) const {
    if (!hasColumn(column)) return {};
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    if (text == nullptr) return {};
    // The byte count is taken after the text call, which may convert the value to UTF-8 and change
    // its length. Passing it explicitly keeps embedded NULs.
    return std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt_, column));
}

std::string SqliteStatement::columnBlob(int column) const {
    if (!hasColumn(column)) return {};
    const void* bytes = sqlite3_column_blob(stmt_, column);
    // A zero-length blob also comes back as a null pointer, so it reads the same as NULL.
    if (bytes == nullptr) return {};
    return std::string(static_cast<const char*>(bytes),
                       static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

int SqliteStatement::columnBytes(int column) const {
    // For a number this is the length of its text form: the integer 120 gives 3.
    return hasColumn(column) ? sqlite3_column_bytes(stmt_, column) : 0;
}
