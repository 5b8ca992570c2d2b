#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/AppWiring.h"
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/View.h"
#include "shell/AppManager.h"
#include "store/DatabaseManager.h"
#include "tests/support/OnScreen.h"

// A fresh engine, data directory, settings, app state and store per test, a window of the
// given size, and helpers to make maps and open them in the editor.
// "n" + std::to_string(i) trips a false -Wrestrict in GCC 12's optimiser; this does not.
inline std::string numbered(const char* prefix, int i) {
    std::string s(prefix);
    s += std::to_string(i);
    return s;
}

class EditorTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override { setUpWindow(1280, 720); }

    void setUpWindow(int width, int height) {
        tearDownAll();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
        char pattern[] = "/tmp/iw-editor-XXXXXX";
        dir_ = mkdtemp(pattern);
        eng::FileUtils::getInstance()->setWritablePath(dir_ + "/");
        eng::FileUtils::getInstance()->setAssetRoot(std::string(IW_TEST_ASSET_DIR) + "/");
        eng::Director::getInstance()->setView(
            eng::View::create("test", eng::Size(static_cast<float>(width), static_cast<float>(height))));
        eng::Director::getInstance()->setTerminateHandler([](int) {});
        eng::Random::seed(1);
        app()->checkToCreateDB();
    }

    void TearDown() override {
        tearDownAll();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    static void tearDownAll() {
        eng::Director::reset();
        AppManager::resetForTests();
        DatabaseManager::resetForTests();
        AppWiring::install();
        eng::SettingsStore::reset();
    }

    static AppManager* app() { return AppManager::sharedAppManager(); }
    static DatabaseManager* db() { return DatabaseManager::sharedDatabaseManager(); }
    static eng::SettingsStore* settings() { return eng::SettingsStore::getInstance(); }

    static void advance(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) eng::Director::getInstance()->mainLoop(kFrame, nullptr);
    }

    // Opens the map as the home screen does and lets the editor finish starting and plotting.
    HelloWorld* openMap(int mapId, float settle = 1.0f) {
        app()->session.currentMapId = mapId;
        app()->session.plotTarget = 1;
        auto scene = HelloWorld::createScene();
        if (eng::Director::getInstance()->getRunningScene()) {
            eng::Director::getInstance()->replaceScene(scene);
        } else {
            eng::Director::getInstance()->runWithScene(scene);
        }
        advance(settle);
        return app()->screens.editor;
    }

    int addMap(const std::string& title) {
        const int id = db()->getLastRowID_MAP() + 1;
        const std::string now = app()->getCurrentTime();
        db()->insertMapToDB(id, title, "", "", title, now, now, 0, -1, 0, "");
        return id;
    }

    void addNode(int mapId, int nodeId, int parentId, int level, float x, float y, const std::string& title,
                 int color = 5, int icon = 0) {
        db()->insertNodeToDB(nodeId, mapId, parentId, level, false, x, y, title, "", "", color, icon);
    }

    // The screen centre, where the root of a map opened on this window is stored and shown.
    static eng::Vec2 centre() {
        return eng::Vec2(app()->metrics.windowWidth / 2.0f, app()->metrics.windowHeight / 2.0f);
    }

    static SprtNode* byTitle(HelloWorld* editor, const std::string& title) {
        for (const auto& n : editor->allNodes) {
            if (n->title == title) return n.get();
        }
        return nullptr;
    }

    std::string dir_;
};
