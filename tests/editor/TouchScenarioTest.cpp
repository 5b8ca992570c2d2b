// Touch editing driven through the real app in its headless host: the map is written into the
// store before the run, the script touches it as a user would, and both the scene dumps and
// Nodes.db are read back after each step.
#include <string>
#include <vector>

#include "tests/editor/MapScenarioFixture.h"

namespace {

using namespace map_scenario;

class TouchScenarioTest : public MapScenarioTest {};

TEST_F(TouchScenarioTest, TapWhereANodesCentreLiesOnALaterNodeOpensItsPopupAndMovesNothing) {
    // "under" is drawn beneath "over" and its centre lies inside the pill of "over".
    prepare(
        "(1,1,0,1,240,560,0,'parent','','',3,0),(2,1,1,2,940,160,0,'under','','',4,0),"
        "(3,1,0,1,985,160,0,'over','','',5,0)");
    ASSERT_EQ(
        runText(std::string(kOpenMap) + "tap 960 160\nwait 0.6\ndump tap.json\ntap 100 100\nwait 0.1\n" +
                longPress("640 360") + "dump press.json\nquit\n"),
        0)
        << output_;
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.at("under").id, 2);
    EXPECT_EQ(rows.at("under").parent, 1);

    const json tap = dump("tap.json");
    ASSERT_FALSE(tap.is_discarded()) << output_;
    const auto shown = nodes(tap);
    const ShownNode* under = node(shown, "under");
    ASSERT_NE(under, nullptr);
    EXPECT_NEAR(under->x, 640, 0.01);  // centred
    EXPECT_NEAR(under->y, 360, 0.01);
    EXPECT_NE(shownOfType(tap, "Popup_NodeTap"), nullptr);
    EXPECT_EQ(titles(tap, false), storedTitles(rows));

    // A long press on it, released where it began: the long-press popup, still no move.
    const json press = dump("press.json");
    EXPECT_NE(shownOfType(press, "Popup_LongPress"), nullptr);
    EXPECT_EQ(shownOfType(press, "Popup_NodeTap"), nullptr);
    EXPECT_NEAR(node(nodes(press), "under")->x, 640, 0.01);
}

TEST_F(TouchScenarioTest, CutThenDropAnotherBranchThenPasteMovesEachBranchOnce) {
    // A with A1 right of the root, B with B1 left, C below, D above.
    prepare(
        "(1,1,0,1,940,360,0,'A','','',3,0),(2,1,1,2,940,510,0,'A1','','',4,0),"
        "(3,1,0,1,340,360,0,'B','','',5,0),(4,1,3,2,340,210,0,'B1','','',6,0),"
        "(5,1,0,1,640,110,0,'C','','',7,0),(6,1,0,1,640,610,0,'D','','',8,0)");
    // Where the popup's options sit for a node: from a long press on A, dumped.
    ASSERT_EQ(runText(std::string(kOpenMap) + longPress("940 360") + "dump probe.json\nquit\n"), 0)
        << output_;
    const json probe = dump("probe.json");
    const auto cut = button(probe, "btn_node_cut_copy", 0);
    const auto paste = button(probe, "btn_node_cut_copy", 2);
    ASSERT_FALSE(std::isnan(cut.first)) << output_;
    const std::pair<double, double> pasteOnD{paste.first - 940 + 640, paste.second - 360 + 610};

    std::string script = kOpenMap;
    script += longPress("940 360") + "tap " + at(cut) + "\nwait 0.3\ndump cut.json\n";
    script += "drag 340 360 640 110 0.5\nwait 1\ndump drop.json\n";
    script += longPress("640 610") + "tap " + at(pasteOnD) + "\nwait 1\ndump paste.json\n";
    script += kReopenMap + std::string("dump reopened.json\nquit\n");
    ASSERT_EQ(runText(script), 0) << output_;

    // Cut: hidden, still stored.
    const json afterCut = dump("cut.json");
    ASSERT_FALSE(afterCut.is_discarded()) << output_;
    EXPECT_EQ(titles(afterCut, true), (std::vector<std::string>{"B", "B1", "C", "D", "Ideaweave"}));
    EXPECT_EQ(titles(afterCut, false).size(), 7u);

    const auto rows = stored();
    ASSERT_EQ(rows.size(), 6u);
    // B went under C, A under D, each with fresh ids; the old rows are gone.
    EXPECT_EQ(rows.at("B").parent, rows.at("C").id);
    EXPECT_EQ(rows.at("B1").parent, rows.at("B").id);
    EXPECT_EQ(rows.at("A").parent, rows.at("D").id);
    EXPECT_EQ(rows.at("A1").parent, rows.at("A").id);
    for (const char* moved : {"A", "A1", "B", "B1"}) EXPECT_GT(rows.at(moved).id, 6) << moved;
    for (const char* dumpName : {"paste.json", "reopened.json"}) {
        SCOPED_TRACE(dumpName);
        const json d = dump(dumpName);
        EXPECT_EQ(titles(d, false), storedTitles(rows));
    }
}

TEST_F(TouchScenarioTest, CutBranchStaysHiddenThroughCollapseAndExpandUntilPasted) {
    prepare(
        "(1,1,0,1,940,360,0,'A','','',3,0),(2,1,1,2,940,510,0,'A1','','',4,0),"
        "(3,1,2,3,1100,560,0,'A11','','',5,0),(4,1,0,1,340,360,0,'B','','',6,0)");
    ASSERT_EQ(runText(std::string(kOpenMap) + longPress("940 510") + "dump probe.json\nquit\n"), 0)
        << output_;
    const json probe = dump("probe.json");
    const auto cut = button(probe, "btn_node_cut_copy", 0);
    const auto paste = button(probe, "btn_node_cut_copy", 2);
    ASSERT_FALSE(std::isnan(cut.first)) << output_;

    // Cut A1, tap A (it slides to the centre and shows its buttons), collapse and expand it.
    std::string prefix =
        kOpenMap + longPress("940 510") + "tap " + at(cut) + "\nwait 0.3\ntap 940 360\nwait 0.6\n";
    ASSERT_EQ(runText(prefix + "dump tapped.json\nquit\n"), 0) << output_;
    auto collapse = button(dump("tapped.json"), "btn_node_collapse");
    ASSERT_FALSE(std::isnan(collapse.first)) << output_;
    collapse.first += 5;  // clear of the popup's delete button beside it
    // Paste onto A, now at the centre.
    const std::pair<double, double> pasteOnA{paste.first - 940 + 640, paste.second - 510 + 360};

    std::string script = prefix;
    script += "tap " + at(collapse) + "\nwait 0.3\ndump collapsed.json\n";
    script += "tap " + at(collapse) + "\nwait 0.3\ndump expanded.json\n";
    script += "tap 100 100\nwait 0.1\n" + longPress("640 360") + "tap " + at(pasteOnA) + "\nwait 1\n";
    script += "dump pasted.json\nquit\n";
    ASSERT_EQ(runText(script), 0) << output_;

    const json expanded = dump("expanded.json");
    ASSERT_FALSE(expanded.is_discarded()) << output_;
    EXPECT_EQ(titles(dump("collapsed.json"), true), (std::vector<std::string>{"A", "B", "Ideaweave"}));
    EXPECT_EQ(titles(expanded, true), (std::vector<std::string>{"A", "B", "Ideaweave"}));

    const auto rows = stored();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_GT(rows.at("A1").id, 4);
    EXPECT_EQ(rows.at("A1").parent, 1);
    EXPECT_EQ(rows.at("A11").parent, rows.at("A1").id);
    EXPECT_EQ(titles(dump("pasted.json"), false), storedTitles(rows));
}

}  // namespace
