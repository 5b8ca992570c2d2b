/*
 * Gives each test a temporary data directory and shared app objects rebuilt around it. SetUp makes
 * the directory and calls useWindow, which a test may call again to act out a restart: the objects
 * in memory go, the files stay. The accessors look up the shared objects on every call, so a
 * pointer kept across useWindow must not be used.
 */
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
#include "tests/support/StoreQueries.h"

namespace apptest {

using storetest::columnsOf;
using storetest::exec;
using storetest::looksLikeStoredDate;
using storetest::query;
using storetest::readFile;
using storetest::writeFile;

// A fresh app state per test: its own data directory, empty settings, a window of the given size.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/iw-app-test-XXXXXX";
        // mkdtemp writes the final name into tmpl, hence the array; a failure here ends SetUp and
        // gtest skips the test body.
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
        // Access is restored first, or a directory locked by a test could not be emptied; errors
        // go into ec, so they do not throw.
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
    // Built from dir_, so it does not follow a test that moves the writable path.
    std::string dbPath() const { return dir_ + "/Nodes.db"; }

    std::string dir_;
};

}  // namespace apptest
