// A fresh data directory for the benchmarks of the store and the map's model: on disk (not in
// memory, so that a write costs what it costs on a user's machine), the app's state reset and
// the store created with the sample map (map 1).
#pragma once

#include <stdlib.h>

#include <string>

#include "app/AppWiring.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SettingsStore.h"
#include "engine/View.h"
#include "shell/AppManager.h"
#include "store/DatabaseManager.h"

namespace bench_store {

// Returns the new directory (the caller removes it).
inline std::string freshDataDirectory(const std::string& name) {
    std::string pattern = "/var/tmp/iw-" + name + "-XXXXXX";
    const std::string dir = mkdtemp(pattern.data()) ? pattern : "/tmp";
    eng::Director::getInstance()->setView(eng::View::create("bench", eng::Size(1280, 720)));
    eng::FileUtils::getInstance()->setWritablePath(dir + "/");
    eng::SettingsStore::reset();
    AppManager::resetForTests();
    DatabaseManager::resetForTests();
    AppWiring::install();
    AppManager::sharedAppManager()->checkToCreateDB();
    return dir;
}

}  // namespace bench_store
