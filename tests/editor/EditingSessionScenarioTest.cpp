// A whole editing session on the sample map through the headless host (editing_session.txt):
// add a child and a sibling, rename, a note, a link and an icon, cut a branch and paste it
// elsewhere, drag a node onto another, delete a branch, go home and open the map again. The
// script is run up to each of its dumps on a copy of the freshly created store, and after each
// step the screen and Nodes.db hold the same nodes.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/editor/MapScenarioFixture.h"

namespace {

using namespace map_scenario;
using Rows = std::map<std::string, StoredNode>;

class EditingSessionScenarioTest : public MapScenarioTest {
protected:
    // The script's lines up to and including "dump stepN.json", then quit.
    static std::string scriptUpToStep(int step) {
        std::ifstream in(IW_SOURCE_DIR "/tests/editor/editing_session.txt");
        const std::string marker = "dump step" + std::to_string(step) + ".json";
        std::string line, out;
        while (std::getline(in, line)) {
            out += line + "\n";
            if (line == marker) return out + "quit\n";
        }
        return {};
    }
};

TEST_F(EditingSessionScenarioTest, ScreenAndStoreAgreeAfterEveryStep) {
    std::ofstream(dir_ + "/first.txt") << "wait 2\nquit\n";
    ASSERT_EQ(run(dir_ + "/first.txt"), 0) << output_;
    const std::filesystem::path data = dir_ + "/data", fresh = dir_ + "/fresh";
    std::filesystem::copy(data, fresh, std::filesystem::copy_options::recursive);
    const Rows sample = stored();
    ASSERT_EQ(sample.size(), 25u);

    // What each step must have done to the rows it left.
    const std::vector<std::function<void(const Rows&, const json&)>> checks = {
        [&](const Rows& rows, const json&) { EXPECT_EQ(rows.size(), sample.size()); },
        [&](const Rows& rows, const json&) {
            ASSERT_TRUE(rows.count("Idea one"));
            EXPECT_EQ(rows.at("Idea one").parent, rows.at("Share").id);
        },
        [&](const Rows& rows, const json&) {
            ASSERT_TRUE(rows.count("Idea two"));
            EXPECT_EQ(rows.at("Idea two").parent, 0);
        },
        [&](const Rows& rows, const json&) {
            EXPECT_FALSE(rows.count("Idea two"));
            EXPECT_TRUE(rows.count("Idea two it's renamed"));
        },
        [&](const Rows& rows, const json&) {
            EXPECT_EQ(rows.at("Idea two it's renamed").note, "A note, with a comma");
        },
        // Typed on a hardware keyboard: stored as typed.
        [&](const Rows& rows, const json&) {
            EXPECT_EQ(rows.at("Idea two it's renamed").link, "example.org");
        },
        [&](const Rows& rows, const json&) { EXPECT_EQ(rows.at("Idea two it's renamed").icon, 5); },
        [&](const Rows& rows, const json& shown) {
            // Cut: hidden, still stored as it was.
            for (const char* t : {"Save map to", "Dropbox", "Gallery"}) {
                EXPECT_EQ(rows.at(t).id, sample.at(t).id) << t;
                ASSERT_NE(node(nodes(shown), t), nullptr) << t;
                EXPECT_FALSE(node(nodes(shown), t)->visible) << t;
            }
        },
        [&](const Rows& rows, const json&) {
            EXPECT_EQ(rows.at("Save map to").parent, rows.at("Tap Once").id);
            EXPECT_EQ(rows.at("Dropbox").parent, rows.at("Save map to").id);
            EXPECT_EQ(rows.at("Gallery").parent, rows.at("Save map to").id);
            EXPECT_GT(rows.at("Save map to").id, sample.at("Add Emoticons").id);
            EXPECT_EQ(rows.at("Gallery").note, sample.at("Gallery").note);
            EXPECT_EQ(rows.at("Dropbox").icon, sample.at("Dropbox").icon);
        },
        [&](const Rows& rows, const json&) {
            EXPECT_EQ(rows.at("Idea one").parent, rows.at("Spread the Word").id);
        },
        [&](const Rows& rows, const json&) {
            for (const char* t : {"Spread the Word", "Facebook", "Twitter", "Idea one"})
                EXPECT_FALSE(rows.count(t)) << t;
            EXPECT_EQ(rows.size(), sample.size() + 2 - 4);
        },
        [&](const Rows& rows, const json& shown) {
            EXPECT_EQ(rows.size(), sample.size() + 2 - 4);
            EXPECT_EQ(titles(shown, false).size(), rows.size() + 1);
        },
    };

    for (int step = 0; step < static_cast<int>(checks.size()); ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const std::string script = scriptUpToStep(step);
        ASSERT_FALSE(script.empty());
        std::filesystem::remove_all(data);
        std::filesystem::copy(fresh, data, std::filesystem::copy_options::recursive);
        ASSERT_EQ(runText(script), 0) << output_;
        const json shown = dump("step" + std::to_string(step) + ".json");
        ASSERT_FALSE(shown.is_discarded()) << output_;
        const Rows rows = stored();
        EXPECT_EQ(titles(shown, false), storedTitles(rows));
        checks[step](rows, shown);
    }
}

}  // namespace
