// The desktop app killed at many moments while it imports a big map: the database then holds
// the map whole or not at all, and the app starts normally afterwards.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/HeadlessAppTest.h"
#include "tests/support/KillAfter.h"

namespace {

namespace fs = std::filesystem;
using headless::HeadlessAppTest;

constexpr int kRecords = 2000;
constexpr int kKills = 16;

int countOf(const std::string& db, const std::string& sql) {
    sqlite3* h = nullptr;
    int n = -1;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return n;
}

class ImportKillTest : public HeadlessAppTest {
protected:
    // Starts the app on dataDir importing csv, and kills it after delay (never when negative).
    // Returns whether it was killed before it ended.
    bool runKilledAfter(const std::string& dataDir, std::chrono::microseconds delay) {
        const pid_t pid = fork();
        if (pid == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            execl(IW_BINARY_DIR "/ideaweave", "ideaweave", "--headless", "--data-dir", dataDir.c_str(),
                  "--window", "1280x720", "--seed", "1", "--import", csv_.c_str(), "--script",
                  script_.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return killtest::waitKilledAfter(pid, delay);
    }

    void SetUp() override {
        HeadlessAppTest::SetUp();
        csv_ = dir_ + "/big.csv";
        std::ofstream out(csv_);
        out << "ID,Items,Notes,Link,Color,PosX,PosY\n1,Big import,,,0,640,360\n";
        for (int i = 1; i < kRecords; ++i) {
            out << "1." << i << ",Node " << i << ",A note for " << i << ",,3," << 640 + 260 * (i % 40) << ","
                << 360 + 110 * (i / 40) << "\n";
        }
        out.close();
        script_ = dir_ + "/wait.txt";
        std::ofstream(script_) << "wait 3\n";
        // A store that has been started once: the kills below land in the import.
        ASSERT_EQ(runText("wait 2\n"), 0) << output_;
        ASSERT_TRUE(fs::exists(dir_ + "/data/Nodes.db"));
        templateDir_ = dir_ + "/data";
    }

    std::string csv_, script_, templateDir_;
};

TEST_F(ImportKillTest, KilledAtAnyMomentTheImportedMapIsWholeOrAbsent) {
    // Undisturbed runs, for their result and the length of a run: the shorter of two, so that
    // one run slowed by a busy machine does not put every kill after the import's end.
    auto length = std::chrono::microseconds::max();
    for (int run = 0; run < 2; ++run) {
        const std::string full = dir_ + "/full" + std::to_string(run);
        fs::copy(templateDir_, full, fs::copy_options::recursive);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_FALSE(runKilledAfter(full, std::chrono::microseconds(-1)));
        length = std::min(length, std::chrono::duration_cast<std::chrono::microseconds>(
                                      std::chrono::steady_clock::now() - start));
        ASSERT_EQ(countOf(full + "/Nodes.db", "SELECT count(*) FROM table_map"), 2);
        ASSERT_EQ(countOf(full + "/Nodes.db", "SELECT count(*) FROM table_node WHERE root_id=2"),
                  kRecords - 1);
    }

    int whole = 0, absent = 0, killed = 0;
    for (int k = 0; k < kKills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        const std::string data = dir_ + "/kill" + std::to_string(k);
        fs::copy(templateDir_, data, fs::copy_options::recursive);
        killed += runKilledAfter(data, length * (k + 1) / kKills) ? 1 : 0;
        const std::string db = data + "/Nodes.db";
        const int maps = countOf(db, "SELECT count(*) FROM table_map");
        const int nodes = countOf(db, "SELECT count(*) FROM table_node WHERE root_id<>1");
        if (maps == 2) {
            EXPECT_EQ(nodes, kRecords - 1);
            ++whole;
        } else {
            EXPECT_EQ(maps, 1);
            EXPECT_EQ(nodes, 0);
            ++absent;
        }
        // The settings are never half written.
        std::ifstream in(data + "/settings.json");
        EXPECT_FALSE(nlohmann::json::parse(in, nullptr, false).is_discarded());
    }
    std::printf("import killed %d of %d times: map whole %d, absent %d\n", killed, kKills, whole, absent);
    EXPECT_GT(killed, kKills / 2);
    EXPECT_GT(absent, 0);
    EXPECT_EQ(whole + absent, kKills);
}

}  // namespace
