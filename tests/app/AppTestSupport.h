#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppWiring.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SettingsStore.h"
#include "engine/View.h"
#include "platform/JavaBridge.h"
#include "shell/AppManager.h"
#include "store/DatabaseManager.h"
#include "store/SqliteConnection.h"

namespace apptest {

inline std::string readFile(const std::string& path) {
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
            const bool isNull = sqlite3_column_type(st.get(), i) == SQLITE_NULL;
            row.push_back(isNull ? "<null>" : st.columnText(i));
        }
        rows.push_back(row);
    }
    return rows;
}

inline void exec(const std::string& dbPath, const std::string& sql) {
    SqliteConnection c(dbPath);
    ASSERT_EQ(c.exec(sql.c_str()), SQLITE_OK) << sql << ": " << c.errorMessage();
}

// "name TYPE" for each column of a table, in order.
inline std::vector<std::string> columnsOf(const std::string& dbPath, const std::string& table) {
    std::vector<std::string> cols;
    for (const auto& row : query(dbPath, "PRAGMA table_info('" + table + "')"))
        cols.push_back(row[1] + " " + row[2]);
    return cols;
}

// Local date-time text such as 2015-03-07 09:05:03.
inline bool looksLikeStoredDate(const std::string& s) {
    const std::string shape = "dddd-dd-dd dd:dd:dd";
    if (s.size() != shape.size()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (shape[i] == 'd' ? (s[i] < '0' || s[i] > '9') : s[i] != shape[i]) return false;
    }
    return true;
}

// A fresh app state per test: its own data directory, empty settings, a window of the given size.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/iw-app-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        JavaBridge::instance().unregisterAll();
        useWindow(1280, 720);
    }

    void TearDown() override {
        eng::Director::reset();
        AppManager::resetForTests();
        DatabaseManager::resetForTests();
        AppWiring::install();
        eng::SettingsStore::reset();
        JavaBridge::instance().unregisterAll();
        std::error_code ec;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir_, ec);
    }

    // Restarts the app's state as a new process would see it, with this window size.
    void useWindow(int w, int h) {
        eng::Director::reset();
        eng::Director::getInstance()->setView(eng::View::create("test", eng::Size(w, h)));
        eng::FileUtils::getInstance()->setWritablePath(dir_ + "/");
        eng::FileUtils::getInstance()->setAssetRoot(IW_TEST_ASSET_DIR);
        eng::SettingsStore::reset();
        AppManager::resetForTests();
        DatabaseManager::resetForTests();
        AppWiring::install();
    }

    AppManager* app() { return AppManager::sharedAppManager(); }
    DatabaseManager* store() { return DatabaseManager::sharedDatabaseManager(); }
    eng::SettingsStore* settings() { return eng::SettingsStore::getInstance(); }
    std::string dbPath() const { return dir_ + "/Nodes.db"; }

    std::string dir_;
};

}  // namespace apptest
