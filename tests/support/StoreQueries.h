/*
 * Gives tests a way to the database file that bypasses the store's own methods. SQL goes through a
 * connection made for that single call, while the byte helpers go beneath SQLite and can compare
 * or replace the whole file. Columns are listed through the same row reader.
 */
#pragma once

// Reading and writing the store's file directly, as another process would.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "store/SqliteConnection.h"

namespace storetest {

inline std::string readFile(const std::string& path) {
    // A file that can't be opened reads as an empty string, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Rows of a query as texts (NULL as "<null>").
inline std::vector<std::vector<std::string>> query(const std::string& dbPath, const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    SqliteConnection c(dbPath);
    SqliteStatement st = c.prepare(sql.c_str());
    while (st.nextRow()) {
        std::vector<std::string> row;
        for (int i = 0; i < st.columnCount(); ++i) {
            // The type is asked before the text is fetched, as SQLite leaves it undefined after a
            // conversion.
            const bool isNull = sqlite3_column_type(st.get(), i) == SQLITE_NULL;
            row.push_back(isNull ? "<null>" : st.columnText(i));
        }
        rows.push_back(row);
    }
    return rows;
}

inline void exec(const std::string& dbPath, const std::string& sql) {
    SqliteConnection c(dbPath);
    // A failed assertion leaves only this function; the calling test runs on.
    ASSERT_EQ(c.exec(sql.c_str()), SQLITE_OK) << sql << ": " << c.errorMessage();
}

// "name TYPE" for each column of a table, in order.
inline std::vector<std::string> columnsOf(const std::string& dbPath, const std::string& table) {
    std::vector<std::string> cols;
    // table_info rows start with cid, name, type, hence indexes 1 and 2.
    for (const auto& row : query(dbPath, "PRAGMA table_info('" + table + "')"))
        cols.push_back(row[1] + " " + row[2]);
    return cols;
}

// Local date-time text such as 2015-03-07 09:05:03.
inline bool looksLikeStoredDate(const std::string& s) {
    const std::string shape = "dddd-dd-dd dd:dd:dd";
    if (s.size() != shape.size()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        // Checks digits, not ranges: 2015-99-99 99:99:99 passes.
        if (shape[i] == 'd' ? (s[i] < '0' || s[i] > '9') : s[i] != shape[i]) return false;
    }
    return true;
}

}  // namespace storetest
