// Cross-links through the headless host: the sample map with three stored links (two from the
// root), one removed with its button, one made by a drop with Shift held, the map reopened; the
// arrows in the dump, the strokes in the shot and the stored texts must agree.
#include <cairo.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Types.h"
#include "tests/editor/MapScenarioFixture.h"

namespace {

using namespace map_scenario;
using Rows = std::map<std::string, StoredNode>;

constexpr int kWindowHeight = 720;
constexpr int kCanvasGray = 230;  // theme 5's canvas
// The link colour (100, 100, 100) at alpha 60 over that canvas.
constexpr int kStrokeGray = kCanvasGray - (kCanvasGray - 100) * 60 / 255;

class CrossLinkScenarioTest : public MapScenarioTest {
protected:
    std::string linkText(const std::string& where) {
        sqlite3* db = nullptr;
        std::string out = "<none>";
        if (sqlite3_open((dir_ + "/data/Nodes.db").c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            const std::string sql =
                where.empty()
                    ? "select map_linked_str from table_map where map_id=1"
                    : "select node_linked_str from table_node where root_id=1 and node_name='" + where + "'";
            sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
            if (st && sqlite3_step(st) == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(st, 0);
                out = t ? reinterpret_cast<const char*>(t) : "";
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return out;
    }

    // Shown link arrows on each node, by title.
    static std::map<std::string, int> arrows(const json& dumped) {
        std::map<std::string, int> out;
        walk(dumped, [&](const json& n) {
            if (n.value("type", "") != "SprtNode") return;
            std::string title;
            int count = 0;
            for (const json& c : n["children"]) {
                if (c.value("type", "") == "Label" && c.value("z", -1) == 0) title = c.value("text", "");
                if (c.value("image", "") == "btn_node_link_arrow" && c.value("shown", false)) ++count;
            }
            if (count) out[title] = count;
        });
        return out;
    }

    // The grey of a shot's pixel (window coordinates, y up); -1 when the pixel is not grey.
    static int grayAt(const std::string& png, eng::Vec2 p) {
        cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
        int out = -2;
        if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(shot);
            const unsigned char* px = cairo_image_surface_get_data(shot);
            const int stride = cairo_image_surface_get_stride(shot);
            const int x = static_cast<int>(p.x), y = kWindowHeight - 1 - static_cast<int>(p.y);
            const uint32_t v = *reinterpret_cast<const uint32_t*>(px + y * stride + 4 * x);
            const int r = (v >> 16) & 0xff, g = (v >> 8) & 0xff, b = v & 0xff;
            out = std::abs(r - g) <= 2 && std::abs(g - b) <= 2 ? g : -1;
        }
        cairo_surface_destroy(shot);
        return out;
    }

    static eng::Vec2 centreOf(const json& dumped, const std::string& title) {
        const std::vector<ShownNode> all = nodes(dumped);
        const ShownNode* n = node(all, title);
        return n ? eng::Vec2(static_cast<float>(n->x), static_cast<float>(n->y)) : eng::Vec2(NAN, NAN);
    }
    static std::string xy(eng::Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
};

TEST_F(CrossLinkScenarioTest, RemovedAndShiftDroppedLinksAgreeOnScreenAndInTheStoreAfterReopening) {
    std::ofstream(dir_ + "/first.txt") << "wait 2\nquit\n";
    ASSERT_EQ(run(dir_ + "/first.txt"), 0) << output_;
    const Rows before = stored();
    // The root links to Gallery and Tap Once, "How to use?" to "Create presentations".
    execSql("update table_map set map_linked_str='" + std::to_string(before.at("Gallery").id) + "," +
            std::to_string(before.at("Tap Once").id) + "' where map_id=1");
    execSql("update table_node set node_linked_str='" + std::to_string(before.at("Create presentations").id) +
            "' where root_id=1 and node_name='How to use?'");
    const std::filesystem::path data = dir_ + "/data", fresh = dir_ + "/fresh";
    std::filesystem::copy(data, fresh, std::filesystem::copy_options::recursive);

    // First look: the root selected shows its remove buttons.
    ASSERT_EQ(runText(std::string(kOpenMap) + "dump open.json\nshot open.png\ntap 640 360\nwait 1\n"
                                              "dump selected.json\nquit\n"),
              0)
        << output_;
    const json open = dump("open.json"), selected = dump("selected.json");
    ASSERT_FALSE(open.is_discarded() || selected.is_discarded()) << output_;
    EXPECT_EQ(arrows(open), (std::map<std::string, int>{{kRootTitle, 2}, {"How to use?", 1}}));
    const eng::Vec2 root = centreOf(open, kRootTitle), tapOnce = centreOf(open, "Tap Once");
    const eng::Vec2 removedAt = root + (tapOnce - root) * 0.6f;
    EXPECT_NEAR(grayAt(dir_ + "/open.png", removedAt), kStrokeGray, 3);
    // The remove button of the link to Tap Once: the shown one nearest to halfway along it.
    eng::Vec2 removeButton(NAN, NAN);
    walk(selected, [&](const json& n) {
        if (n.value("type", "") != "MenuItemImage" || n.value("image", "") != "btn_node_link_delete" ||
            !n.value("shown", false))
            return;
        const eng::Vec2 p(n["ax"].get<float>(), n["ay"].get<float>());
        const eng::Vec2 half = root + (tapOnce - root) * 0.5f;
        if (std::isnan(removeButton.x) || p.distance(half) < removeButton.distance(half)) removeButton = p;
    });
    ASSERT_FALSE(std::isnan(removeButton.x));

    // The session: remove that link, leave the root, Shift+drop Spread the Word on Prepare class
    // notes, reopen.
    std::filesystem::remove_all(data);
    std::filesystem::copy(fresh, data, std::filesystem::copy_options::recursive);
    const eng::Vec2 spread = centreOf(open, "Spread the Word"),
                    prepareAt = centreOf(open, "Prepare class notes");
    const std::string script = std::string(kOpenMap) + "tap 640 360\nwait 1\ntap " + xy(removeButton) +
                               "\nwait 0.5\ntap 1100 300\nwait 0.5\nkey-down shift\ndrag " + xy(spread) +
                               " " + xy(prepareAt) + " 0.5\nkey-up shift\nwait 0.5\ndump linked.json\n" +
                               kReopenMap + "dump reopened.json\nshot reopened.png\nquit\n";
    ASSERT_EQ(runText(script), 0) << output_;
    const json linked = dump("linked.json"), reopened = dump("reopened.json");
    ASSERT_FALSE(linked.is_discarded() || reopened.is_discarded()) << output_;

    const Rows after = stored();
    EXPECT_EQ(after.at("Spread the Word").parent, before.at("Spread the Word").parent);  // not moved
    EXPECT_EQ(linkText(""), std::to_string(before.at("Gallery").id));
    EXPECT_EQ(linkText("How to use?"), std::to_string(before.at("Create presentations").id));
    EXPECT_EQ(linkText("Spread the Word"), std::to_string(before.at("Prepare class notes").id));
    for (const auto& [title, row] : after) {
        if (title != "How to use?" && title != "Spread the Word") {
            EXPECT_EQ(linkText(title), "") << title;
        }
    }
    const std::map<std::string, int> expected{{kRootTitle, 1}, {"How to use?", 1}, {"Spread the Word", 1}};
    EXPECT_EQ(arrows(linked), expected);
    EXPECT_EQ(arrows(reopened), expected);
    EXPECT_EQ(centreOf(reopened, "Spread the Word"), spread);

    // A stroke along each stored link (sampled a quarter of the way, clear of nodes and arrows),
    // none where the removed one was.
    const std::string shot = dir_ + "/reopened.png";
    const std::pair<const char*, const char*> links[] = {{kRootTitle, "Gallery"},
                                                         {"How to use?", "Create presentations"},
                                                         {"Spread the Word", "Prepare class notes"}};
    for (const auto& [from, to] : links) {
        const eng::Vec2 a = centreOf(reopened, from), b = centreOf(reopened, to);
        EXPECT_NEAR(grayAt(shot, a + (b - a) * 0.25f), kStrokeGray, 3) << from << " to " << to;
    }
    EXPECT_EQ(grayAt(shot, removedAt), kCanvasGray);
}

}  // namespace
