// Cost of importing a hierarchy text as a new map, store and screen: from the text handed to
// the import until its last record is stored and shown, per record. The editor's own waits
// (0.2 s start-up, 0.4 s before the records) run on virtual time and are not counted. Beside
// it, the same records stored one by one outside a transaction, as each would be on its own.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/AppWiring.h"
#include "bench/BenchApp.h"
#include "bench/BenchGridMap.h"
#include "editor/HelloWorld.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/View.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"
#include "store/DatabaseManager.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kSourceMapId = 100;
constexpr int kMaxFrames = 600;

void step() {
    bench_app::advance(bench_app::kFrame);
}

// A data directory with the app started on it and the hierarchy text of a grid map.
class ImportSandbox {
public:
    explicit ImportSandbox(int nodes) {
        dir_ = bench_app::prepare("import-bench", kWidth, kHeight);
        bench_map::GridMap m;
        m.mapId = kSourceMapId;
        m.nodes = nodes;
        m.mapTitle = "Bench import";
        m.titlePrefix = "Node title, ";
        m.noteEveryThird = true;
        bench_map::writeGridMap(dir_ + "/Nodes.db", m);
        HelloWorld* editor = bench_app::openInEditor(kSourceMapId);
        editor->feedHierachyNodesInArray("\n");
        text = editor->hierarchyText;
    }
    ~ImportSandbox() {
        eng::Director::reset();
        AppManager::resetForTests();
        DatabaseManager::resetForTests();
        AppWiring::install();
        eng::SettingsStore::reset();
        std::filesystem::remove_all(dir_);
    }

    std::string text;

private:
    std::string dir_;
};

using bench_app::perItem;

void BM_ImportRecords(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    ImportSandbox box(nodes);
    AppManager* app = AppManager::sharedAppManager();
    size_t imported = 0;
    for (auto _ : state) {
        // Everything from the text to the last record, the idle frames between included.
        Gateway().parseCSVStringAndPlotMap(box.text);
        step();
        int frames = 0;
        while ((!app->screens.editor->importing || app->screens.editor->allNodes.size() < 2) &&
               frames < kMaxFrames && app->screens.editor->allNodes.size() < static_cast<size_t>(nodes)) {
            step();
            ++frames;
        }
        while (app->screens.editor->importing && frames++ < kMaxFrames) step();
        imported = app->screens.editor->allNodes.size();
    }
    if (imported != static_cast<size_t>(nodes)) state.SkipWithError("the import did not build the whole map");
    state.counters["per_record"] = perItem(nodes);
    state.counters["records"] = nodes;
}
BENCHMARK(BM_ImportRecords)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The store's part of one record when every insert is durable on its own (no transaction).
void BM_StoreRecordsOneByOne(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    ImportSandbox box(2);
    DatabaseManager* store = DatabaseManager::sharedDatabaseManager();
    int mapId = 500;
    for (auto _ : state) {
        for (int i = 0; i < records; ++i) {
            store->insertNodeToDB(i + 1, mapId, i / 4, 2, false, 10.f, 20.f, "Node title, 1", "", "", 9, 0);
        }
        ++mapId;
    }
    state.counters["per_record"] = perItem(records);
}
BENCHMARK(BM_StoreRecordsOneByOne)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
