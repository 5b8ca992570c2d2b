#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <fstream>

#include "RenderTestSupport.h"
#include "engine/DotCache.h"
#include "engine/DrawNode.h"
#include "engine/LayerColor.h"
#include "engine/PngWriter.h"
#include "engine/RenderTexture.h"

using namespace eng;
using rendertest::Canvas;

namespace {

class RenderTextureTest : public rendertest::EngineTest {};

TEST_F(RenderTextureTest, SavesATransparentPngOfTheNodeAndItsChildren) {
    // A layer moved off the window with a child: drawn at its world place into the texture.
    auto root = Node::create();
    root->setPosition(-1000, -1000);
    auto layer = LayerColor::create({255, 0, 0, 255}, 64, 16);
    root->addChild(layer.get());
    layer->setPosition(1000, 1000);
    auto child = LayerColor::create({0, 0, 255, 128}, 8, 8);
    child->setPosition(4, 20);  // above the layer, in its space
    layer->addChild(child.get());

    auto rt = RenderTexture::create(64, 32);
    rt->begin();
    rt->drawNode(layer.get());
    rt->end();
    ASSERT_TRUE(rt->saveToFile("Arborix"));

    eng::SurfacePtr back(cairo_image_surface_create_from_png(path("Arborix").c_str()));
    ASSERT_EQ(cairo_surface_status(back.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(back.get()), 64);
    EXPECT_EQ(cairo_image_surface_get_height(back.get()), 32);
    EXPECT_EQ(cairo_image_surface_get_format(back.get()), CAIRO_FORMAT_ARGB32);  // has alpha
    // Rows from the top: the bottom 16 rows are the red layer, the rest transparent except the child.
    EXPECT_EQ(Canvas::pixel(back.get(), 30, 31).a, 255);
    EXPECT_EQ(Canvas::pixel(back.get(), 30, 31).r, 255);
    EXPECT_EQ(Canvas::pixel(back.get(), 30, 2).a, 0);
    const Color4B c = Canvas::pixel(back.get(), 6, 32 - 24);
    EXPECT_NEAR(c.a, 128, 2);
    EXPECT_GT(c.b, 250);
    // No partial file is left behind.
    struct stat st {};
    EXPECT_NE(::stat(path("Arborix.part").c_str(), &st), 0);
}

// What the fast writer writes reads back as the same pixels, premultiplied alpha included.
TEST_F(RenderTextureTest, PngFilesHoldExactlyThePixelsOfTheSurface) {
    struct Case {
        cairo_format_t format;
        double r, g, b, a;
    };
    for (const Case c : {Case{CAIRO_FORMAT_ARGB32, 1, 0, 0, 1}, Case{CAIRO_FORMAT_ARGB32, 0.2, 0.6, 1, 0.5},
                         Case{CAIRO_FORMAT_ARGB32, 0, 0, 0, 0}, Case{CAIRO_FORMAT_RGB24, 0.3, 0.7, 0.1, 1}}) {
        cairo_surface_t* src = cairo_image_surface_create(c.format, 37, 11);
        cairo_t* cr = cairo_create(src);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_set_source_rgba(cr, 0, 0.5, 0, 0.75);
        cairo_rectangle(cr, 3, 2, 5, 5);
        cairo_fill(cr);
        cairo_destroy(cr);
        const std::string path = std::string(::testing::TempDir()) + "/iw-png-writer.png";
        std::string error;
        ASSERT_TRUE(PngWriter::write(src, path, &error)) << error;
        cairo_surface_t* back = cairo_image_surface_create_from_png(path.c_str());
        ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_width(back), 37);
        ASSERT_EQ(cairo_image_surface_get_height(back), 11);
        cairo_surface_flush(src);
        for (int y = 0; y < 11; ++y) {
            const auto* a = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(src) +
                                                              y * cairo_image_surface_get_stride(src));
            const auto* b = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(back) +
                                                              y * cairo_image_surface_get_stride(back));
            for (int x = 0; x < 37; ++x) {
                const uint32_t want = c.format == CAIRO_FORMAT_RGB24 ? (a[x] | 0xff000000u) : a[x];
                for (int shift : {0, 8, 16, 24}) {
                    // Straight alpha and back again may round a premultiplied channel by one.
                    EXPECT_NEAR(static_cast<int>((want >> shift) & 0xff),
                                static_cast<int>((b[x] >> shift) & 0xff), 1)
                        << x << "," << y;
                }
            }
        }
        cairo_surface_destroy(back);
        cairo_surface_destroy(src);
        std::remove(path.c_str());
    }
    EXPECT_FALSE(PngWriter::write(nullptr, "/tmp/x.png"));
}

TEST_F(RenderTextureTest, FailedSavesReportFalseAndKeepTheOldFile) {
    {
        std::ofstream old(path("keep.png"));
        old << "old picture";
    }
    auto rt = RenderTexture::create(8, 8);
    FileUtils::getInstance()->setWritablePath(path("missing-dir"));
    log_.clear();
    EXPECT_FALSE(rt->saveToFile("keep.png"));
    EXPECT_EQ(log_.size(), 1u);
    FileUtils::getInstance()->setWritablePath(dir_);

    // Sizes cairo cannot make: nothing drawn, nothing saved, no crash.
    for (auto [w, h] : {std::pair{0, 0}, std::pair{-5, 10}, std::pair{100000, 10}}) {
        auto bad = RenderTexture::create(w, h);
        ASSERT_TRUE(bad);
        auto node = LayerColor::create({255, 0, 0, 255}, 10, 10);
        bad->begin();
        bad->drawNode(node.get());
        bad->end();
        EXPECT_FALSE(bad->saveToFile("keep.png")) << w << "x" << h;
    }
    std::ifstream in(path("keep.png"));
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "old picture");
}

TEST_F(RenderTextureTest, ColourLayerFillsItsBoxAtItsOpacity) {
    auto full = LayerColor::create({0, 0, 255, 128});
    EXPECT_EQ(full->getContentSize(), Size(1200, 670));
    EXPECT_EQ(full->getOpacity(), 128);
    EXPECT_EQ(full->getColor(), Color3B({0, 0, 255}));

    Canvas canvas(100, 100);
    auto layer = LayerColor::create({0, 200, 0, 255}, 30, 20);
    layer->setPosition(10, 10);
    canvas.draw(layer.get());
    EXPECT_EQ(canvas.inkBounds().origin, Vec2(10, 10));
    EXPECT_EQ(canvas.inkBounds().size, Size(30, 20));
    layer->setOpacity(64);
    Canvas faded(100, 100);
    faded.draw(layer.get());
    EXPECT_NEAR(faded.at(20, 20).a, 64, 1);
    EXPECT_NEAR(faded.at(20, 20).g, 200, 2);
}

TEST_F(RenderTextureTest, SegmentsAreThickLinesWithRoundEnds) {
    Canvas canvas(100, 40);
    auto draw = DrawNode::create();
    draw->drawSegment({10, 20}, {90, 20}, 3, Color4F(1, 0, 0, 1));
    canvas.draw(draw.get());
    EXPECT_EQ(canvas.at(50, 20).a, 255);
    EXPECT_EQ(canvas.at(50, 17).a, 255);  // width 2 * radius
    EXPECT_EQ(canvas.at(50, 24).a, 0);
    EXPECT_GT(canvas.at(8, 20).a, 200);  // the round end reaches past the end point
    EXPECT_EQ(canvas.at(8, 23).a, 0);    // but is not square
    EXPECT_EQ(canvas.at(94, 20).a, 0);
}

// Centre of the ink, weighted by alpha, in window coordinates.
Vec2 centroid(const Canvas& c, int w, int h) {
    double sx = 0, sy = 0, sa = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double a = c.at(x, y).a;
            sx += a * (x + 0.5), sy += a * (y + 0.5), sa += a;
        }
    return sa > 0 ? Vec2(float(sx / sa), float(sy / sa)) : Vec2(-1, -1);
}

TEST_F(RenderTextureTest, DotsAreDiscsAtTheirExactPlace) {
    struct Case {
        Vec2 centre;
        float radius;
    };
    // Fractional centres of both signs of the fraction, and two radii the lines use.
    const Case cases[] = {
        {{20, 20}, 5}, {{20.25f, 19.75f}, 2.6f}, {{21.6f, 18.4f}, 3.2f}, {{19.5f, 20.5f}, 3.2f}};
    for (const Case& c : cases) {
        Canvas canvas(40, 40);
        auto draw = DrawNode::create();
        draw->drawDot(c.centre, c.radius, Color4F(0, 0, 1, 1));
        canvas.draw(draw.get());
        const Vec2 got = centroid(canvas, 40, 40);
        EXPECT_NEAR(got.x, c.centre.x, 0.15) << c.centre.x << "," << c.centre.y;
        EXPECT_NEAR(got.y, c.centre.y, 0.15) << c.centre.x << "," << c.centre.y;
        const Rect ink = canvas.inkBounds(128);
        EXPECT_NEAR(ink.size.width, 2 * c.radius, 1.1);
        EXPECT_NEAR(ink.size.height, 2 * c.radius, 1.1);
        EXPECT_EQ(canvas.at(int(c.centre.x), int(c.centre.y)).b, 255);
    }
}

TEST_F(RenderTextureTest, DrawNodeDrawsWhatIsInsideTheWindowOnly) {
    DotCache::getInstance().clear();
    Canvas canvas(50, 50);
    auto draw = DrawNode::create();
    // Partly visible at the left and bottom edges, where pixel positions are negative.
    draw->drawDot({-1.5f, 25}, 3, Color4F(1, 0, 0, 1));
    draw->drawDot({25, -1.5f}, 3, Color4F(1, 0, 0, 1));
    // Far away: thousands of them cost nothing and make no images.
    for (int i = 0; i < 5000; ++i) draw->drawDot({5000.f + i, 5000.f}, 2.6f, Color4F(0, 1, 0, 1));
    draw->drawSegment({-100, -100}, {-50, -50}, 2, Color4F(0, 1, 0, 1));
    canvas.draw(draw.get());
    EXPECT_EQ(canvas.at(0, 25).r, 255);
    EXPECT_GT(canvas.at(0, 25).a, 200);
    EXPECT_GT(canvas.at(25, 0).a, 200);
    EXPECT_EQ(canvas.at(4, 25).a, 0);
    EXPECT_EQ(DotCache::getInstance().size(), 2u);
    EXPECT_EQ(draw->getDots().size(), 5002u);

    // Moving the node brings the far dots in: they are in the node's space.
    draw->clear();
    EXPECT_TRUE(draw->getDots().empty());
    draw->drawDot({5010, 5010}, 2.6f, Color4F(0, 1, 0, 1));
    draw->setPosition(-5000, -5000);
    Canvas moved(50, 50);
    moved.draw(draw.get());
    EXPECT_EQ(moved.at(10, 10).g, 255);
}

TEST_F(RenderTextureTest, DrawNodeOpacityAndScaleApply) {
    Canvas canvas(100, 100);
    auto under = LayerColor::create({0, 0, 255, 255}, 100, 50);  // the upper half stays clear
    canvas.draw(under.get());
    auto draw = DrawNode::create();
    draw->drawDot({10, 10}, 4, Color4F(0, 0, 0, 1));
    draw->drawSegment({2, 20}, {23, 20}, 1, Color4F(0, 0, 0, 1));
    draw->setScale(4);  // the dot grows to radius 16 around (40, 40)
    draw->setOpacity(128);
    canvas.draw(draw.get());
    // Half-transparent black: alone over clear pixels, blended over the blue layer.
    const Color4B clear = canvas.at(40, 53), blended = canvas.at(40, 40), line = canvas.at(60, 80);
    EXPECT_NEAR(clear.a, 128, 2);
    EXPECT_LT(clear.b, 3);
    EXPECT_EQ(blended.a, 255);
    EXPECT_NEAR(blended.b, 127, 2);
    EXPECT_EQ(blended.r, 0);
    EXPECT_NEAR(line.a, 128, 2);
    EXPECT_EQ(canvas.at(40, 58).a, 0);  // radius 16 reaches y = 56, not beyond
    EXPECT_EQ(canvas.at(58, 60).a, 0);
}

}  // namespace
