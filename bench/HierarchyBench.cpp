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

// One data directory holding one map of the given size, open in an editor, made once per process.
class BenchMap {
public:
    static BenchMap& get(int nodes) {
        static std::map<int, BenchMap*> maps;
        auto it = maps.find(nodes);
        if (it == maps.end()) it = maps.emplace(nodes, new BenchMap(nodes)).first;
        return *it->second;
    }

    HelloWorld* editor = nullptr;

private:
    explicit BenchMap(int nodes) {
        dir_ = bench_app::prepare("hierarchy-bench", kWidth, kHeight);
        writeMap(nodes);
        editor = bench_app::openInEditor(kMapId);
        std::filesystem::remove_all(dir_);
    }

    // With a note on every third node and a comma in every title.
    void writeMap(int nodes) {
        bench_map::GridMap m;
        m.mapId = kMapId;
        m.nodes = nodes;
        m.screenWidth = kWidth;
        m.screenHeight = kHeight;
        m.mapTitle = "Bench, " + std::to_string(nodes);
        m.titlePrefix = "Node title, ";
        m.noteEveryThird = true;
        bench_map::writeGridMap(dir_ + "/Nodes.db", m);
    }

    std::string dir_;
};

using bench_app::perItem;

// The whole hierarchy text of an open map, as an export or a Star Tree opening builds it.
void BM_HierarchyText(benchmark::State& state) {
    HelloWorld* editor = BenchMap::get(static_cast<int>(state.range(0))).editor;
    const int nodes = static_cast<int>(editor->allNodes.size());
    for (auto _ : state) {
        editor->feedHierachyNodesInArray("\n");
        benchmark::DoNotOptimize(editor->hierarchyText.data());
    }
    state.counters["per_node"] = perItem(nodes);
    state.counters["nodes"] = nodes;
    state.counters["bytes"] = static_cast<double>(editor->hierarchyText.size());
}
BENCHMARK(BM_HierarchyText)->Arg(10000)->Unit(benchmark::kMillisecond);

// The import's reading of that text: header test, lines and every record parsed.
void BM_ParseCSVString(benchmark::State& state) {
    HelloWorld* editor = BenchMap::get(static_cast<int>(state.range(0))).editor;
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
