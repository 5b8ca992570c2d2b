// Touch editing driven through the real app in its headless host: the map is written into the
// store before the run, the script touches it as a user would, and both the scene dumps and
// Nodes.db are read back after each step.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/HeadlessAppTest.h"

using nlohmann::json;

namespace {

// The sample map opens from the first row of the home screen after the cloud introduction.
constexpr const char* kOpenMap = "wait 2\ntap 1058 598\nwait 0.3\ntap 29 550\nwait 1\n";
constexpr const char* kReopenMap = "key back\nwait 0.5\ntap 1058 598\nwait 0.3\ntap 29 550\nwait 1\n";

struct StoredNode {
    int id = 0, parent = 0;
    std::string title;
};

struct ShownNode {
    std::string title;
    double x = 0, y = 0;
    bool visible = false;  // on screen: not hidden, not culled
    bool alive = false;    // a deleted node keeps an empty sprite on the canvas
};

class TouchScenarioTest : public headless::HeadlessAppTest {
protected:
    // A first run creates the store with the sample map (id 1); its nodes are then replaced.
    void prepare(const std::string& nodeValues) {
        std::ofstream(dir_ + "/first.txt") << "wait 2\nquit\n";
        ASSERT_EQ(run(dir_ + "/first.txt"), 0) << output_;
        execSql("delete from table_node");
        execSql(
            "insert into table_node (node_id, root_id, parent_id, level_id, pos_x, pos_y, is_root, "
            "node_name, node_note, node_link, node_color, node_icon) values " +
            nodeValues);
    }

    void execSql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ + "/data/Nodes.db").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }

    // The stored nodes of the sample map by title (titles are unique in these maps).
    std::map<std::string, StoredNode> stored() {
        std::map<std::string, StoredNode> out;
        sqlite3* db = nullptr;
        if (sqlite3_open((dir_ + "/data/Nodes.db").c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "select node_id, parent_id, node_name from table_node where root_id=1", -1,
                               &st, nullptr);
            while (st && sqlite3_step(st) == SQLITE_ROW) {
                StoredNode n{sqlite3_column_int(st, 0), sqlite3_column_int(st, 1),
                             reinterpret_cast<const char*>(sqlite3_column_text(st, 2))};
                out[n.title] = n;
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return out;
    }

    // Every node sprite of a dump with its title and centre.
    static std::vector<ShownNode> nodes(const json& dumped) {
        std::vector<ShownNode> out;
        walk(dumped, [&](const json& n) {
            if (n.value("type", "") != "SprtNode") return;
            ShownNode s{"", n.value("ax", 0.0), n.value("ay", 0.0), n.value("shown", false), false};
            for (const json& c : n["children"]) {
                if (c.value("type", "") == "Label" && c.value("z", -1) == 0) {
                    s.title = c.value("text", "");
                    s.alive = true;
                }
            }
            out.push_back(s);
        });
        return out;
    }
    static const ShownNode* node(const std::vector<ShownNode>& list, const std::string& title) {
        for (const ShownNode& n : list) {
            if (n.alive && n.title == title) return &n;
        }
        return nullptr;
    }
    // Titles of the map's nodes on the canvas (visible or not), or of those on screen.
    static std::vector<std::string> titles(const json& dumped, bool visibleOnly) {
        std::vector<std::string> out;
        for (const ShownNode& n : nodes(dumped)) {
            if (n.alive && (n.visible || !visibleOnly)) out.push_back(n.title);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> storedTitles(const std::map<std::string, StoredNode>& rows) {
        std::vector<std::string> out;
        for (const auto& [title, row] : rows) out.push_back(title);
        out.push_back("Ideaweave");  // the root is the map row
        std::sort(out.begin(), out.end());
        return out;
    }
    // The shown popup of a type, or null.
    static const json* shownOfType(const json& dumped, const std::string& type) {
        const json* found = nullptr;
        walk(dumped, [&](const json& n) {
            if (!found && n.value("type", "") == type && n.value("shown", false)) found = &n;
        });
        return found;
    }
    // The centre of a shown image button with the image (and tag, when given).
    static std::pair<double, double> button(const json& dumped, const std::string& image, int tag = -2) {
        std::pair<double, double> at{NAN, NAN};
        walk(dumped, [&](const json& n) {
            if (!std::isnan(at.first) || n.value("type", "") != "MenuItemImage" || !n.value("shown", false))
                return;
            if (n.value("image", "") != image || (tag != -2 && n.value("tag", -1) != tag)) return;
            at = {n["ax"], n["ay"]};
        });
        return at;
    }
    static std::string at(std::pair<double, double> p) {
        return std::to_string(p.first) + " " + std::to_string(p.second);
    }
    static std::string longPress(const std::string& xy) {
        return "down " + xy + "\nwait 0.4\nup " + xy + "\nwait 0.1\n";
    }
};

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
