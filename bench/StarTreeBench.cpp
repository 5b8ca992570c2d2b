// Costs of the Star Tree view: opening it over a map of n nodes (nodes from the editor's model,
// layout, the first fisheye pass, lines and theme), one drag step as the finger moves the root:
// the fisheye pass with its line redraw, then the frame drawn; the pass without the frame; and a
// finger coming down on the root. Figures are per node as well; on_screen counts the nodes the
// window shows during the drag.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/BenchApp.h"
#include "bench/BenchGridMap.h"
#include "editor/HelloWorld.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/View.h"
#include "shell/AppManager.h"
#include "startree/StarTree.h"
#include "startree/StarTreeNode.h"
#include "startree/StarTreePixels.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
using bench_app::kFrame;
constexpr int kStepsPerLeg = 30;  // drag steps before the finger turns back
constexpr float kStep = 4;        // points per drag step

using bench_app::advance;

// One data directory with a grid map of each size, made once per process.
class World {
public:
    static World& get() {
        static World world;
        return world;
    }
    HelloWorld* open(int nodes) {
        HelloWorld* editor = bench_app::openInEditor(mapFor(nodes));
        AppManager* app = AppManager::sharedAppManager();
        app->session.viewKind = StarTree::kModeRadial;
        return editor;
    }

private:
    World() { dir_ = bench_app::prepare("startree-bench", kWidth, kHeight); }
    ~World() { std::filesystem::remove_all(dir_); }
    int mapFor(int nodes) {
        auto it = maps_.find(nodes);
        if (it != maps_.end()) return it->second;
        bench_map::GridMap m;
        m.mapId = static_cast<int>(maps_.size()) + 100;
        m.nodes = nodes;
        m.screenWidth = kWidth;
        m.screenHeight = kHeight;
        m.mapTitle = "Bench " + std::to_string(nodes);
        bench_map::writeGridMap(dir_ + "/Nodes.db", m);
        maps_[nodes] = m.mapId;
        return m.mapId;
    }
    std::string dir_;
    std::map<int, int> maps_;
};

// Nodes whose box lies at least partly in the window.
double onScreen(StarTree* tree) {
    if (tree == nullptr) return 0;
    int n = 0;
    const eng::Rect window(0, 0, kWidth, kHeight);
    for (const auto& node : tree->nodes)
        n += node->isVisible() && node->getBoundingBox().intersectsRect(window);
    return n;
}

// Opening the view over an opened map, up to its first frame's worth of work (not drawn).
void BM_StarTreeOpen(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    HelloWorld* editor = World::get().open(nodes);
    for (auto _ : state) {
        editor->showStarTreeFromMenu();
        state.PauseTiming();
        StarTree* tree = AppManager::sharedAppManager()->screens.starTree;
        if (tree == nullptr || tree->nodes.size() != static_cast<size_t>(nodes))
            state.SkipWithError("not built");
        if (tree) tree->gotoToMap(nullptr);
        state.ResumeTiming();
    }
    state.counters["per_node"] = bench_app::perItem(nodes);
}
BENCHMARK(BM_StarTreeOpen)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One drag step of a finger that went down on the root: the touch is delivered (fisheye pass and
// lines), then the frame is drawn; the second argument is the number of threads the frame's pixels
// are drawn on (0: the machine's).
void BM_StarTreeDragStep(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    StarTreePixels::setThreads(static_cast<int>(state.range(1)));
    HelloWorld* editor = World::get().open(nodes);
    editor->showStarTreeFromMenu();
    StarTree* tree = AppManager::sharedAppManager()->screens.starTree;
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight), cairo_surface_destroy);
    eng::Renderer renderer(surface.get());
    eng::Director* director = eng::Director::getInstance();
    eng::EventDispatcher* input = director->getEventDispatcher();
    director->drawScene(renderer);  // glyph and tint caches made

    eng::Vec2 finger(kWidth / 2.0f, kHeight / 2.0f);
    input->dispatchTouch(eng::EventDispatcher::Phase::BEGAN, finger);
    int step = 0;
    auto dragStep = [&] {
        const float leg = (step++ / kStepsPerLeg) % 2 ? -1.0f : 1.0f;
        finger = finger + eng::Vec2(kStep * leg, kStep * leg * 0.5f);
        input->dispatchTouch(eng::EventDispatcher::Phase::MOVED, finger);
    };
    // One there and back first: the pictures of the sizes the drag passes through are made once.
    for (int i = 0; i < 2 * kStepsPerLeg; ++i) {
        dragStep();
        director->drawScene(renderer);
    }
    for (auto _ : state) {
        dragStep();
        director->drawScene(renderer);
    }
    input->dispatchTouch(eng::EventDispatcher::Phase::ENDED, finger);
    state.counters["per_node"] = bench_app::perItem(nodes);
    state.counters["on_screen"] = onScreen(tree);
    if (tree) tree->gotoToMap(nullptr);
    StarTreePixels::setThreads(0);
}
BENCHMARK(BM_StarTreeDragStep)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({100000, 2})
    ->Args({100000, 4})
    ->Unit(benchmark::kMillisecond);

// The same step without the frame: the fisheye pass and the line redraw alone.
void BM_StarTreeFisheyePass(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    HelloWorld* editor = World::get().open(nodes);
    editor->showStarTreeFromMenu();
    StarTree* tree = AppManager::sharedAppManager()->screens.starTree;
    eng::EventDispatcher* input = eng::Director::getInstance()->getEventDispatcher();
    eng::Vec2 finger(kWidth / 2.0f, kHeight / 2.0f);
    input->dispatchTouch(eng::EventDispatcher::Phase::BEGAN, finger);
    int step = 0;
    for (auto _ : state) {
        const float leg = (step++ / kStepsPerLeg) % 2 ? -1.0f : 1.0f;
        finger = finger + eng::Vec2(kStep * leg, kStep * leg * 0.5f);
        input->dispatchTouch(eng::EventDispatcher::Phase::MOVED, finger);
    }
    input->dispatchTouch(eng::EventDispatcher::Phase::ENDED, finger);
    state.counters["per_node"] = bench_app::perItem(nodes);
    if (tree) tree->gotoToMap(nullptr);
}
BENCHMARK(BM_StarTreeFisheyePass)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A finger coming down on the root: the whole tree is its subtree, brightened and raised.
void BM_StarTreeTouchDown(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    HelloWorld* editor = World::get().open(nodes);
    editor->showStarTreeFromMenu();
    StarTree* tree = AppManager::sharedAppManager()->screens.starTree;
    eng::EventDispatcher* input = eng::Director::getInstance()->getEventDispatcher();
    const eng::Vec2 root(kWidth / 2.0f, kHeight / 2.0f);
    for (auto _ : state) {
        input->dispatchTouch(eng::EventDispatcher::Phase::BEGAN, root);
        state.PauseTiming();
        // Lifted after a drag, not a tap: nothing folds.
        input->dispatchTouch(eng::EventDispatcher::Phase::MOVED, root + eng::Vec2(40, 0));
        input->dispatchTouch(eng::EventDispatcher::Phase::MOVED, root);
        input->dispatchTouch(eng::EventDispatcher::Phase::ENDED, root);
        state.ResumeTiming();
    }
    state.counters["per_node"] = bench_app::perItem(nodes);
    if (tree) tree->gotoToMap(nullptr);
}
BENCHMARK(BM_StarTreeTouchDown)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
