// Costs of the open map's model and its commands, without a screen: reading a map into the
// model, and on a 10,000-node grid map (store on disk) a child added, a 1,000-node subtree
// pasted under another node and deleted, each with its undo.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppWiring.h"
#include "bench/BenchGridMap.h"
#include "bench/BenchStore.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SettingsStore.h"
#include "engine/View.h"
#include "map/AddNodeCommand.h"
#include "map/DeleteSubtreeCommand.h"
#include "map/MapDocument.h"
#include "map/PasteSubtreeCommand.h"
#include "shell/AppManager.h"
#include "store/DatabaseManager.h"

namespace {

constexpr int kMapId = 50;
constexpr int kNodes = 10000;
constexpr size_t kSubtree = 1000;

class MemorySettings : public MapSettings {
public:
    int intValue(const std::string&, int defaultValue) override { return defaultValue; }
    bool setIntValue(const std::string&, int) override { return true; }
};

// One data directory with the grid map, made once per process.
class MapWorld {
public:
    static MapWorld& get() {
        static MapWorld world;
        return world;
    }
    MapDocument& document() { return *document_; }
    // A node whose subtree is about kSubtree nodes: the subtree grown from the root's first
    // child, cut down to the first kSubtree by breadth.
    int subtreeRoot() const { return subtreeRoot_; }

private:
    MapWorld() {
        dir_ = bench_store::freshDataDirectory("map-bench");
        bench_map::GridMap m;
        m.mapId = kMapId;
        m.nodes = kNodes;
        m.mapTitle = "Bench";
        bench_map::writeGridMap(dir_ + "/Nodes.db", m);
        document_ = std::make_unique<MapDocument>(*DatabaseManager::sharedDatabaseManager(), settings_);
        document_->open(kMapId);
        // The node whose subtree is nearest kSubtree nodes.
        size_t best = 0;
        document_->model().forEach([&](const MapRecord& r) {
            if (r.isRoot()) return;
            const size_t size = document_->model().subtreeOf(r.id).size();
            if (size <= kSubtree && size > best) {
                best = size;
                subtreeRoot_ = r.id;
            }
        });
    }
    ~MapWorld() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string dir_;
    MemorySettings settings_;
    std::unique_ptr<MapDocument> document_;
    int subtreeRoot_ = 1;
};

void BM_LoadModel(benchmark::State& state) {
    MapWorld& world = MapWorld::get();
    MapModel model;
    for (auto _ : state) model.load(*DatabaseManager::sharedDatabaseManager(), kMapId);
    state.counters["nodes"] = static_cast<double>(model.size());
    world.document().open(kMapId);
}
BENCHMARK(BM_LoadModel)->Unit(benchmark::kMillisecond);

void BM_AddChildAndUndo(benchmark::State& state) {
    MapDocument& doc = MapWorld::get().document();
    MapRecord r;
    r.title = "Child";
    for (auto _ : state) {
        doc.perform(std::make_unique<AddNodeCommand>("add child", 1, r));
        state.PauseTiming();
        doc.undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddChildAndUndo)->Iterations(50)->Unit(benchmark::kMillisecond);

// The subtree pasted under the root (copies with new ids), then that paste undone.
void BM_PasteSubtree(benchmark::State& state) {
    MapWorld& world = MapWorld::get();
    MapDocument& doc = world.document();
    size_t copied = 0;
    for (auto _ : state) {
        auto paste = std::make_unique<PasteSubtreeCommand>("paste", world.subtreeRoot(), 0, false);
        PasteSubtreeCommand* command = paste.get();
        doc.perform(std::move(paste));
        copied = command->copyIds().size();
        state.PauseTiming();
        doc.undo();
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(copied);
}
BENCHMARK(BM_PasteSubtree)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_UndoPasteSubtree(benchmark::State& state) {
    MapWorld& world = MapWorld::get();
    MapDocument& doc = world.document();
    for (auto _ : state) {
        state.PauseTiming();
        doc.perform(std::make_unique<PasteSubtreeCommand>("paste", world.subtreeRoot(), 0, false));
        state.ResumeTiming();
        doc.undo();
    }
}
BENCHMARK(BM_UndoPasteSubtree)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_DeleteSubtree(benchmark::State& state) {
    MapWorld& world = MapWorld::get();
    MapDocument& doc = world.document();
    const size_t nodes = doc.model().subtreeOf(world.subtreeRoot()).size();
    for (auto _ : state) {
        doc.perform(std::make_unique<DeleteSubtreeCommand>(world.subtreeRoot()));
        state.PauseTiming();
        doc.undo();
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_DeleteSubtree)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_UndoDeleteSubtree(benchmark::State& state) {
    MapWorld& world = MapWorld::get();
    MapDocument& doc = world.document();
    for (auto _ : state) {
        state.PauseTiming();
        doc.perform(std::make_unique<DeleteSubtreeCommand>(world.subtreeRoot()));
        state.ResumeTiming();
        doc.undo();
    }
}
BENCHMARK(BM_UndoDeleteSubtree)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
