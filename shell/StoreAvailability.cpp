/*
 * Asks the database manager why the maps file is unusable and shows any reason it gets in a
 * message box. Both checks answer true whenever there is a reason, so tellOnce does too when it
 * stays silent about a path already reported.
 */
#include "shell/StoreAvailability.h"

#include <cstdio>
#include <set>

#include "engine/MessageBox.h"
#include "store/DatabaseManager.h"

namespace {
std::string message(const std::string& path, const std::string& reason) {
    const int n = std::snprintf(nullptr, 0, StoreAvailability::kPattern, path.c_str(), reason.c_str());
    if (n < 0) return reason;
    // The first snprintf just measures. The extra byte takes the terminating null of the second
    // call, and pop_back then drops it.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), StoreAvailability::kPattern, path.c_str(), reason.c_str());
    out.pop_back();
    return out;
}

bool show(const std::string& path, const std::string& reason) {
    eng::MessageBox::show(message(path, reason), StoreAvailability::kTitle);
    return true;
}
}  // namespace

std::string StoreAvailability::problem() {
    return DatabaseManager::sharedDatabaseManager()->unusableReason();
}

bool StoreAvailability::tellOnce() {
    const std::string reason = problem();
    if (reason.empty()) return false;
    static std::set<std::string> told;
    const std::string path = DatabaseManager::sharedDatabaseManager()->databasePath();
    if (told.insert(path).second) show(path, reason);
    return true;
}

bool StoreAvailability::refuseNewMap() {
    const std::string reason = problem();
    if (reason.empty()) return false;
    return show(DatabaseManager::sharedDatabaseManager()->databasePath(), reason);
}
