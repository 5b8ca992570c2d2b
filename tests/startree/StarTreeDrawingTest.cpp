/*
 * Draws boxes, lines and pictures straight into cairo image surfaces and reads single pixels back
 * to check coverage, blending and clipping. Canvas supplies a white target, so black ink shows as
 * a fall in the colour channels. Where exact blending matters, the expected pixels come from a
 * second drawing: cairo's own painting, or the same writes made one at a time. The writer's
 * target, thread count and batch are static state shared between its objects, so the tests reset
 * them around their use. The sprite cache is tested separately, for reuse of pictures and for its
 * size limit.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/CairoHandles.h"
#include "engine/Texture2D.h"
#include "startree/StarTreePixels.h"
#include "startree/StarTreeSpriteCache.h"

namespace {
// A white opaque image and a context on it.
struct Canvas {
    explicit Canvas(int w = 12, int h = 12) : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {
        cr = cairo_create(surface.get());
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        // The target is forgotten here and again in the destructor, so nothing remembered from an
        // earlier context is applied to this one, even if cairo reuses an address.
        StarTreePixels::forgetTarget();
    }
    ~Canvas() {
        cairo_destroy(cr);
        // This runs before the surface member is released, because members are destroyed after the
        // destructor's body.
        StarTreePixels::forgetTarget();
    }
    // Red channel of a pixel (y down).
    int red(int x, int y) const { return channel(x, y, 16); }
    int green(int x, int y) const { return channel(x, y, 8); }
    int channel(int x, int y, int shift) const {
        // Cairo may still hold drawing back, so it must be flushed before the pixel memory is read
        // directly.
        cairo_surface_flush(surface.get());
        const unsigned char* row =
            cairo_image_surface_get_data(surface.get()) + y * cairo_image_surface_get_stride(surface.get());
        uint32_t px;
        // ARGB32 pixels are 32-bit values in the machine's own byte order. Reading a whole value
        // lets the shifts 24, 16, 8 and 0 pick alpha, red, green and blue on any machine.
        std::memcpy(&px, row + x * 4, 4);
        return static_cast<int>((px >> shift) & 0xFF);
    }
    eng::SurfacePtr surface;
    cairo_t* cr = nullptr;
};
const eng::Color4F kBlack(0, 0, 0, 1);
}  // namespace

TEST(StarTreePixelsTest, BoxCoversWholePixelsAndBlendsItsEdges) {
    Canvas c;
    {
        StarTreePixels p(c.cr);
        ASSERT_TRUE(p.valid());
        // The box spans columns 2 to 4 fully, half of column 5, and rows 2 to 4. White under
        // half-covering black gives about 255 * 0.5 = 128.
        p.fillBox(2, 2, 5.5, 5, kBlack);
    }
    EXPECT_EQ(c.red(2, 2), 0);
    EXPECT_EQ(c.red(4, 4), 0);
    EXPECT_NEAR(c.red(5, 3), 128, 2);  // half covered
    EXPECT_EQ(c.red(1, 1), 255);
    EXPECT_EQ(c.red(6, 3), 255);
    EXPECT_EQ(c.red(3, 5), 255);
    // Half opacity halves the ink.
    {
        StarTreePixels p(c.cr);
        p.fillBox(8, 8, 9, 9, eng::Color4F(0, 0, 0, 0.5f));
    }
    EXPECT_NEAR(c.red(8, 8), 128, 2);
}

TEST(StarTreePixelsTest, LinesCoverTheirWidthAndStayInside) {
    Canvas c;
    {
        StarTreePixels p(c.cr);
        p.line(1, 6, 11, 6, 2, eng::Color4F(1, 0, 0, 1));  // horizontal, rows 5 and 6
        p.line(3, 0, 3, 4, 2, kBlack);                     // vertical, columns 2 and 3
    }
    // Green tells red ink from the white ground, since red is 255 in both; the red check then
    // rules out black ink. The vertical line ends at y = 4, so it leaves row 4 white.
    for (int x = 1; x < 11; ++x) {
        EXPECT_EQ(c.green(x, 5), 0) << x;
        EXPECT_EQ(c.green(x, 6), 0) << x;
        EXPECT_EQ(c.red(x, 6), 255) << x;
        EXPECT_EQ(c.green(x, 4), 255) << x;
        EXPECT_EQ(c.green(x, 7), 255) << x;
    }
    // The line starts at x = 1 and has no cap reaching back into column 0.
    EXPECT_EQ(c.green(0, 6), 255);
    EXPECT_EQ(c.red(2, 1), 0);
    EXPECT_EQ(c.red(3, 1), 0);
    EXPECT_EQ(c.red(4, 1), 255);
    // A diagonal keeps its width across its direction: about 2 * sqrt(2) pixels per column.
    Canvas d(40, 40);
    {
        StarTreePixels p(d.cr);
        p.line(5, 5, 35, 35, 2, kBlack);
    }
    double ink = 0;
    // Each pixel adds the fraction it is covered, so blended edges count in part and the sum is
    // the length of the column inside the line.
    for (int y = 0; y < 40; ++y) ink += (255 - d.red(20, y)) / 255.0;
    EXPECT_NEAR(ink, 2 * std::sqrt(2.0), 0.2);
}

TEST(StarTreePixelsTest, OddInputWritesNothingOutside) {
    Canvas c;
    {
        StarTreePixels p(c.cr);
        // Converting NaN or infinity to an integer is undefined in C++, which makes such
        // coordinates a case of their own before any pixel index is formed.
        const double nan = std::numeric_limits<double>::quiet_NaN(),
                     inf = std::numeric_limits<double>::infinity();
        p.line(nan, 0, 5, 5, 2, kBlack);
        p.line(0, 0, inf, 5, 2, kBlack);
        p.line(-1e9, -1e9, 1e9, 1e9, 2, kBlack);  // crosses the image: drawn, clipped
        p.line(-50, -50, -10, -10, 2, kBlack);    // wholly outside
        p.line(4, 4, 4, 4, 2, kBlack);            // a point
        p.line(0, 0, 5, 5, 0, kBlack);            // no width
        p.fillBox(-100, -100, -50, -50, kBlack);
        p.fillBox(5, 5, 4, 4, kBlack);  // empty
        p.fillBox(nan, 0, 3, 3, kBlack);
    }
    SUCCEED();  // the sanitizer build checks that no write left the image
}

TEST(StarTreePixelsTest, RespectsTheClipAndRefusesOtherSurfaces) {
    Canvas c;
    cairo_rectangle(c.cr, 0, 0, 6, 12);
    cairo_clip(c.cr);
    {
        StarTreePixels p(c.cr);
        p.fillBox(0, 0, 12, 12, kBlack);
    }
    EXPECT_EQ(c.red(3, 3), 0);
    EXPECT_EQ(c.red(8, 3), 255);

    // A recording surface stores drawing operations and has no pixel memory to write to, so the
    // writer must report itself invalid.
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(recording);
    StarTreePixels::forgetTarget();
    EXPECT_FALSE(StarTreePixels(cr).valid());
    cairo_destroy(cr);
    cairo_surface_destroy(recording);
    EXPECT_FALSE(StarTreePixels(nullptr).valid());
}

// Pictures are copied over what is there: opaque pixels replace it, clear ones leave it, the
// rest blend; opacity scales the whole picture; nothing lands outside the target.
TEST(StarTreePixelsTest, BlitsPremultipliedPicturesOver) {
    eng::SurfacePtr picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 1));
    cairo_surface_flush(picture.get());
    // Premultiplied values: a colour channel never exceeds alpha, and black has zero colour at any
    // alpha.
    const uint32_t pixels[3] = {0xFF000000u, 0x00000000u, 0x80000000u};  // opaque black, clear, half black
    std::memcpy(cairo_image_surface_get_data(picture.get()), pixels, sizeof pixels);
    cairo_surface_mark_dirty(picture.get());
    Canvas c;
    {
        StarTreePixels p(c.cr);
        ASSERT_TRUE(p.blit(picture.get(), 2, 3, 1));
        ASSERT_TRUE(p.blit(picture.get(), 2, 5, 0.5f));
        ASSERT_TRUE(p.blit(picture.get(), -2, -0, 1));  // partly outside
        ASSERT_TRUE(p.blit(picture.get(), 11, 11, 1));  // one pixel inside
        // Blit still returns true here: the result tells whether the picture could be used, not
        // whether a pixel was drawn.
        ASSERT_TRUE(p.blit(picture.get(), 40, 40, 1));  // wholly outside
    }
    EXPECT_EQ(c.red(2, 3), 0);
    EXPECT_EQ(c.red(3, 3), 255);
    EXPECT_NEAR(c.red(4, 3), 127, 2);
    // Opacity multiplies the picture's alpha: the opaque pixel becomes half black and leaves 127,
    // while the half black one becomes a quarter and leaves about 255 * 0.75 = 191.
    EXPECT_NEAR(c.red(2, 5), 127, 2);
    EXPECT_EQ(c.red(3, 5), 255);
    EXPECT_NEAR(c.red(4, 5), 191, 2);
    EXPECT_NEAR(c.red(0, 0), 127, 2);  // the third pixel of the picture drawn at x = -2
    EXPECT_EQ(c.red(11, 11), 0);
    EXPECT_EQ(c.channel(2, 3, 24), 255);  // alpha stays opaque
    // Only 32-bit pictures.
    eng::SurfacePtr a8(cairo_image_surface_create(CAIRO_FORMAT_A8, 2, 2));
    // An A8 picture has one byte per pixel, so reading it as 32-bit pixels would run past its
    // rows.
    StarTreePixels p(c.cr);
    EXPECT_FALSE(p.blit(a8.get(), 0, 0, 1));
    EXPECT_FALSE(p.blit(nullptr, 0, 0, 1));
}

// Runs of clear, opaque and partly covered pixels, as a node's and a caption's pictures have
// them, copied at several places (one of them cut by the image's edges): the same pixels as
// cairo's own source-over, on a background of every kind of pixel.
TEST(StarTreePixelsTest, BlitsAsCairoDoes) {
    constexpr int kW = 23, kH = 7;
    eng::SurfacePtr picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH));
    cairo_surface_flush(picture.get());
    uint32_t seed = 7;
    // A fixed seed gives the same picture in each run, and unsigned arithmetic wraps without
    // undefined behaviour. The callers shift the low bits away because they vary least in such a
    // generator.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int y = 0; y < kH; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(picture.get()) +
                                                y * cairo_image_surface_get_stride(picture.get()));
        for (int x = 0; x < kW; ++x) {
            const uint32_t kind = (x / 4 + y) % 3;  // runs of four of a kind
            const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + (next() >> 8) % 254;
            // Keeping c at or below alpha makes valid premultiplied pixels: with a = 200 and c =
            // 50 the channels are red 50, green 25 and blue 150.
            const uint32_t c = a ? (next() >> 8) % (a + 1) : 0;
            row[x] = (a << 24) | (c << 16) | (c / 2 << 8) | (a - c);
        }
    }
    cairo_surface_mark_dirty(picture.get());
    auto background = [&](Canvas& c) {
        cairo_surface_flush(c.surface.get());
        // The seed restarts with each call, so both canvases get the same ground. Its alpha varies
        // too, which tests blending onto targets that are not opaque.
        uint32_t bg = 3;
        for (int y = 0; y < 30; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(c.surface.get()) +
                                                    y * cairo_image_surface_get_stride(c.surface.get()));
            for (int x = 0; x < 30; ++x) {
                bg = bg * 1103515245u + 12345u;
                const uint32_t a = (bg >> 24) & 0xFF, v = a / 3;
                row[x] = (a << 24) | (v << 16) | (v << 8) | v;
            }
        }
        cairo_surface_mark_dirty(c.surface.get());
    };
    // The second place is cut at the left edge, the third at the top and right. The third also
    // overlaps the first in columns 15 to 24 of rows 3 and 4, so both loops must draw in the same
    // order.
    const int places[][2] = {{2, 3}, {-5, 20}, {15, -2}, {3, 12}};
    Canvas mine(30, 30), theirs(30, 30);
    background(mine);
    background(theirs);
    {
        StarTreePixels p(mine.cr);
        for (const auto& at : places) ASSERT_TRUE(p.blit(picture.get(), at[0], at[1], 1));
    }
    for (const auto& at : places) {
        // Whole-number offsets map picture pixels one to one, so cairo does no resampling and its
        // default operator is plain source-over.
        cairo_set_source_surface(theirs.cr, picture.get(), at[0], at[1]);
        cairo_paint(theirs.cr);
    }
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            // No tolerance is allowed, so the blending has to round exactly as cairo does, in
            // alpha as well as colour.
            for (int shift : {0, 8, 16, 24})
                ASSERT_EQ(mine.channel(x, y, shift), theirs.channel(x, y, shift)) << x << "," << y;
        }
    }
}

TEST(StarTreeSpriteCacheTest, PicturesAreMadeOncePerTintAndSize) {
    auto texture = eng::Texture2D::createWithSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 10));
    ASSERT_TRUE(texture);
    StarTreeSpriteCache cache;
    cairo_surface_t* a = cache.get(texture.get(), {255, 0, 0}, 20, 5);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(a), 20);
    EXPECT_EQ(cairo_image_surface_get_height(a), 5);
    EXPECT_EQ(cache.get(texture.get(), {255, 0, 0}, 20, 5), a);
    EXPECT_NE(cache.get(texture.get(), {0, 255, 0}, 20, 5), a);
    EXPECT_NE(cache.get(texture.get(), {255, 0, 0}, 21, 5), a);
    // The three are red at 20 by 5, green at 20 by 5 and red at 21 by 5; the repeated request
    // added none.
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.get(nullptr, {255, 0, 0}, 20, 5), nullptr);
    EXPECT_EQ(cache.get(texture.get(), {255, 0, 0}, 0, 5), nullptr);
    // It never grows beyond its cap.
    for (int w = 1; w <= static_cast<int>(StarTreeSpriteCache::kMaxPictures) + 10; ++w)
        cache.get(texture.get(), {1, 2, 3}, w % 500 + 1, w / 500 + 1);
    // Each w gives a different size, for example 2 by 1 for w = 1 and 1 by 2 for w = 500, so more
    // distinct pictures were asked for than the cap allows.
    EXPECT_LE(cache.size(), StarTreeSpriteCache::kMaxPictures);
}

// A frame's writes kept in a batch and drawn in bands on several threads give exactly the pixels
// of drawing each write at once, whatever the number of threads and wherever a flush falls.
TEST(StarTreePixelsTest, BatchedWritesDrawTheSamePixelsOnAnyNumberOfThreads) {
    constexpr int kW = 160, kH = 150;
    eng::SurfacePtr pictures[2] = {eng::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 37, 21)),
                                   eng::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 9, 60))};
    uint32_t seed = 11;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    // The upper 24 bits divided by 2^24 give a number from 0 up to, but not including, 1.
    auto unit = [&] { return (next() >> 8) / static_cast<double>(1u << 24); };
    for (auto& p : pictures) {
        cairo_surface_flush(p.get());
        const int w = cairo_image_surface_get_width(p.get()), h = cairo_image_surface_get_height(p.get());
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(p.get()) +
                                                    y * cairo_image_surface_get_stride(p.get()));
            for (int x = 0; x < w; ++x) {
                const uint32_t kind = (x / 5 + y) % 3, a = kind == 0 ? 0 : kind == 1 ? 255 : next() >> 24;
                const uint32_t c = a ? (next() >> 8) % (a + 1) : 0;
                row[x] = (a << 24) | (c << 16) | (c / 3 << 8) | (a - c);
            }
        }
        cairo_surface_mark_dirty(p.get());
    }
    // Lines of every direction, length and width (some far outside), boxes and pictures.
    struct Write {
        int kind;
        double a, b, c, d, width;
        eng::Color4F color;
    };
    // The list is made once and shared by all the runs, so they differ only in how the writes are
    // carried out.
    std::vector<Write> writes;
    for (int i = 0; i < 3000; ++i) {
        // Every tenth write starts within about 1000 pixels of the middle, mostly far outside the
        // image; the others start at most a few dozen pixels beyond its edges.
        const double spread = i % 10 == 0 ? 2000 : 220;
        // The shift leaves 24 bits, so the cast to int cannot turn negative and the remainder is
        // 0, 1 or 2.
        Write w{static_cast<int>(next() >> 8) % 3,
                unit() * spread - spread / 2 + 80,
                unit() * spread - spread / 2 + 75,
                unit() * 220 - 30,
                unit() * 220 - 35,
                0.3 + unit() * 4,
                eng::Color4F(unit(), unit(), unit(), i % 4 == 0 ? 1 : unit())};
        writes.push_back(w);
    }
    auto drawAll = [&](Canvas& c, int threads, bool batched) {
        // The thread count is set before the batch begins and set again after it ends, since it is
        // shared and would otherwise carry over.
        StarTreePixels::setThreads(threads);
        if (batched) StarTreePixels::beginBatch();
        for (size_t i = 0; i < writes.size(); ++i) {
            const Write& w = writes[i];
            // A new writer is made for each write, so a batch has to outlive the objects that fed
            // it.
            StarTreePixels p(c.cr);
            if (w.kind == 0) p.line(w.a, w.b, w.c, w.d, w.width, w.color);
            if (w.kind == 1)
                p.fillBox(w.a / 2, w.b / 2, w.a / 2 + w.width * 5, w.b / 2 + w.width * 3, w.color);
            if (w.kind == 2) {
                ASSERT_TRUE(
                    p.blit(pictures[i % 2].get(), static_cast<int>(w.c), static_cast<int>(w.d), w.color.a));
            }
            // With 3000 writes this falls after index 1000, in the middle of a batch. The writes
            // after it must still land on top of those before it.
            if (i == writes.size() / 3) StarTreePixels::flush();
        }
        if (batched) StarTreePixels::endBatch();
        StarTreePixels::setThreads(0);
    };
    auto bytes = [&](Canvas& c) {
        cairo_surface_flush(c.surface.get());
        const unsigned char* data = cairo_image_surface_get_data(c.surface.get());
        return std::vector<unsigned char>(data, data + cairo_image_surface_get_stride(c.surface.get()) * kH);
    };
    // One thread and no batch give the reference that the other runs are compared with.
    Canvas direct(kW, kH);
    drawAll(direct, 1, false);
    const std::vector<unsigned char> expected = bytes(direct);
    size_t inked = 0;
    // Steps by four bytes, one pixel at a time, and counts a pixel when either of its first two
    // bytes is no longer white.
    for (size_t i = 0; i < expected.size(); i += 4) inked += expected[i] != 255 || expected[i + 1] != 255;
    // An eighth of the bytes is half of the pixels. Without this check, runs that drew nothing
    // would also compare equal.
    EXPECT_GT(inked, expected.size() / 8);  // the writes cover much of the image
    for (int threads : {1, 2, 3, 4}) {
        Canvas batched(kW, kH);
        drawAll(batched, threads, true);
        // Comparing inside EXPECT_TRUE keeps a failure from printing both byte arrays.
        EXPECT_TRUE(bytes(batched) == expected) << threads << " threads";
    }
}
