// The first start killed at many moments: the database holds the whole sample map or nothing,
// and the next start ends with exactly one complete sample map.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>

#include "AppTestSupport.h"
#include "store/SampleMaps.h"
#include "tests/support/KillAfter.h"

using apptest::query;

namespace {

const char* const kFlags[] = {"DB_CREATED",     "DB_ALTERED_1.1", "DB_ALTERED_1.2",
                              "DB_ALTERED_1.3", "DB_ALTERED_1.4", "DB_ALTERED_1.5"};

class FirstStartKillTest : public apptest::AppFixture {
protected:
    // As if the app had just been installed.
    void freshInstall() {
        for (const char* name : {"Nodes.db", "Nodes.db-journal", "settings.json", "settings.json.tmp"})
            std::filesystem::remove(dir_ + "/" + name);
        useWindow(1280, 720);
    }

    // Runs the first start in a child process and kills it after delay (never when delay is
    // negative). Returns whether the child was killed before it finished.
    bool firstStartKilledAfter(std::chrono::microseconds delay) {
        app();  // built here, so the child goes straight to the database check
        const pid_t pid = fork();
        if (pid == 0) {
            app()->checkToCreateDB();
            _exit(0);
        }
        EXPECT_GT(pid, 0);
        return killtest::waitKilledAfter(pid, delay);
    }

    // Maps and nodes that a start would find (a hot journal is rolled back by this read, as the
    // app's own first open would do).
    std::pair<int, int> storedRows() {
        if (query(dbPath(), "SELECT name FROM sqlite_master WHERE name='table_map'").empty()) return {0, 0};
        const int maps = std::stoi(query(dbPath(), "SELECT count(*) FROM table_map")[0][0]);
        const int nodes = std::stoi(query(dbPath(), "SELECT count(*) FROM table_node")[0][0]);
        return {maps, nodes};
    }

    // One sample map with all its nodes, and every flag set.
    void expectCompleteSampleMap() {
        EXPECT_EQ(store()->getNoOfMapsFromFromDB(), 1);
        EXPECT_EQ(store()->getTitleOfMap(1), "Ideaweave");
        std::set<int> ids;
        for (const auto& row : query(dbPath(), "SELECT node_id FROM table_node WHERE root_id=1"))
            ids.insert(std::stoi(row[0]));
        std::set<int> expected;
        for (const SampleMaps::Node& n : SampleMaps::nodes()) expected.insert(n.nodeId);
        EXPECT_EQ(ids, expected);
        EXPECT_EQ(store()->getTotalNodeNo(), SampleMaps::kNodeCount);
        for (const char* f : kFlags) EXPECT_TRUE(settings()->getBoolForKey(f, false)) << f;
    }
};

TEST_F(FirstStartKillTest, KilledAtAnyMomentLeavesAllOrNothingAndTheNextStartCompletes) {
    // How long an undisturbed first start takes from the fork to its end (the shortest of a
    // few, so that the kills below land inside it rather than after it).
    std::chrono::microseconds firstStart = std::chrono::seconds(10);
    for (int i = 0; i < 3; ++i) {
        freshInstall();
        const auto t0 = std::chrono::steady_clock::now();
        ASSERT_FALSE(firstStartKilledAfter(std::chrono::microseconds(-1)));
        firstStart = std::min(firstStart, std::chrono::duration_cast<std::chrono::microseconds>(
                                              std::chrono::steady_clock::now() - t0));
    }
    ASSERT_EQ(storedRows(), std::make_pair(1, SampleMaps::kNodeCount));

    // Kill moments spread evenly from the fork to a quarter past the end of a first start. A
    // start that finished before its kill was quicker than thought (the machine got less busy):
    // the later moments are spread over that shorter time.
    constexpr int kTries = 60;
    int interrupted = 0;
    for (int i = 0; i < kTries; ++i) {
        const std::chrono::microseconds delay = firstStart * 5 / 4 * i / kTries;
        SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us of " +
                     std::to_string(firstStart.count()));
        freshInstall();
        if (firstStartKilledAfter(delay)) {
            ++interrupted;
        } else {
            firstStart = std::min(firstStart, delay);
        }
        const auto [maps, nodes] = storedRows();
        EXPECT_TRUE((maps == 0 && nodes == 0) || (maps == 1 && nodes == SampleMaps::kNodeCount))
            << maps << " maps, " << nodes << " nodes";

        useWindow(1280, 720);  // the next start
        app()->checkToCreateDB();
        expectCompleteSampleMap();
    }
    // A good share of the kills must land before the end, or the test proved nothing.
    RecordProperty("first_start_us", static_cast<int>(firstStart.count()));
    RecordProperty("interrupted", interrupted);
    EXPECT_GE(interrupted, kTries / 4) << "first start " << firstStart.count() << " us";
}

TEST_F(FirstStartKillTest, CommitAndFlagsOutOfStepStillConverge) {
    struct Case {
        const char* name;
        bool tablesCommitted;  // the sample map reached the disk
        bool flagsStored;
        bool emptyFile;  // an empty Nodes.db in place of a missing one
    };
    const Case cases[] = {
        {"stopped between the commit and the flags", true, false, false},
        {"flags stored, database file missing", false, true, false},
        {"flags stored, database file empty", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshInstall();
        if (c.tablesCommitted) {
            ASSERT_TRUE(store()->createDB());
        }
        if (c.emptyFile) apptest::writeFile(dbPath(), "");
        if (c.flagsStored) {
            for (const char* f : kFlags) settings()->setBoolForKey(f, true);
            settings()->flush();
        }
        useWindow(1280, 720);
        app()->checkToCreateDB();
        expectCompleteSampleMap();
        useWindow(1280, 720);
        app()->checkToCreateDB();  // and it stays that way
        expectCompleteSampleMap();
    }
}

}  // namespace
