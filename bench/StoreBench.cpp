// Cost of the store's operations: each opens Nodes.db, runs its statement and closes it again,
// unless a transaction scope is open, whose one connection they then share.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/AppWiring.h"
#include "bench/BenchStore.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SettingsStore.h"
#include "engine/View.h"
#include "shell/AppManager.h"
#include "store/DatabaseManager.h"
#include "store/DatabaseTransaction.h"
#include "store/SqliteConnection.h"

namespace {

// A fresh data directory with a created database (the sample map is map 1).
class StoreSandbox {
public:
    StoreSandbox() { dir_ = bench_store::freshDataDirectory("store-bench"); }
    // Drops the AppManager and DatabaseManager singletons and the settings before the directory
    // goes, so that what was set up for this run's files does not carry over into the next
    // benchmark; AppWiring is installed again after the first two resets.
    ~StoreSandbox() {
        AppManager::resetForTests();
        DatabaseManager::resetForTests();
        AppWiring::install();
        eng::SettingsStore::reset();
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing, which
        // would end the program if it left a destructor.
        std::filesystem::remove_all(dir_, ec);
    }
    StoreSandbox(const StoreSandbox&) = delete;
    StoreSandbox& operator=(const StoreSandbox&) = delete;

    DatabaseManager* store() { return DatabaseManager::sharedDatabaseManager(); }

    // Bulk rows for the read benchmarks, written in one transaction (set-up only).
    void addNodes(int mapId, int count) {
        SqliteConnection c(store()->databasePath());
        // Without BEGIN, SQLite would commit each insert on its own, and seeding 10000 rows would
        // pay for as many commits.
        c.exec("BEGIN");
        for (int i = 0; i < count; ++i) {
            SqliteStatement st = c.prepare(
                "Insert into table_node(node_id, root_id, parent_id, level_id, pos_x, pos_y, is_root, "
                "node_name, "
                "node_note, node_link, node_color, node_icon) values(?,?,?,?,?,?,?,?,?,?,?,?)");
            // Ids run from 1 while i runs from 0, and i / 4 gives a parent up to four children: i
            // = 4 to 7 makes nodes 5 to 8 under parent 1. The first four rows name parent 0, which
            // no row written here has as its id.
            st.bindInt(1, i + 1)
                .bindInt(2, mapId)
                .bindInt(3, i / 4)
                .bindInt(4, 1)
                .bindDouble(5, i)
                .bindDouble(6, -i);
            st.bindInt(7, 0)
                .bindText(8, "Node title " + std::to_string(i))
                .bindText(9, "a note")
                .bindText(10, "");
            st.bindInt(11, i % 14).bindInt(12, 0);
            st.run();
        }
        c.exec("COMMIT");
    }
    void addMaps(int first, int count) {
        SqliteConnection c(store()->databasePath());
        c.exec("BEGIN");
        for (int i = 0; i < count; ++i) {
            SqliteStatement st = c.prepare("Insert into table_map(map_id, map_name, map_date) values(?,?,?)");
            st.bindInt(1, first + i)
                .bindText(2, "Map " + std::to_string(i))
                .bindText(3, "2015-03-07 09:05:03");
            st.run();
        }
        c.exec("COMMIT");
    }

private:
    std::string dir_;
};

void BM_InsertNode(benchmark::State& state) {
    StoreSandbox box;
    // The id grows with each insert, so no two inserts in one run ask for the same node of map 1.
    int id = 100;
    for (auto _ : state) {
        box.store()->insertNodeToDB(id++, 1, 2, 2, false, 10.f, 20.f, "A new child", "", "", 9, 0);
    }
}
BENCHMARK(BM_InsertNode)->Unit(benchmark::kMicrosecond);

// 1,000 node inserts, one by one (each durable on its own) or inside one transaction scope;
// the "insert" counter is the wall time per insert.
constexpr int kBulkInserts = 1000;

void insertBulk(DatabaseManager* store, int mapId) {
    for (int i = 0; i < kBulkInserts; ++i)
        store->insertNodeToDB(i + 1, mapId, i / 4, 2, false, 10.f, 20.f, "A pasted child", "", "", 9, 0);
}

// The rate is inserts per second and kInvert turns it into seconds per insert: 3 iterations taking
// 6 seconds give 3000 / 6 = 500 per second, reported as 0.002 seconds.
void countPerInsert(benchmark::State& state) {
    state.counters["insert"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBulkInserts,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Insert1000OneByOne(benchmark::State& state) {
    StoreSandbox box;
    int mapId = 100;
    // A new map id for each pass keeps node ids 1 to 1000 from meeting those of the pass before.
    for (auto _ : state) insertBulk(box.store(), mapId++);
    countPerInsert(state);
}
// UseRealTime measures wall time, since waiting for the disk barely shows in CPU time; the number
// of passes is fixed at 3.
BENCHMARK(BM_Insert1000OneByOne)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Insert1000InOneScope(benchmark::State& state) {
    StoreSandbox box;
    int mapId = 100;
    for (auto _ : state) {
        // Opened and committed inside the loop, so that both costs count towards the 1000 inserts.
        DatabaseTransaction scope(*box.store());
        insertBulk(box.store(), mapId++);
        scope.commit();
    }
    countPerInsert(state);
}
BENCHMARK(BM_Insert1000InOneScope)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpdatePos(benchmark::State& state) {
    StoreSandbox box;
    float x = 0;
    for (auto _ : state) box.store()->updatePos(4, 1, x += 1.f, 5.f);
}
BENCHMARK(BM_UpdatePos)->Unit(benchmark::kMicrosecond);

void BM_UpdateText(benchmark::State& state) {
    StoreSandbox box;
    int n = 0;  // a changed text each time: an update that changes nothing writes nothing
    for (auto _ : state) box.store()->updateText(4, 1, "Renamed " + std::to_string(n++), "note", "", false);
}
BENCHMARK(BM_UpdateText)->Unit(benchmark::kMicrosecond);

void BM_DeleteNode(benchmark::State& state) {
    StoreSandbox box;
    // Seeds ids 1 to 5000; the fixed 2000 iterations below ask for ids 1 to 2000, so the ids asked
    // for stay within the seeded range.
    box.addNodes(2, 5000);
    int id = 1;
    for (auto _ : state) box.store()->deleteNodeDB(id++, 2);
}
BENCHMARK(BM_DeleteNode)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_GetMapsFromDB(benchmark::State& state) {
    StoreSandbox box;
    // The sample map counts as one, so an argument of 100 adds 99 maps, with ids 2 to 100.
    box.addMaps(2, static_cast<int>(state.range(0)) - 1);
    for (auto _ : state) box.store()->getMapsFromDB();
}
BENCHMARK(BM_GetMapsFromDB)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_GetNodesFromDB(benchmark::State& state) {
    StoreSandbox box;
    box.addNodes(2, static_cast<int>(state.range(0)));
    for (auto _ : state) box.store()->getNodesFromDB(2);
}
BENCHMARK(BM_GetNodesFromDB)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
