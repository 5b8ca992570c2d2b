#pragma once

#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/CairoHandles.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FontResolver.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"
#include "engine/View.h"

namespace rendertest {

// A surface to draw into and read back, in the engine's window coordinates (y up).
class Canvas {
public:
    Canvas(int w, int h) : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), w_(w), h_(h) {
        renderer_ = std::make_unique<eng::Renderer>(surface_.get());
    }
    eng::Renderer& renderer() { return *renderer_; }
    cairo_surface_t* surface() const { return surface_.get(); }

    // Draws node (and its subtree) at its place in the world.
    void draw(eng::Node* node) {
        const eng::Node* parent = node->getParent();
        node->visit(*renderer_, parent ? parent->getNodeToWorldTransform() : eng::Affine::identity());
        cairo_surface_flush(surface_.get());
    }

    // Un-premultiplied colour of the pixel whose lower-left corner is (x, y), y up.
    eng::Color4B at(int x, int y) const { return pixel(surface_.get(), x, h_ - 1 - y); }

    // Bounds (y up) of the pixels whose alpha exceeds the threshold; empty size when none.
    eng::Rect inkBounds(int minAlpha = 64) const {
        int x0 = w_, y0 = h_, x1 = -1, y1 = -1;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (at(x, y).a > minAlpha) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        if (x1 < 0) return {};
        return eng::Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    }

    static eng::Color4B pixel(cairo_surface_t* s, int x, int rowFromTop) {
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        const uint32_t p = *reinterpret_cast<const uint32_t*>(data + rowFromTop * stride + x * 4);
        const uint8_t a = p >> 24;
        auto un = [a](uint32_t v) {
            return static_cast<uint8_t>(a ? std::min<uint32_t>(255, (v * 255 + a / 2) / a) : 0);
        };
        return {un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF), a};
    }

private:
    eng::SurfacePtr surface_;
    std::unique_ptr<eng::Renderer> renderer_;
    int w_, h_;
};

// Writes a PNG whose pixel (x, y) (y from the top) is colour(x, y).
inline void writePng(const std::string& path, int w, int h,
                     const std::function<eng::Color4B(int, int)>& colour) {
    eng::SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const eng::Color4B c = colour(x, y);
            auto pre = [&](uint8_t v) { return uint32_t(v) * c.a / 255; };
            *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) =
                uint32_t(c.a) << 24 | pre(c.r) << 16 | pre(c.g) << 8 | pre(c.b);
        }
    cairo_surface_mark_dirty(s.get());
    ASSERT_EQ(cairo_surface_write_to_png(s.get(), path.c_str()), CAIRO_STATUS_SUCCESS);
}

// Glyphs pango finds in no installed font (drawn as hex boxes) when text is laid out the way
// labels lay it out.
inline int unknownGlyphs(const std::string& text, const std::string& font, float pixelSize = 20) {
    eng::PangoLayoutPtr layout(pango_layout_new(eng::FontResolver::context()));
    eng::FontDescriptionPtr desc = eng::FontResolver::describe(font, pixelSize);
    pango_layout_set_font_description(layout.get(), desc.get());
    pango_layout_set_text(layout.get(), text.c_str(), -1);
    return pango_layout_get_unknown_glyphs_count(layout.get());
}

constexpr eng::Color4B solid(uint8_t r, uint8_t g, uint8_t b) {
    return {r, g, b, 255};
}

// A fresh engine with a 1200x670 view, a temporary asset and writable directory and the log
// collected.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        eng::Director::getInstance()->setView(eng::View::create("t", {1200, 670}));
        char tmpl[] = "/tmp/iw-render-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        eng::FileUtils::getInstance()->setAssetRoot(dir_);
        eng::FileUtils::getInstance()->setWritablePath(dir_);
        eng::TextureCache::getInstance()->removeAllTextures();
        eng::Log::setSink([this](const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        eng::Log::setSink(nullptr);
        eng::TextureCache::getInstance()->removeAllTextures();
        eng::Director::reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    std::string dir_;
    std::vector<std::string> log_;
};

}  // namespace rendertest
