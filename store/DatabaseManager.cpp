#include "store/DatabaseManager.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <memory>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "store/SqliteConnection.h"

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
    int reattached = 0;
    const std::vector<NodeRow> rows = readNodesOfMap(mapId, &reattached);
    if (sink_ == nullptr) return;
    for (const NodeRow& r : rows) {
        if (!sink_->nodeRead(r)) return;
    }
    if (reattached > 0) sink_->strayNodesAttached(mapId, reattached);
}

void DatabaseManager::getDetailsOfMapAndPlot(int mapId) {
    const std::vector<MapRootRow> rows = readMapRoot(mapId);
    if (sink_ == nullptr) return;
    for (const MapRootRow& r : rows) sink_->mapRootRead(r);
}

std::string DatabaseManager::databasePath() const {
    return eng::FileUtils::getInstance()->getWritablePath() + kFileName;
}

void DatabaseManager::writeRefused(const StoreWriteFailure& failure) {
    eng::Log::info("store: a write was refused: %s (%d)", failure.detail.c_str(), failure.code);
    lastRefused_ = failure;
    if (sink_) sink_->writeRefused(failure);
}

std::string DatabaseManager::unusableReason() {
    const std::string path = databasePath();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};  // none yet: a first start makes it
    if (S_ISDIR(st.st_mode)) return "it is a directory";
    if (!S_ISREG(st.st_mode)) return "it is not a file";
    // Read-only, so that looking changes nothing (no journal is rolled back or made).
    SqliteConnection c(path, SQLITE_OPEN_READONLY);
    if (!c.isOpen()) return c.errorMessage();
    SqliteStatement check = c.prepare("SELECT count(*) FROM sqlite_master");
    if (check.isValid() && check.nextRow()) return {};
    // Held by another connection for now: a write may wait or be refused, the file is fine.
    const int code = sqlite3_errcode(c.get()) & 0xff;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return {};
    return c.errorMessage();
}
