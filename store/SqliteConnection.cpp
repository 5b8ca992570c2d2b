#include "store/SqliteConnection.h"

#include <sqlite3.h>

#include <utility>

namespace {
// Another connection's write (a transaction of this process, or another program reading the
// file) is waited for this long before a statement gives up with "database is locked".
constexpr int kBusyTimeoutMs = 1000;
}  // namespace

SqliteConnection::SqliteConnection(const std::string& path) {
    openResult_ = sqlite3_open(path.c_str(), &db_);
    if (openResult_ == SQLITE_OK) sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

SqliteConnection::SqliteConnection(const std::string& path, int flags) {
    openResult_ = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (openResult_ == SQLITE_OK) sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

SqliteConnection::SqliteConnection(SqliteConnection&& o) noexcept
    : db_(std::exchange(o.db_, nullptr)), openResult_(o.openResult_), cache_(std::move(o.cache_)) {}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& o) noexcept {
    if (this != &o) {
        close();
        db_ = std::exchange(o.db_, nullptr);
        openResult_ = o.openResult_;
        cache_ = std::move(o.cache_);
    }
    return *this;
}

SqliteConnection::~SqliteConnection() {
    close();
}

void SqliteConnection::close() {
    for (auto& [sql, cached] : cache_) sqlite3_finalize(cached->stmt);
    cache_.clear();
    // sqlite3_close on a null handle is a no-op; a handle from a failed open is closed too.
    sqlite3_close(db_);
    db_ = nullptr;
}

std::string SqliteConnection::errorMessage() const {
    if (db_ == nullptr) return sqlite3_errstr(openResult_ ? openResult_ : SQLITE_NOMEM);
    return sqlite3_errmsg(db_);
}

SqliteStatement SqliteConnection::prepare(const char* sql) const {
    if (!isOpen()) return {};
    return SqliteStatement(db_, sql);
}

SqliteStatement SqliteConnection::prepareCached(const char* sql) const {
    if (!isOpen()) return {};
    std::unique_ptr<Cached>& cached = cache_[sql];
    if (!cached) {
        cached = std::make_unique<Cached>();
        if (sqlite3_prepare_v2(db_, sql, -1, &cached->stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(cached->stmt);
            cached.reset();
            cache_.erase(sql);
            return prepare(sql);  // logs why
        }
    }
    if (cached->inUse) return prepare(sql);
    return SqliteStatement::borrowed(cached->stmt, &cached->inUse);
}

int SqliteConnection::exec(const char* sql) const {
    if (db_ == nullptr) return SQLITE_MISUSE;
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}
