// Cost of one settings change: every set that changes a value rewrites settings.json (temporary
// file, sync, rename, directory sync) before it returns; a set of the value a key already holds
// writes nothing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/FileUtils.h"
#include "engine/SettingsStore.h"

namespace {

// A data directory on disk (not in memory) whose settings.json holds `keys` keys shaped like the
// app's: per-map themes, view types and node counters, and a few flags.
class SettingsSandbox {
public:
    explicit SettingsSandbox(int keys) {
        char tmpl[] = "/var/tmp/iw-settings-bench-XXXXXX";
        dir_ = mkdtemp(tmpl) ? tmpl : "/tmp";
        nlohmann::json data = nlohmann::json::object();
        for (int i = 0; data.size() < static_cast<size_t>(keys); ++i) {
            data["CURRENT_THEME_" + std::to_string(i)] = i % 6;
            data["MAP_TYPE_" + std::to_string(i)] = -1;
            data["CREATED_MAP_NODES_" + std::to_string(i)] = i * 7;
            data["MAP_NODE_CNT_" + std::to_string(i) + "_0-20"] = true;
        }
        data["APP_VERSION"] = "1.9";
        std::ofstream(dir_ + "/settings.json") << data.dump(2);
        eng::FileUtils::getInstance()->setWritablePath(dir_ + "/");
        eng::SettingsStore::reset();
        store()->getIntegerForKey("MAP_TYPE_0");  // loaded before timing starts
    }
    ~SettingsSandbox() {
        eng::SettingsStore::reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    SettingsSandbox(const SettingsSandbox&) = delete;
    SettingsSandbox& operator=(const SettingsSandbox&) = delete;

    static eng::SettingsStore* store() { return eng::SettingsStore::getInstance(); }

private:
    std::string dir_;
};

void BM_SetChangedInteger(benchmark::State& state) {
    SettingsSandbox sandbox(static_cast<int>(state.range(0)));
    int value = 0;
    for (auto _ : state) SettingsSandbox::store()->setIntegerForKey("NODES_CREATED", ++value);
    state.counters["keys"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SetChangedInteger)->Arg(50)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SetChangedString(benchmark::State& state) {
    SettingsSandbox sandbox(static_cast<int>(state.range(0)));
    int value = 0;
    for (auto _ : state)
        SettingsSandbox::store()->setStringForKey("LAST_TITLE",
                                                  "Project road map " + std::to_string(++value));
}
BENCHMARK(BM_SetChangedString)->Arg(300)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The common case of a flag or theme stored again with the value it has.
void BM_SetUnchanged(benchmark::State& state) {
    SettingsSandbox sandbox(static_cast<int>(state.range(0)));
    SettingsSandbox::store()->setBoolForKey("MAP_NODE_CNT_1_0-20", true);
    for (auto _ : state) SettingsSandbox::store()->setBoolForKey("MAP_NODE_CNT_1_0-20", true);
}
BENCHMARK(BM_SetUnchanged)->Arg(300)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A set followed by the flush callers still make: the flush finds nothing left to write.
void BM_SetThenFlush(benchmark::State& state) {
    SettingsSandbox sandbox(static_cast<int>(state.range(0)));
    int value = 0;
    for (auto _ : state) {
        SettingsSandbox::store()->setIntegerForKey("NODES_CREATED", ++value);
        SettingsSandbox::store()->flush();
    }
}
BENCHMARK(BM_SetThenFlush)->Arg(300)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
