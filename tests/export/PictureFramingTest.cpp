// The whole-map picture of maps of any extent, read back from its pixels: paper everywhere (no
// transparent band), every node whole inside the picture, the caption at the top centre.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tests/export/ExportFixture.h"

namespace {

class PictureFramingTest : public ExportTest {};

TEST_F(PictureFramingTest, MapsOfAnyExtentFillThePictureWithTheCaptionOnTop) {
    struct Case {
        const char* name;
        float left, right, low, high;  // of the outer nodes, from the root
    };
    const Case cases[] = {
        {"4,000 across", -2000, 2000, -300, 300},
        {"20,000 across, wider than tall", -15000, 5000, -500, 800},
        {"taller than wide", -400, 400, -9000, 3000},
        {"12,000 square", -6000, 6000, -6000, 6000},
        {"small", -200, 200, -100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newMap("Framed map");
        const eng::Vec2 o = centre();
        // Nodes at negative coordinates too: the root sits where the window's centre is.
        addNode(map_, 1, 0, 1, o.x + c.left, o.y, "W");
        addNode(map_, 2, 0, 1, o.x + c.right, o.y, "E");
        addNode(map_, 3, 0, 1, o.x, o.y + c.low, "S");
        addNode(map_, 4, 0, 1, o.x, o.y + c.high, "N");
        ASSERT_NE(open(), nullptr);
        std::filesystem::remove(writable() + "Arborix");
        editor_->exportMap(HelloWorld::kExportImage);
        const float s = editor_->captureScale;
        // Each outer node's box in picture pixels, y up.
        struct Box {
            float x0, y0, x1, y1;
        };
        std::vector<Box> boxes;
        for (const char* t : {"W", "E", "S", "N"}) {
            const SprtNode* n = byTitle(editor_, t);
            ASSERT_NE(n, nullptr);
            const eng::Vec2 p = n->getPosition();  // already shifted for the capture
            const float w = n->nodeWidth, h = n->getContentSize().height;
            boxes.push_back({(p.x - w / 2) * s, (p.y - h / 2) * s, (p.x + w / 2) * s, (p.y + h / 2) * s});
        }
        const Png png = readPng(writable() + "Arborix");
        ASSERT_TRUE(isPng(png));
        const int W = width(png), H = height(png);
        EXPECT_LE(std::max(W, H), 3950);
        // Paper in every corner and along the middle of every edge: nothing is transparent.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0},
                                                                   {W - 1, 0},
                                                                   {0, H - 1},
                                                                   {W - 1, H - 1},
                                                                   {W / 2, 0},
                                                                   {W / 2, H - 1},
                                                                   {0, H / 2},
                                                                   {W - 1, H / 2}}) {
            EXPECT_EQ(pixel(png, x, y).a, 255) << x << "," << y;
        }
        // Every outer node whole inside, and drawn (its box is not plain paper).
        const Rgba white{255, 255, 255, 255};
        for (const Box& b : boxes) {
            EXPECT_GE(b.x0, 0);
            EXPECT_GE(b.y0, 0);
            EXPECT_LE(b.x1, W);
            EXPECT_LE(b.y1, H);
            EXPECT_GT(pixelsOtherThan(png, static_cast<int>(std::max(b.x0, 0.0f)),
                                      static_cast<int>(std::max(b.y0, 0.0f)),
                                      static_cast<int>(std::min(b.x1, W - 1.0f)),
                                      static_cast<int>(std::min(b.y1, H - 1.0f)), white),
                      0);
        }
        // The caption: ink in the top band around the middle, none in the top band's corners.
        const int band = static_cast<int>(2 * HelloWorld::kTitleCaptionDrop * app()->metrics.layoutScaleY);
        EXPECT_GT(pixelsOtherThan(png, W / 2 - 40, H - band, W / 2 + 40, H - 1, white), 0);
        if (W > 400) {
            EXPECT_EQ(pixelsOtherThan(png, 0, H - band / 2, 30, H - 1, white), 0);
        }
        if (const char* keep = std::getenv("IW_KEEP_PICTURES")) {
            std::filesystem::copy_file(writable() + "Arborix", std::string(keep) + "/" + c.name + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
        }
        advance(kFrame);
    }
}

}  // namespace
