#include "store/DatabaseManager.h"

#include <memory>

#include "engine/FileUtils.h"

namespace {
std::unique_ptr<DatabaseManager>& instanceSlot() {
    static std::unique_ptr<DatabaseManager> instance;
    return instance;
}
}  // namespace

DatabaseManager* DatabaseManager::sharedDatabaseManager() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new DatabaseManager());
    return slot.get();
}

void DatabaseManager::resetForTests() {
    instanceSlot().reset();
}

const StoreEnvironment& DatabaseManager::environment() const {
    static const StoreEnvironment fallback;
    return environment_ ? *environment_ : fallback;
}

// Rows are read first and handed on after the read has finished, so that the receiving layer
// may itself use the store.

void DatabaseManager::getMapsFromDB() {
    const std::vector<MapListRow> rows = readMapsNewestFirst();
    if (sink_ == nullptr) return;
    for (const MapListRow& r : rows) sink_->mapListed(r);
}

void DatabaseManager::getNodesFromDB(int mapId) {
    const std::vector<NodeRow> rows = readNodesOfMap(mapId);
    if (sink_ == nullptr) return;
    for (const NodeRow& r : rows) {
        if (!sink_->nodeRead(r)) return;
    }
}

void DatabaseManager::getDetailsOfMapAndPlot(int mapId) {
    const std::vector<MapRootRow> rows = readMapRoot(mapId);
    if (sink_ == nullptr) return;
    for (const MapRootRow& r : rows) sink_->mapRootRead(r);
}

std::string DatabaseManager::databasePath() const {
    return eng::FileUtils::getInstance()->getWritablePath() + kFileName;
}
