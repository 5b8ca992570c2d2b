// A long mixed editing run (adds, renames, drops, cut and paste, deletes, theme and line-style
// changes, imports) killed with SIGKILL at many moments. After each kill the store is sound (its
// integrity check passes, no id twice in a map, no node without its parent), the settings
// parse, a restart opens every map with every node in its place, and the store holds every
// edit completed before the kill: it is the state after the last completed edit, or after the
// one under way (whose writes reach the store whole or not at all).
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/MessageBox.h"
#include "platform/Gateway.h"
#include "tests/editor/EditingRunFixture.h"
#include "tests/support/KillAfter.h"
#include "tests/support/StoreQueries.h"

namespace {

namespace fs = std::filesystem;
using storetest::query;

constexpr int kSteps = 40;
constexpr int kImportEvery = 13;  // steps
constexpr unsigned kSeed = 20261226u;

class EditingKillTest : public EditingRunTest {
protected:
    // Every map's rows as one text: map ids and titles, then each node's map, id, parent and
    // title, in order.
    static std::string storeState(const std::string& file) {
        std::string out;
        for (const auto& r : query(file, "select map_id, map_name from table_map order by map_id"))
            out += "M" + r[0] + ":" + r[1] + ";";
        for (const auto& r : query(file,
                                   "select root_id, node_id, parent_id, node_name from table_node "
                                   "order by root_id, node_id, parent_id, node_name"))
            out += r[0] + "/" + r[1] + "<" + r[2] + ":" + r[3] + ";";
        return out;
    }

    // The run itself, in this process, on dataDir: after each completed step its number and the
    // store's state go to the log, one line each (written at once, unbuffered).
    void editingRun(const std::string& dataDir, const std::string& logPath) {
        tearDownAll();
        eng::FileUtils::getInstance()->setWritablePath(dataDir + "/");
        eng::Director::getInstance()->setView(eng::View::create("kill", eng::Size(1280, 720)));
        eng::Random::seed(1);
        eng::MessageBox::setHandler([](const std::string&, const std::string&) {});
        app()->checkToCreateDB();
        const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
        const auto note = [&](int step) {
            const std::string line = std::to_string(step) + " " + storeState(dataDir + "/Nodes.db") + "\n";
            (void)!::write(log, line.data(), line.size());
        };
        note(-1);
        HelloWorld* editor = openMap(1);
        std::mt19937 random(kSeed);
        int made = 0, imports = 0;
        for (int step = 0; step < kSteps; ++step) {
            if (step % kImportEvery == kImportEvery - 1) {
                // 12 children of the root with ten children each.
                std::string text = numbered("ID,Items,Notes,Link,Color,PosX,PosY\n1,Imported ", ++imports);
                text += ",,,0,640,360\n";
                for (int i = 1; i <= 120; ++i) {
                    text += numbered("1.", i % 12 + 1);
                    if (i > 12) text += numbered(".", i);
                    text += numbered(",I", i);
                    text += numbered(",,,2,", 500 + 30 * (i % 12));
                    text += numbered(",", 300 + 20 * (i / 12));
                    text += '\n';
                }
                Gateway().parseCSVStringAndPlotMap(text);
                advance(1.5f);
            } else {
                randomEdit(editor, random, made, true);
            }
            editor = app()->screens.editor;
            if (!editor) break;
            note(step);
        }
        ::close(log);
    }

    // The last complete line of the log: its step and state (step -2 when there is none).
    static std::pair<int, std::string> lastLogged(const std::string& logPath) {
        std::ifstream in(logPath);
        std::pair<int, std::string> last{-2, ""};
        std::string line;
        while (std::getline(in, line)) {
            if (in.eof()) break;  // the line was cut by the kill
            const size_t space = line.find(' ');
            if (space == std::string::npos) continue;
            last = {std::stoi(line.substr(0, space)), line.substr(space + 1)};
        }
        return last;
    }
};

TEST_F(EditingKillTest, KilledAtAnyMomentTheStoreHoldsEveryCompletedEdit) {
    const char* killsText = std::getenv("IW_KILLS");
    const int kills = killsText ? std::atoi(killsText) : 50;
    // In memory where there is a tmpfs: the runs sync often, and a disk's syncs would make them
    // long and their lengths uneven.
    std::string base = dir_ + "/runs";
    if (fs::is_directory("/dev/shm")) {
        char pattern[] = "/dev/shm/iw-editing-kill-XXXXXX";
        if (mkdtemp(pattern)) base = pattern;
    }
    const std::string templ = base + "/template";
    fs::create_directories(templ);
    // A store that has been started once, as the app leaves it.
    fs::copy(dir_ + "/Nodes.db", templ + "/Nodes.db");
    if (fs::exists(dir_ + "/settings.json")) fs::copy(dir_ + "/settings.json", templ + "/settings.json");
    struct Cleanup {
        std::string path;
        ~Cleanup() { fs::remove_all(path); }
    } cleanup{base};

    // The undisturbed run: its length and each step's state.
    const auto runChild = [&](const std::string& data, const std::string& log,
                              std::chrono::microseconds delay) {
        fs::remove_all(data);
        fs::copy(templ, data, fs::copy_options::recursive);
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            std::freopen("/dev/null", "w", stdout);
            editingRun(data, log);
            std::fflush(nullptr);
            _exit(0);
        }
        return killtest::waitKilledAfter(pid, delay);
    };
    const auto start = std::chrono::steady_clock::now();
    ASSERT_FALSE(runChild(base + "/full", base + "/full.log", std::chrono::microseconds(-1)));
    const auto length =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    std::vector<std::string> states;  // states[k + 1]: after step k
    {
        std::ifstream in(base + "/full.log");
        std::string line;
        while (std::getline(in, line)) states.push_back(line.substr(line.find(' ') + 1));
    }
    ASSERT_EQ(states.size(), static_cast<size_t>(kSteps) + 1);
    ASSERT_NE(states.front(), states.back());
    ASSERT_NE(states.back().find(";M4:Imported 3;"), std::string::npos) << states.back();

    int killed = 0, edits = 0, inFlightDone = 0;
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        const std::string data = base + "/kill";
        const std::string log = base + "/kill.log";
        // Spread over the first nine tenths of the undisturbed run's length.
        killed += runChild(data, log, length * 9 * (2 * k + 1) / (20 * kills)) ? 1 : 0;
        const std::string file = data + "/Nodes.db";
        ASSERT_EQ(query(file, "pragma integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
        EXPECT_TRUE(
            query(file,
                  "select root_id, node_id from table_node group by root_id, node_id having count(*) > 1")
                .empty());
        EXPECT_TRUE(
            query(file,
                  "select n.node_id from table_node n where n.parent_id <> 0 and not exists (select 1 "
                  "from table_node p where p.root_id = n.root_id and p.node_id = n.parent_id)")
                .empty());
        EXPECT_TRUE(
            query(file, "select root_id from table_node where root_id not in (select map_id from table_map)")
                .empty());
        std::ifstream settings(data + "/settings.json");
        EXPECT_FALSE(nlohmann::json::parse(settings, nullptr, false).is_discarded());

        // The state after the last completed step, or after the one under way.
        const auto [step, logged] = lastLogged(log);
        const std::string now = storeState(file);
        if (step >= -1) {
            const size_t at = static_cast<size_t>(step + 1);
            EXPECT_EQ(logged, states[at]);
            const bool inFlight = at + 1 < states.size() && now == states[at + 1];
            EXPECT_TRUE(now == states[at] || inFlight) << "after step " << step;
            inFlightDone += inFlight && now != states[at] ? 1 : 0;
            edits += step + 1;
        }

        // A restart opens every map, each node under its stored parent.
        tearDownAll();
        eng::FileUtils::getInstance()->setWritablePath(data + "/");
        eng::Director::getInstance()->setView(eng::View::create("restart", eng::Size(1280, 720)));
        std::vector<std::string> told;
        eng::MessageBox::setHandler(
            [&](const std::string& text, const std::string&) { told.push_back(text); });
        app()->checkToCreateDB();
        for (const auto& row : query(file, "select map_id from table_map")) {
            const int map = std::stoi(row[0]);
            HelloWorld* editor = openMap(map, 0.5f);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->allNodes.size(), static_cast<size_t>(db()->getNoOfNodesInMap(map)) + 1) << map;
        }
        EXPECT_TRUE(told.empty()) << (told.empty() ? "" : told.front());
        eng::MessageBox::setHandler(nullptr);
        if (HasFailure()) return;
    }
    std::printf(
        "editing run killed %d of %d times (run %lld ms); %d completed edits checked, %d kills after an "
        "edit's writes and before its end\n",
        killed, kills, static_cast<long long>(length.count() / 1000), edits, inFlightDone);
    // Runs vary in length; most kills must land inside one all the same.
    EXPECT_GT(killed, kills / 4);
}

}  // namespace
