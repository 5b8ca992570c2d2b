// Cost of importing a hierarchy text as a new map, store and screen: from the text handed to
// the import until its last record is stored and shown, per record. The editor's own waits
// (0.2 s start-up, 0.4 s before the records) run on virtual time and are not counted. Beside
// it, the same records stored one by one outside a transaction, as each would be on its own, and
// a text far past the record limit refused.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
#include "hierarchy/HierarchyImport.h"
#include "hierarchy/HierarchyImportLimits.h"
#include "hierarchy/HierarchyText.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"
#include "store/DatabaseManager.h"
#include "store/DatabaseTransaction.h"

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

// The hierarchy text of a map of n nodes, ten children to a node, in writer order: titles with a
// comma, a note on every third node, positions on a grid around a 1280 x 720 screen's centre.
std::string treeText(int n) {
    std::vector<std::vector<int>> children(static_cast<size_t>(n));
    for (int i = 1; i < n; ++i) children[static_cast<size_t>((i - 1) / 10)].push_back(i);
    std::string text(hierarchy_text::kHeader);
    text += '\n';
    struct Item {
        int node;
        std::string id;
    };
    std::vector<Item> stack{{0, "1"}};
    int written = 0;
    while (!stack.empty()) {
        Item item = std::move(stack.back());
        stack.pop_back();
        const int j = written++;
        const std::string title = j == 0 ? "Bench import" : "Node title, " + std::to_string(j);
        const std::string note = j % 3 == 0 && j > 0 ? "A note, with a comma, for " + std::to_string(j) : "";
        hierarchy_text::appendRecord(text, item.id, title, note, "", j % 12,
                                     j == 0 ? 640 : 640 + 260 * (j % 300),
                                     j == 0 ? 360 : 360 + 110 * (j / 300), "\n");
        const auto& kids = children[static_cast<size_t>(item.node)];
        for (size_t k = kids.size(); k-- > 0;)
            stack.push_back({kids[k], item.id + "." + std::to_string(k + 1)});
    }
    return text;
}

// The import's own part of a text without the screen: reading it as the import does.
void BM_ImportParse(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const std::string text = treeText(nodes);
    for (auto _ : state) {
        HierarchyImport parsed = parseCSVString(text);
        if (parsed.lines.size() != static_cast<size_t>(nodes)) state.SkipWithError("not every record read");
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["per_record"] = perItem(nodes);
}
BENCHMARK(BM_ImportParse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A text of n tiny records, far beyond the record limit, read and refused as the import does.
void BM_ImportRefusedForItsRecords(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    std::string text = std::string(hierarchy_text::kHeader) + "\n1,Root,,,0,640,360\n";
    for (int i = 1; i < records; ++i) text += "1.1,a,,,1,1,1\n";
    for (auto _ : state) {
        const HierarchyImport parsed = parseCSVString(text);
        if (!hierarchy_import_limits::firstBrokenLimit(parsed)) state.SkipWithError("not refused");
    }
    state.counters["per_record"] = perItem(records);
}
BENCHMARK(BM_ImportRefusedForItsRecords)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading the text and storing its records in one transaction, as the import does, without the
// screen: the store's part of a record and the parse's together.
void BM_ImportParseAndStore(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    ImportSandbox box(2);
    const std::string text = treeText(nodes);
    DatabaseManager* store = DatabaseManager::sharedDatabaseManager();
    int mapId = 500;
    for (auto _ : state) {
        HierarchyImport parsed = parseCSVString(text);
        DatabaseTransaction scope(*store);
        store->insertMapToDB(mapId, "Bench import", "", "", "Bench", "", "", 0, -1, 0, "");
        std::unordered_map<std::string_view, int> nodeOfId;
        for (size_t i = 1; i < parsed.lines.size(); ++i) {
            const HierarchyRecord r = parseRecord(parsed.lines[i]);
            const auto it = nodeOfId.find(parentIdOf(r.id));
            const int parent = it == nodeOfId.end() ? 0 : it->second;
            const int id = store->insertNodeToDB(static_cast<int>(i), mapId, parent, 1, false, r.posX, r.posY,
                                                 r.title, r.note, r.link, r.color.value_or(0), 0);
            nodeOfId.try_emplace(parsed.records[i].id, id);
        }
        if (!scope.commit()) state.SkipWithError("the store refused the records");
        ++mapId;
    }
    state.counters["per_record"] = perItem(nodes);
}
BENCHMARK(BM_ImportParseAndStore)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// Hands the text over and runs frames until the import of that many records has ended; returns
// how many nodes the map then has.
size_t importWhole(const std::string& text, int nodes) {
    AppManager* app = AppManager::sharedAppManager();
    Gateway().parseCSVStringAndPlotMap(text);
    step();
    int frames = 0;
    while ((!app->screens.editor->importing || app->screens.editor->allNodes.size() < 2) &&
           frames < kMaxFrames && app->screens.editor->allNodes.size() < static_cast<size_t>(nodes)) {
        step();
        ++frames;
    }
    while (app->screens.editor->importing && frames++ < kMaxFrames) step();
    return app->screens.editor->allNodes.size();
}

void BM_ImportRecords(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    ImportSandbox box(nodes);
    size_t imported = 0;
    for (auto _ : state) {
        // Everything from the text to the last record, the idle frames between included.
        imported = importWhole(box.text, nodes);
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

// The whole import of a ten-children-a-node tree (treeText), screen included: from the text handed
// over until its last record is stored and shown.
void BM_ImportTree(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    ImportSandbox box(2);
    const std::string text = treeText(nodes);
    size_t imported = 0;
    for (auto _ : state) {
        imported = importWhole(text, nodes);
    }
    if (imported != static_cast<size_t>(nodes)) state.SkipWithError("the import did not build the whole map");
    state.counters["per_record"] = perItem(nodes);
}
BENCHMARK(BM_ImportTree)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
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
