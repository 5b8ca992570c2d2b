// The export as a user drives it in the headless host: menu, Export, a kind, the saving targets.
#include <cairo.h>

#include "tests/support/HeadlessAppTest.h"

namespace {

using headless::HeadlessAppTest;
using headless::json;

class ExportScenarioTest : public HeadlessAppTest {
protected:
    // Shown image menu items of a dump, by image name.
    static std::vector<json> shownItems(const json& root, const std::string& image) {
        std::vector<json> out;
        walk(root, [&](const json& n) {
            if (n.value("type", "") == "MenuItemImage" && n.value("image", "") == image &&
                n.value("shown", false))
                out.push_back(n);
        });
        return out;
    }
};

TEST_F(ExportScenarioTest, ThePictureOfTheSampleMapIsSavedAndTheTargetsOffered) {
    // Phone window: close the cloud intro, open the sample map, open the side panel, Export,
    // then Image; the sheet comes back with the targets. Close gives the editor back.
    const std::string script =
        "wait 2\ntap 1058 598\nwait 1\ntap 29 550\nwait 2.5\ntap 47 680\nwait 1\ntap 60 410\nwait 1\n"
        "dump kinds.json\ntap 494 155\nwait 1\ndump targets.json\ntap 1205 234\nwait 1\ndump closed.json\n"
        "quit\n";
    ASSERT_EQ(runText(script), 0) << output_;

    const json kinds = dump("kinds.json");
    ASSERT_FALSE(kinds.is_discarded());
    EXPECT_EQ(shownItems(kinds, "btn_image_export").size(), 1u);
    EXPECT_TRUE(shownItems(kinds, "btn_savetogallery").empty());

    const json targets = dump("targets.json");
    ASSERT_FALSE(targets.is_discarded());
    const auto gallery = shownItems(targets, "btn_savetogallery");
    ASSERT_EQ(gallery.size(), 1u);
    EXPECT_TRUE(gallery[0].value("enabled", false));
    EXPECT_TRUE(shownItems(targets, "btn_image_export").empty());
    EXPECT_TRUE(hasText(targets, "Email Map"));

    // The picture: the whole sample map, wider than the window, with its name on white paper.
    cairo_surface_t* png = cairo_image_surface_create_from_png((dir_ + "/data/Arborix").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_GT(cairo_image_surface_get_width(png), 1280);
    EXPECT_GT(cairo_image_surface_get_height(png), 720);
    const uint32_t corner = *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(png));
    EXPECT_EQ(corner & 0xFFFFFFu, 0xFFFFFFu);
    cairo_surface_destroy(png);

    const json closed = dump("closed.json");
    ASSERT_FALSE(closed.is_discarded());
    EXPECT_TRUE(shownItems(closed, "btn_export_bk").empty());
    bool resetEnabled = false;
    walk(closed, [&](const json& n) {
        if (n.value("type", "") == "MenuItemImage" && n.value("image", "") == "btn_reset")
            resetEnabled = n.value("enabled", false);
    });
    EXPECT_TRUE(resetEnabled);  // the menu bar works again
}

}  // namespace
