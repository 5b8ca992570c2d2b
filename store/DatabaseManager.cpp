#include "store/DatabaseManager.h"

#include <memory>

#include "engine/FileUtils.h"

namespace {
std::unique_ptr<DatabaseManager>& instanceSlot() {
    static std::unique_ptr<DatabaseManager> instance;
    return instance;
}
}  // namespace

DatabaseManager* DatabaseManager::sharedAppManager() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new DatabaseManager());
    return slot.get();
}

void DatabaseManager::resetForTests() {
    instanceSlot().reset();
}

std::string DatabaseManager::databasePath() const {
    return eng::FileUtils::getInstance()->getWritablePath() + kFileName;
}
