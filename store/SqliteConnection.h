#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "store/SqliteStatement.h"

struct sqlite3;
struct sqlite3_stmt;

// One connection to a database file, closed when it goes out of scope (also when the open
// failed). Statements prepared on it must be gone before it is: declare them after it.
class SqliteConnection {
public:
    // sqlite3_open: read-write, creating an empty file when there is none.
    explicit SqliteConnection(const std::string& path);
    // sqlite3_open_v2 with the given flags.
    SqliteConnection(const std::string& path, int flags);
    SqliteConnection(SqliteConnection&& o) noexcept;
    SqliteConnection& operator=(SqliteConnection&& o) noexcept;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection();

    // True when the open succeeded.
    bool isOpen() const { return db_ != nullptr && openResult_ == 0; }
    int openResult() const { return openResult_; }
    sqlite3* get() const { return db_; }
    // The library's message for the last failure on this connection.
    std::string errorMessage() const;

    // Empty when the connection is not open or the statement does not prepare.
    SqliteStatement prepare(const char* sql) const;
    // The same statement, prepared once and reused while this connection lives (for the many
    // like statements of one transaction). A statement still in use is prepared afresh.
    SqliteStatement prepareCached(const char* sql) const;
    // sqlite3_exec without a callback; returns its result code.
    int exec(const char* sql) const;

private:
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    void close();

    sqlite3* db_ = nullptr;
    int openResult_ = 0;
    mutable std::unordered_map<std::string, std::unique_ptr<Cached>> cache_;
};
