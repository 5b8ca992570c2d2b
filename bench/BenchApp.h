// The start every benchmark of the app shares: a fresh data directory, the images of the build
// tree, a quiet log, a window of the given size, a fixed seed and the store created (with the
// sample map).
#pragma once

#include <stdlib.h>

#include <string>

#include "app/AppManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/View.h"

namespace bench_app {

// Returns the new data directory (the caller removes it).
inline std::string prepare(const std::string& name, int width, int height) {
    std::string pattern = "/tmp/iw-" + name + "-XXXXXX";
    std::string dir = mkdtemp(pattern.data()) ? pattern : "/tmp";
    eng::Log::setSink([](const std::string&) {});
    eng::FileUtils::getInstance()->setWritablePath(dir + "/");
    eng::FileUtils::getInstance()->setAssetRoot(std::string(IW_TEST_ASSET_DIR) + "/");
    eng::Director::getInstance()->setView(
        eng::View::create("bench", eng::Size(static_cast<float>(width), static_cast<float>(height))));
    eng::Random::seed(1);
    AppManager::sharedAppManager()->checkToCreateDB();
    return dir;
}

}  // namespace bench_app
