// The menu bar driven through the real app in its headless host: a new map from the home
// screen, two children, a theme and a line style through the pickers, the map reopened, and a
// node found by search. Buttons are found in each run's dumps by their images; every run
// starts at the home screen with the data of the runs before.
#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/AppTestSupport.h"
#include "tests/support/HeadlessAppTest.h"
#include "theme/LineColors.h"
#include "theme/ThemeTable.h"

namespace {

using nlohmann::json;
namespace lc = line_colors;
namespace tt = theme_table;

struct Point {
    double x = -1, y = -1;
};

class HudScenarioTest : public headless::HeadlessAppTest {
protected:
    static constexpr const char* kWindow = "1280x720";
    static constexpr int kWidth = 1280, kHeight = 720;

    static std::string tap(Point p) {
        return "tap " + std::to_string(static_cast<int>(std::lround(p.x))) + " " +
               std::to_string(static_cast<int>(std::lround(p.y))) + "\n";
    }
    // Centre of the first shown image button with this image.
    static std::optional<Point> button(const json& root, const std::string& image) {
        std::optional<Point> found;
        walk(root, [&](const json& n) {
            if (!found && n.value("type", "") == "MenuItemImage" && n.value("image", "") == image &&
                n.value("shown", false)) {
                found = Point{n["x"].get<double>() + n["w"].get<double>() / 2,
                              n["y"].get<double>() + n["h"].get<double>() / 2};
            }
        });
        return found;
    }
    // The node (its dump) whose title label reads title.
    static std::optional<json> node(const json& root, const std::string& title) {
        std::optional<json> found;
        walk(root, [&](const json& n) {
            if (found || n.value("type", "") != "SprtNode") return;
            for (const json& c : n["children"]) {
                if (c.value("type", "") == "Label" && c.value("text", "") == title) found = n;
            }
        });
        return found;
    }
    static std::vector<std::string> images(const json& n) {
        std::vector<std::string> out;
        walk(n, [&](const json& c) {
            if (c.contains("image")) out.push_back(c["image"]);
        });
        return out;
    }
    static bool contains(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    // Texts of the result rows under the search box.
    static std::vector<std::string> rowTexts(const json& root) {
        std::vector<std::string> out;
        walk(root, [&](const json& n) {
            if (n.value("image", "") != "sprt_search_box_option" || !n.value("shown", false)) return;
            for (const json& c : n["children"]) {
                if (c.contains("text")) out.push_back(c["text"]);
            }
        });
        return out;
    }
    // A shot's pixel at window coordinates (y up).
    std::array<int, 3> pixel(const std::string& shot, double x, double yUp) const {
        cairo_surface_t* s = cairo_image_surface_create_from_png((dir_ + "/" + shot).c_str());
        std::array<int, 3> rgb{-1, -1, -1};
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(s);
            const unsigned char* px = cairo_image_surface_get_data(s);
            const int stride = cairo_image_surface_get_stride(s);
            const int row = kHeight - 1 - static_cast<int>(std::lround(yUp));
            const uint32_t v = *reinterpret_cast<const uint32_t*>(px + row * stride + 4 * std::lround(x));
            rgb = {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
                   static_cast<int>(v & 0xff)};
        }
        cairo_surface_destroy(s);
        return rgb;
    }
    json settingsFile() const { return json::parse(readFile(dir_ + "/data/settings.json"), nullptr, false); }
    std::string db() const { return dir_ + "/data/Nodes.db"; }
};

TEST_F(HudScenarioTest, NewMapChildrenThemeLineStyleReopenAndSearch) {
    // The home screen: its cloud introduction, the add-new button and the first row.
    ASSERT_EQ(runText("wait 2\ndump home.json\nquit\n", kWindow), 0) << output_;
    const json home = dump("home.json");
    const auto close = button(home, "cloudIntro_close_btn");
    const auto addNew = button(home, "hs_btn_addNew");
    ASSERT_TRUE(close && addNew) << output_;
    // Rows are dated to the second: the new map must be newer than the sample map.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));

    // A new map: the title is asked for at once.
    const std::string centre = tap(Point{kWidth / 2.0, kHeight / 2.0});  // the root opens there
    ASSERT_EQ(runText("wait 2\n" + tap(*close) + "wait 0.5\n" + tap(*addNew) +
                          "wait 1\ntype Trip\nkey return\nwait 1.5\ndump created.json\n" + centre +
                          "wait 0.4\ndump popup.json\nkey back\nwait 0.5\ndump listed.json\nquit\n",
                      kWindow),
              0)
        << output_;
    const json created = dump("created.json");
    ASSERT_TRUE(node(created, "Trip")) << output_;
    EXPECT_TRUE(hasText(dump("listed.json"), "Mind Maps - 2"));
    const auto maps = apptest::query(db(), "select map_id, map_name from table_map order by map_date desc");
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0][1], "Trip");  // listed first
    const std::string id = maps[0][0];
    EXPECT_EQ(id, "2");
    const auto openFirst = button(home, "homescreen_btn_open");
    const auto addChild = button(dump("popup.json"), "add_node_btn");
    const auto menu = button(created, "menu_btn");
    ASSERT_TRUE(openFirst && addChild && menu);

    // Two children through the root's popup; then the side panel and the pickers.
    const std::string open = "wait 2\n" + tap(*close) + "wait 0.5\n" + tap(*openFirst) + "wait 1.5\n";
    ASSERT_EQ(runText(open + centre + "wait 0.4\n" + tap(*addChild) +
                          "wait 0.2\ntype Alpha\nkey return\nwait 1.2\n" + tap(*addChild) +
                          "wait 0.2\ntype Beta\nkey return\nwait 1.2\ndump children.json\n" + tap(*menu) +
                          "wait 0.7\ndump panel.json\nquit\n",
                      kWindow),
              0)
        << output_;
    const json children = dump("children.json");
    EXPECT_TRUE(node(children, "Alpha"));
    EXPECT_TRUE(node(children, "Beta"));
    EXPECT_EQ(
        apptest::query(db(), "select node_name from table_node where root_id=" + id + " and parent_id=0")
            .size(),
        2u);
    const json panel = dump("panel.json");
    const auto themes = button(panel, "btn_hud_themes");
    const auto lines = button(panel, "btn_hud_line");
    ASSERT_TRUE(themes && lines);

    ASSERT_EQ(runText(open + tap(*menu) + "wait 0.7\n" + tap(*themes) + "wait 0.7\ndump themes.json\nquit\n",
                      kWindow),
              0)
        << output_;
    const json themePanel = dump("themes.json");
    const auto night = button(themePanel, "btn_theme_" + std::to_string(tt::kNightMode));
    const auto closeThemes = button(themePanel, "btn_theme_-1");
    ASSERT_TRUE(night && closeThemes);
    ASSERT_EQ(runText(open + tap(*menu) + "wait 0.7\n" + tap(*lines) + "wait 0.7\ndump lines.json\nquit\n",
                      kWindow),
              0)
        << output_;
    const auto straight = button(dump("lines.json"), "btn_Line_" + std::to_string(lc::kStraight));
    ASSERT_TRUE(straight);

    // Night Mode and straight lines through the pickers, each panel staying open after its
    // choice; the panel's own button closes the theme panel, a canvas touch the line panel.
    const std::string canvas = tap(Point{kWidth / 2.0, 120});
    ASSERT_EQ(runText(open + tap(*menu) + "wait 0.7\n" + tap(*themes) + "wait 0.7\n" + tap(*night) +
                          "wait 0.3\ndump themed.json\n" + tap(*closeThemes) + "wait 0.7\n" + tap(*lines) +
                          "wait 0.7\n" + tap(*straight) + "wait 0.3\ndump lined.json\n" + canvas +
                          "wait 0.7\ndump styled.json\nquit\n",
                      kWindow),
              0)
        << output_;
    // A phone's panel is open while it is on screen; closed, it waits left of the window.
    auto onScreen = [](const std::optional<Point>& p) { return p && p->x > 0; };
    EXPECT_TRUE(onScreen(button(dump("themed.json"), "btn_theme_0")));  // still open
    EXPECT_TRUE(onScreen(button(dump("lined.json"), "btn_Line_1")));
    EXPECT_FALSE(onScreen(button(dump("styled.json"), "btn_Line_1")));
    const json stored = settingsFile();
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored.value("CURRENT_THEME_" + id, -1), tt::kNightMode);
    EXPECT_EQ(stored.value("CURRENT_LINE_TYPE", -1), lc::kStraight);

    // Reopened: black canvas, grey outlined pills, straight lines in the grey line colour; then
    // a search that finds one node and centres it.
    ASSERT_EQ(
        runText(open + "dump reopened.json\nshot reopened.png\n" + tap(*button(created, "search-btn")) +
                    "wait 0.4\ntype al\nwait 0.1\ndump typing.json\nshot typing.png\nkey return\nwait 0.6\n"
                    "dump found.json\nshot found.png\nquit\n",
                kWindow),
        0)
        << output_;
    const json reopened = dump("reopened.json");
    const auto root = node(reopened, "Trip");
    const auto alpha = node(reopened, "Alpha");
    const auto beta = node(reopened, "Beta");
    ASSERT_TRUE(root && alpha && beta);
    EXPECT_TRUE(contains(images(*root), "oval_node_0_GRAY"));
    for (const json* n : {&*alpha, &*beta}) {
        EXPECT_TRUE(contains(images(*n), "oval_node_" + std::to_string(tt::kGrayColor)));
    }
    EXPECT_EQ(pixel("reopened.png", 20, 300), (std::array<int, 3>{0, 0, 0}));
    const double mx = ((*root)["ax"].get<double>() + (*alpha)["ax"].get<double>()) / 2;
    const double my = ((*root)["ay"].get<double>() + (*alpha)["ay"].get<double>()) / 2;
    const eng::Color3B grey = lc::lineColorFor(tt::kGrayColor);
    EXPECT_EQ(pixel("reopened.png", mx, my), (std::array<int, 3>{grey.r, grey.g, grey.b}));

    EXPECT_EQ(rowTexts(dump("typing.json")), (std::vector<std::string>{"Alpha"}));
    const json found = dump("found.json");
    EXPECT_EQ(rowTexts(found), (std::vector<std::string>{"Alpha"}));
    const auto centred = node(found, "Alpha");
    ASSERT_TRUE(centred);
    EXPECT_NEAR((*centred)["ax"].get<double>(), kWidth / 2.0, 0.01);
    EXPECT_NEAR((*centred)["ay"].get<double>(), kHeight / 2.0, 0.01);
}

}  // namespace
