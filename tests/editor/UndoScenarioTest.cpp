// Undo and redo through the headless host (undo_session.txt): a small map built by keyboard, a
// branch deleted and a node dropped onto another are undone back to the sample map's exact rows
// and redone to the edited rows; the screen shows what is stored after each step.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/editor/MapScenarioFixture.h"

namespace {

using namespace map_scenario;

class UndoScenarioTest : public MapScenarioTest {
protected:
    // Every row of both tables as text (the map's dates aside), in storage order.
    std::vector<std::string> allRows() {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        if (sqlite3_open((dir_ + "/data/Nodes.db").c_str(), &db) != SQLITE_OK) return out;
        for (const char* sql :
             {"SELECT rowid, * FROM table_node ORDER BY rowid",
              "SELECT map_id, map_name, map_note, map_link, map_home_name, node_icon, map_linked_str, "
              "hex(node_image) FROM table_map ORDER BY rowid"}) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
            while (st && sqlite3_step(st) == SQLITE_ROW) {
                std::string row;
                for (int i = 0; i < sqlite3_column_count(st); ++i) {
                    const unsigned char* t = sqlite3_column_text(st, i);
                    row += (t ? reinterpret_cast<const char*>(t) : "<null>") + std::string("|");
                }
                out.push_back(row);
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return out;
    }

    // The script's lines up to and including the dump, then quit, run on the fresh store.
    std::vector<std::string> runUpTo(const std::string& dumpName) {
        std::error_code ec;
        std::filesystem::remove_all(dir_ + "/data", ec);
        std::filesystem::copy(dir_ + "/fresh", dir_ + "/data", std::filesystem::copy_options::recursive);
        std::ifstream in(IW_SOURCE_DIR "/tests/editor/undo_session.txt");
        std::string line, script;
        while (std::getline(in, line)) {
            script += line + "\n";
            if (line == "dump " + dumpName) break;
        }
        EXPECT_EQ(runText(script + "quit\n"), 0) << output_;
        const json shown = dump(dumpName);
        EXPECT_FALSE(shown.is_discarded()) << dumpName;
        EXPECT_EQ(titles(shown, false), storedTitles(stored())) << dumpName;
        return allRows();
    }
};

TEST_F(UndoScenarioTest, EditsByKeyboardAndDropUndoToTheSampleRowsAndRedoToTheEditedOnes) {
    std::ofstream(dir_ + "/first.txt") << "wait 2\nquit\n";
    ASSERT_EQ(run(dir_ + "/first.txt"), 0) << output_;
    std::filesystem::copy(dir_ + "/data", dir_ + "/fresh", std::filesystem::copy_options::recursive);
    const std::vector<std::string> sample = allRows();
    const auto sampleNodes = stored();

    const std::vector<std::string> edited = runUpTo("edited.json");
    const auto rows = stored();
    ASSERT_TRUE(rows.count("Alpha") && rows.count("Gamma") && rows.count("Delta") && rows.count("Tap Once"));
    EXPECT_EQ(rows.at("Gamma").parent, rows.at("Alpha").id);
    EXPECT_EQ(rows.at("Delta").parent, rows.at("Alpha").id);
    EXPECT_FALSE(rows.count("Long press") || rows.count("Copy"));
    // The drop made the branch anew under "Alpha", with new ids.
    EXPECT_EQ(rows.at("Tap Once").parent, rows.at("Alpha").id);
    EXPECT_NE(rows.at("Tap Once").id, sampleNodes.at("Tap Once").id);
    EXPECT_EQ(rows.at("Add Notes").parent, rows.at("Tap Once").id);

    EXPECT_EQ(runUpTo("undone.json"), sample);
    EXPECT_EQ(runUpTo("redone.json"), edited);

    runUpTo("typing.json");
    const auto afterTyping = stored();
    EXPECT_FALSE(afterTyping.count("Epsilon"));
    ASSERT_TRUE(afterTyping.count("Tap Once"));
    EXPECT_EQ(afterTyping.at("Tap Once").id, sampleNodes.at("Tap Once").id);
    EXPECT_EQ(afterTyping.at("Tap Once").parent, sampleNodes.at("Tap Once").parent);
    EXPECT_TRUE(afterTyping.count("Alpha") && afterTyping.count("Delta"));
}

}  // namespace
