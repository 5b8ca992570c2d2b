// The editor driven through the real app in its headless host.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tests/support/HeadlessAppTest.h"

using nlohmann::json;

namespace {

// Each test here lets the app run a script to its end and then reads the dumps and pictures that
// run left in dir_. A test can run the app more than once on the same directory, so what one run
// stores, or SQL changes in between, is what the next run opens.
class EditorScenarioTest : public headless::HeadlessAppTest {
protected:
    // Works on the store's file through its own connection, so call it between runs, after a first
    // run has created the tables. SQLite's open creates a missing file, so a wrong path may show
    // only when the statement fails.
    void execSql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ + "/data/Nodes.db").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
};

TEST_F(EditorScenarioTest, SampleMapOpensWithEveryNodeAndBackGoesHome) {
    // First start creates the database; then the map's date is made old so that leaving shows a
    // fresh one.
    std::ofstream(dir_ + "/first.txt") << "wait 2\nquit\n";
    ASSERT_EQ(run(dir_ + "/first.txt"), 0) << output_;
    // With no where clause every map gets this date. The home screen shows it day first, as
    // 03-02-2001.
    execSql("update table_map set map_date='2001-02-03 04:05:06'");

    ASSERT_EQ(run(IW_SOURCE_DIR "/tests/editor/editor_scenario.txt"), 0) << output_;
    const json before = dump("home_before.json");
    const auto beforeTexts = shownTexts(before);
    ASSERT_NE(std::find(beforeTexts.begin(), beforeTexts.end(), "03-02-2001 04:05:06"), beforeTexts.end());

    const json map = dump("map.json");
    ASSERT_FALSE(map.is_discarded()) << output_;
    // A multiset keeps repeated titles, so the count of 1 checked below also catches a node
    // plotted twice.
    std::multiset<std::string> titles;
    std::set<double> heights;  // one value once every node has grown to full size
    int nodes = 0, shown = 0, drawNodes = 0;
    walk(map, [&](const json& n) {
        const std::string type = n.value("type", "");
        drawNodes += type == "DrawNode";
        if (type != "SprtNode") return;
        ++nodes;
        shown += n.value("shown", false);
        titles.insert(n.value("title", ""));
        // A node on screen shows its title (the note panel's label sits above it, at z 2).
        bool titled = false;
        for (const json& c : n["children"]) {
            // The defaults "" and -1 keep a child without a type or z from passing as the title
            // label.
            titled |= c.value("type", "") == "Label" && c.value("z", -1) == 0 &&
                      c.value("text", "") == n.value("title", "");
        }
        if (n.value("shown", false)) {
            EXPECT_TRUE(titled) << n.value("title", "");
        }
        heights.insert(n["h"].get<double>());
    });
    EXPECT_EQ(nodes, 26);
    EXPECT_EQ(titles.size(), 26u);
    for (const char* t : {"Ideaweave", "Be Creative", "Share", "How to use?", "Tap Once", "Add Emoticons"}) {
        EXPECT_EQ(titles.count(t), 1u) << t;
    }
    // The window shows most of the map; the rest is culled.
    EXPECT_GE(shown, 18);
    // At least one node must be hidden, so this fails if culling stops working.
    EXPECT_LT(shown, 26);
    EXPECT_EQ(drawNodes, 1);
    EXPECT_EQ(heights.size(), 1u);

    // Theme 5: the grey canvas, and the curved connector of "Share" below the root in its colour.
    cairo_surface_t* shot = cairo_image_surface_create_from_png((dir_ + "/map.png").c_str());
    // Cairo reports an unreadable file through the surface's status, not a null pointer, so check
    // it before touching the pixels.
    ASSERT_EQ(cairo_surface_status(shot), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(shot);
    const unsigned char* px = cairo_image_surface_get_data(shot);
    const int stride = cairo_image_surface_get_stride(shot);
    // Takes y upwards as the editor does, while image rows run from the top: yUp 10 in the
    // 720-high picture is row 709. The stride is in bytes and a pixel takes 4, so x 1270 starts
    // 5080 bytes into its row. The top byte is left out of the result.
    auto pixel = [&](int x, int yUp) {
        const uint32_t v = *reinterpret_cast<const uint32_t*>(px + (719 - yUp) * stride + 4 * x);
        return std::array<int, 3>{static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
                                  static_cast<int>(v & 0xff)};
    };
    EXPECT_EQ(pixel(1270, 10), (std::array<int, 3>{230, 230, 230}));
    EXPECT_EQ(pixel(640, 200), (std::array<int, 3>{230, 230, 230}));
    cairo_surface_destroy(shot);

    const json after = dump("home_after.json");
    bool splash = false;
    walk(after, [&](const json& n) { splash = splash || n.value("type", "") == "Splash"; });
    EXPECT_TRUE(splash);
    const auto afterTexts = shownTexts(after);
    EXPECT_EQ(std::find(afterTexts.begin(), afterTexts.end(), "03-02-2001 04:05:06"), afterTexts.end());
    // The same count as the nodes found in the map's dump.
    EXPECT_NE(std::find(afterTexts.begin(), afterTexts.end(), "26 Nodes"), afterTexts.end());
}

TEST_F(EditorScenarioTest, PanningMovesTheRootExactlyAsFarAsTheFinger) {
    std::ofstream(dir_ + "/first.txt") << "wait 2\nquit\n";
    ASSERT_EQ(run(dir_ + "/first.txt"), 0) << output_;
    execSql("delete from table_node");  // the root alone: the whole window is empty canvas

    struct Drag {
        float dx, dy, seconds;
    };
    // Sideways, down, diagonal and very short, at different speeds. The root's x should go 640,
    // 1020, 1020, 870, 877.
    const Drag drags[] = {{380, 0, 1.0f}, {0, -120, 0.3f}, {-150, 200, 0.6f}, {7, 3, 0.5f}};
    std::string script = "wait 2\ntap 1058 598\nwait 0.3\ntap 29 550\nwait 1\ndump pan0.json\n";
    int i = 0;
    for (const Drag& d : drags) {
        const float x = 300, y = 300;
        // The counter goes up before its name is written, so pan1.json follows the first drag and
        // pan0.json stays the starting point. A glide after release would carry the root past the
        // finger's distance and fail the check.
        script += "drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + d.dx) +
                  " " + std::to_string(y + d.dy) + " " + std::to_string(d.seconds) + "\nwait 0.2\ndump pan" +
                  std::to_string(++i) + ".json\n";
    }
    ASSERT_EQ(runText(script + "quit\n"), 0) << output_;

    // Keeps the first node met in the dump. If there is none the result stays NAN, which fails
    // every EXPECT_NEAR instead of passing as a position.
    auto rootAt = [&](int n) {
        std::array<double, 2> at{NAN, NAN};
        walk(dump("pan" + std::to_string(n) + ".json"), [&](const json& node) {
            if (std::isnan(at[0]) && node.value("type", "") == "SprtNode") at = {node["ax"], node["ay"]};
        });
        return at;
    };
    std::array<double, 2> before = rootAt(0);
    ASSERT_NEAR(before[0], 640, 0.01);
    for (int n = 1; n <= static_cast<int>(std::size(drags)); ++n) {
        SCOPED_TRACE(n);
        const std::array<double, 2> after = rootAt(n);
        EXPECT_NEAR(after[0] - before[0], drags[n - 1].dx, 0.01);
        EXPECT_NEAR(after[1] - before[1], drags[n - 1].dy, 0.01);
        // The drags add up within one run, so each is measured from where the previous one ended.
        before = after;
    }
}

}  // namespace
