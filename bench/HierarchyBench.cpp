// Costs of the hierarchy text: building it from an open map in the editor, and the import's
// reading of a whole text. Figures are per node or per record.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchApp.h"
#include "bench/BenchGridMap.h"
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/View.h"
#include "hierarchy/HierarchyImport.h"
#include "shell/AppManager.h"
#include "store/DatabaseManager.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kMapId = 100;

// One data directory holding a map of each size asked for, the one asked for last open in an
// editor (opening another replaces that editor). Made once per process.
class BenchMap {
public:
    static HelloWorld* open(int nodes) {
        static BenchMap world;
        return world.editorFor(nodes);
    }

private:
    BenchMap() { dir_ = bench_app::prepare("hierarchy-bench", kWidth, kHeight); }
    ~BenchMap() { std::filesystem::remove_all(dir_); }

    HelloWorld* editorFor(int nodes) {
        if (nodes != nodes_ || !editor_) {
            const int mapId = kMapId + nodes;
            if (!written_.count(nodes)) writeMap(mapId, nodes);
            written_[nodes] = true;
            editor_ = bench_app::openInEditor(mapId);
            nodes_ = nodes;
        }
        return editor_;
    }

    // With a note on every third node and a comma in every title.
    void writeMap(int mapId, int nodes) {
        bench_map::GridMap m;
        m.mapId = mapId;
        m.nodes = nodes;
        m.screenWidth = kWidth;
        m.screenHeight = kHeight;
        m.mapTitle = "Bench, " + std::to_string(nodes);
        m.titlePrefix = "Node title, ";
        m.noteEveryThird = true;
        bench_map::writeGridMap(dir_ + "/Nodes.db", m);
    }

    std::string dir_;
    std::map<int, bool> written_;
    HelloWorld* editor_ = nullptr;
    int nodes_ = 0;
};

using bench_app::perItem;

// The whole hierarchy text of an open map, as an export or a Star Tree opening builds it.
void BM_HierarchyText(benchmark::State& state) {
    HelloWorld* editor = BenchMap::open(static_cast<int>(state.range(0)));
    const int nodes = static_cast<int>(editor->allNodes.size());
    for (auto _ : state) {
        editor->feedHierachyNodesInArray("\n");
        benchmark::DoNotOptimize(editor->hierarchyText.data());
    }
    state.counters["per_node"] = perItem(nodes);
    state.counters["nodes"] = nodes;
    state.counters["bytes"] = static_cast<double>(editor->hierarchyText.size());
}
BENCHMARK(BM_HierarchyText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole CSV export: the text, its guard for spreadsheets and the file written.
void BM_CsvExport(benchmark::State& state) {
    HelloWorld* editor = BenchMap::open(static_cast<int>(state.range(0)));
    const int nodes = static_cast<int>(editor->allNodes.size());
    for (auto _ : state) {
        editor->createMap_CSV();
    }
    if (!editor->exportFileWritten) state.SkipWithError("the CSV file was not written");
    state.counters["per_node"] = perItem(nodes);
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_CsvExport)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The import's reading of that text: header test, lines and every record parsed.
void BM_ParseCSVString(benchmark::State& state) {
    HelloWorld* editor = BenchMap::open(static_cast<int>(state.range(0)));
    editor->feedHierachyNodesInArray("\n");
    const std::string text = editor->hierarchyText;
    size_t records = 0;
    for (auto _ : state) {
        const HierarchyImport read = parseCSVString(text);
        records = read.records.size();
        benchmark::DoNotOptimize(read.records.data());
    }
    if (records != editor->allNodes.size()) state.SkipWithError("the text did not read back whole");
    state.counters["per_record"] = perItem(static_cast<int>(records));
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_ParseCSVString)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
