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

#include "app/AppManager.h"
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/View.h"
#include "hierarchy/HierarchyImport.h"
#include "store/DatabaseManager.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kFrame = 1.0f / 60;
constexpr double kCellWidth = 260, kCellHeight = 110;  // a pill with its margins
constexpr int kMapId = 100;

void advance(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
        eng::Director::getInstance()->mainLoop(kFrame, nullptr);
    }
}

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
        char pattern[] = "/tmp/iw-hierarchy-bench-XXXXXX";
        dir_ = mkdtemp(pattern);
        eng::Log::setSink([](const std::string&) {});
        eng::FileUtils::getInstance()->setWritablePath(dir_ + "/");
        eng::FileUtils::getInstance()->setAssetRoot(std::string(IW_TEST_ASSET_DIR) + "/");
        eng::Director::getInstance()->setView(eng::View::create("bench", eng::Size(kWidth, kHeight)));
        eng::Random::seed(1);
        AppManager* app = AppManager::sharedAppManager();
        app->checkToCreateDB();
        writeMap(nodes);
        app->currentMapId = kMapId;
        app->plotTarget = 1;
        eng::Director::getInstance()->runWithScene(HelloWorld::createScene());
        advance(1.2f);
        editor = app->editor;
        std::filesystem::remove_all(dir_);
    }

    // Nodes on a grid of pill-sized cells filled outwards from the root, each joined to the
    // neighbour one step nearer the root, with a note on every third and a comma in every title.
    void writeMap(int nodes) {
        const std::string now = AppManager::sharedAppManager()->getCurrentTime();
        DatabaseManager::sharedAppManager()->insertMapToDB(kMapId, "Bench, " + std::to_string(nodes), "", "",
                                                           "Bench", now, now, 0, -1, 0, "");
        struct Cell {
            int gx, gy;
        };
        const int half = static_cast<int>(std::ceil(std::sqrt(nodes))) / 2 + 2;
        std::vector<Cell> cells;
        for (int gx = -half; gx <= half; ++gx)
            for (int gy = -half; gy <= half; ++gy) cells.push_back({gx, gy});
        std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
            return a.gx * a.gx + a.gy * a.gy < b.gx * b.gx + b.gy * b.gy;
        });
        cells.resize(static_cast<size_t>(nodes));
        std::map<std::pair<int, int>, int> idOf;
        std::vector<int> levels(cells.size(), 0);
        idOf[{0, 0}] = 0;

        sqlite3* db = nullptr;
        sqlite3_open((dir_ + "/Nodes.db").c_str(), &db);
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            db,
            "insert into table_node(node_id, root_id, parent_id, level_id, pos_x, pos_y, is_root, "
            "node_name, node_note, node_link, node_color, node_icon) values(?,?,?,?,?,?,0,?,?,'',?,0)",
            -1, &st, nullptr);
        for (int id = 1; id < nodes; ++id) {
            const Cell c = cells[static_cast<size_t>(id)];
            const Cell p =
                c.gx != 0 ? Cell{c.gx - (c.gx > 0 ? 1 : -1), c.gy} : Cell{c.gx, c.gy - (c.gy > 0 ? 1 : -1)};
            const int parent = idOf.at({p.gx, p.gy});
            idOf[{c.gx, c.gy}] = id;
            levels[static_cast<size_t>(id)] = levels[static_cast<size_t>(parent)] + 1;
            const std::string title = "Node title, " + std::to_string(id);
            const std::string note =
                id % 3 == 0 ? "A note, with a comma, for node " + std::to_string(id) : "";
            sqlite3_bind_int(st, 1, id);
            sqlite3_bind_int(st, 2, kMapId);
            sqlite3_bind_int(st, 3, parent);
            sqlite3_bind_int(st, 4, levels[static_cast<size_t>(id)]);
            sqlite3_bind_double(st, 5, kWidth / 2.0 + kCellWidth * c.gx);
            sqlite3_bind_double(st, 6, kHeight / 2.0 + kCellHeight * c.gy);
            sqlite3_bind_text(st, 7, title.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 8, note.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 9, 1 + id % 12);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    std::string dir_;
};

benchmark::Counter perItem(int count) {
    return benchmark::Counter(count,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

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
