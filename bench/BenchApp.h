// The start every benchmark of the app shares: a fresh data directory, the images of the build
// tree, a quiet log, a window of the given size, a fixed seed and the store created (with the
// sample map).
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <string>

#include "app/AppWiring.h"
#include "editor/HelloWorld.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/View.h"
#include "shell/AppManager.h"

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
    AppWiring::install();
    AppManager::sharedAppManager()->checkToCreateDB();
    return dir;
}

inline constexpr float kFrame = 1.0f / 60;
inline constexpr float kSettleSeconds = 1.2f;  // an opened map's appearance animation is over by then

// Runs the frames of that many seconds of virtual time, drawing nothing.
inline void advance(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
        eng::Director::getInstance()->mainLoop(kFrame, nullptr);
    }
}

// Opens the stored map in a new editor, as the home screen does, and lets it settle.
inline HelloWorld* openInEditor(int mapId, float settle = kSettleSeconds) {
    AppManager* app = AppManager::sharedAppManager();
    app->session.currentMapId = mapId;
    app->session.plotTarget = 1;
    eng::Director* director = eng::Director::getInstance();
    auto scene = HelloWorld::createScene();
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    advance(settle);
    return app->screens.editor;
}

// A counter that reports the time per item (count items per iteration).
inline benchmark::Counter perItem(double count) {
    return benchmark::Counter(count,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace bench_app
