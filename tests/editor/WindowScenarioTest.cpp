// Zoom, a resize and pictures dropped on nodes, through the headless host's script commands:
// the sample map zoomed out with Ctrl and the wheel, a PNG dropped on a node and a text file on
// another, the window resized to 1920x1080; the picture is still there when the map is reopened.
#include <cairo.h>
#include <sqlite3.h>

#include <fstream>
#include <string>

#include "tests/editor/MapScenarioFixture.h"

namespace {

using namespace map_scenario;

class WindowScenarioTest : public MapScenarioTest {
protected:
    static std::string at(const ShownNode& n) { return std::to_string(n.x) + " " + std::to_string(n.y); }
    // Bytes stored in a node's picture column, by title.
    int pictureBytes(const std::string& title) {
        sqlite3* db = nullptr;
        int bytes = -1;
        if (sqlite3_open((dir_ + "/data/Nodes.db").c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            const std::string sql =
                "select length(node_image) from table_node where root_id=1 and node_name='" + title + "'";
            sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
            if (st && sqlite3_step(st) == SQLITE_ROW) bytes = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return bytes;
    }
    // The width of a dumped node's pill box, by title.
    static double widthOf(const json& dumped, const std::string& title) {
        double w = -1;
        walk(dumped, [&](const json& n) {
            if (n.value("type", "") != "SprtNode") return;
            for (const json& c : n["children"])
                if (c.value("type", "") == "Label" && c.value("text", "") == title) w = n.value("w", -1.0);
        });
        return w;
    }
    static bool showsGalleryPicture(const json& dumped, const std::string& title) {
        bool found = false;
        walk(dumped, [&](const json& n) {
            if (n.value("type", "") != "SprtNode") return;
            bool titled = false, picture = false;
            for (const json& c : n["children"]) {
                titled = titled || (c.value("type", "") == "Label" && c.value("text", "") == title);
                picture = picture ||
                          (c.value("type", "") == "Sprite" && c.value("image", "") == "ArborixGalleryImage");
            }
            found = found || (titled && picture);
        });
        return found;
    }
};

TEST_F(WindowScenarioTest, ZoomDropAndResizeThroughTheScript) {
    ASSERT_EQ(runText(std::string(kOpenMap) + "dump open.json\nquit\n"), 0) << output_;
    const json open = dump("open.json");
    ASSERT_FALSE(open.is_discarded()) << output_;
    const std::vector<ShownNode> shown = nodes(open);
    const ShownNode* tapOnce = node(shown, "Tap Once");
    const ShownNode* gallery = node(shown, "Gallery");
    ASSERT_TRUE(tapOnce && gallery);

    {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 90, 60);
        cairo_surface_write_to_png(s, (dir_ + "/pic.png").c_str());
        cairo_surface_destroy(s);
        std::ofstream(dir_ + "/notes.txt") << "not a picture\n";
    }
    const std::string script =
        std::string(kOpenMap) +
        "key-down ctrl\nwheel 0 -10\nkey-up ctrl\nwait 0.1\ndump zoomed.json\n"
        "key home\nwait 0.5\ndrop pic.png " +
        at(*tapOnce) + "\nwait 0.5\ndrop notes.txt " + at(*gallery) +
        "\nwait 0.5\nresize 1920 1080\nwait 1.5\ndump resized.json\nshot resized.png\nquit\n";
    ASSERT_EQ(runText(script), 0) << output_;
    const json zoomed = dump("zoomed.json"), resized = dump("resized.json");
    ASSERT_FALSE(zoomed.is_discarded() || resized.is_discarded()) << output_;

    // Ten notches towards you: 1.1^-10 of the size.
    EXPECT_NEAR(widthOf(zoomed, "Tap Once") / widthOf(open, "Tap Once"), 0.3855, 0.01);
    // The picture went to its node and the store; the text file was refused.
    EXPECT_GT(pictureBytes("Tap Once"), 0);
    EXPECT_EQ(pictureBytes("Gallery"), 0);
    EXPECT_NE(output_.find("message-box: Ideaweave: This file is not a picture. Use a PNG or JPEG file."),
              std::string::npos)
        << output_;
    // Built again at the new size, the tablet layout.
    EXPECT_EQ(resized.value("w", 0.0), 1920);
    EXPECT_EQ(resized.value("h", 0.0), 1080);
    cairo_surface_t* png = cairo_image_surface_create_from_png((dir_ + "/resized.png").c_str());
    EXPECT_EQ(cairo_image_surface_get_width(png), 1920);
    EXPECT_EQ(cairo_image_surface_get_height(png), 1080);
    cairo_surface_destroy(png);
    EXPECT_TRUE(showsGalleryPicture(resized, "Tap Once"));

    // Reopened in a new run, the node shows its picture again.
    ASSERT_EQ(runText(std::string(kOpenMap) + "dump reopened.json\nquit\n"), 0) << output_;
    const json reopened = dump("reopened.json");
    ASSERT_FALSE(reopened.is_discarded()) << output_;
    EXPECT_TRUE(showsGalleryPicture(reopened, "Tap Once"));
    EXPECT_FALSE(showsGalleryPicture(reopened, "Gallery"));
}

}  // namespace
