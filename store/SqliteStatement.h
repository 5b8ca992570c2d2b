#pragma once

#include <string>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement. Reset and finalised (or, when borrowed, handed back) when it goes out
// of scope, whatever happened to its step; a statement that failed to prepare is empty and every call on it
// does nothing.
class SqliteStatement {
public:
    SqliteStatement() = default;
    // Prepares sql (length -1) on db; empty on failure (one log line).
    SqliteStatement(sqlite3* db, const char* sql);
    // A statement kept by its connection for reuse: going out of scope resets it, clears its
    // bindings and clears *inUse, instead of finalising it.
    static SqliteStatement borrowed(sqlite3_stmt* stmt, bool* inUse);
    SqliteStatement(SqliteStatement&& o) noexcept;
    SqliteStatement& operator=(SqliteStatement&& o) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    bool isValid() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

    // Placeholders count from 1. Texts are copied by the library.
    SqliteStatement& bindInt(int index, int value);
    SqliteStatement& bindDouble(int index, double value);
    SqliteStatement& bindText(int index, const std::string& value);
    // Bytes as a BLOB; empty bytes bind NULL.
    SqliteStatement& bindBlob(int index, const std::string& bytes);

    // The step's result code (SQLITE_ROW, SQLITE_DONE, an error; SQLITE_MISUSE when empty).
    int step();
    // True when the step gave a row.
    bool nextRow();
    // Runs a statement that gives no rows; true when it finished (one log line otherwise).
    bool run();
    // The result code of the last run or step (SQLITE_OK before the first).
    int lastResult() const { return lastResult_; }

    int columnCount() const;
    // Columns count from 0; a missing column or NULL reads as 0 or empty.
    int columnInt(int column) const;
    // The whole 64-bit value (ids beyond the int range are told apart from ids within it).
    long long columnInt64(int column) const;
    // The position of the named column in the result, -1 when there is none.
    int columnIndex(const char* name) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;
    int columnBytes(int column) const;
    std::string columnBlob(int column) const;

private:
    void finalize();
    bool hasColumn(int column) const;

    sqlite3_stmt* stmt_ = nullptr;
    bool* inUse_ = nullptr;  // set for a borrowed statement
    int lastResult_ = 0;
};
