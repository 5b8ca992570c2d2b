#pragma once

// A fresh store per test in its own directory, with a sink that records what it is handed and
// an environment of fixed answers. Links the store and the engine only.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "store/DatabaseManager.h"
#include "tests/support/StoreQueries.h"

namespace storetest {

class RecordingSink : public StoreSink {
public:
    std::vector<MapListRow> maps;
    std::vector<NodeRow> nodes;
    std::vector<MapRootRow> roots;
    std::vector<int> deletedMaps;
    size_t stopAfterNodes = static_cast<size_t>(-1);

    void mapListed(const MapListRow& row) override { maps.push_back(row); }
    bool nodeRead(const NodeRow& row) override {
        nodes.push_back(row);
        return nodes.size() < stopAfterNodes;
    }
    void mapRootRead(const MapRootRow& row) override { roots.push_back(row); }
    void mapRowDeleted(int mapId) override { deletedMaps.push_back(mapId); }
};

class FixedEnvironment : public StoreEnvironment {
public:
    std::string time = "2020-02-03 04:05:06";
    std::string language = "en";
    SampleLayout layout{1.0f, 1.0f, 720};

    std::string currentTime() const override { return time; }
    std::string deviceLanguage() const override { return language; }
    SampleLayout sampleLayout() const override { return layout; }
};

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/iw-store-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        eng::FileUtils::getInstance()->setWritablePath(dir_ + "/");
        DatabaseManager::resetForTests();
        DatabaseManager::setSink(&sink_);
        DatabaseManager::setEnvironment(&environment_);
    }

    void TearDown() override {
        DatabaseManager::setSink(nullptr);
        DatabaseManager::setEnvironment(nullptr);
        DatabaseManager::resetForTests();
        std::error_code ec;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir_, ec);
    }

    // Both tables with the sample map, as a first start makes them.
    void createStore() { ASSERT_TRUE(store()->createDB()); }

    DatabaseManager* store() { return DatabaseManager::sharedDatabaseManager(); }
    std::string dbPath() const { return dir_ + "/Nodes.db"; }

    std::string dir_;
    RecordingSink sink_;
    FixedEnvironment environment_;
};

}  // namespace storetest
