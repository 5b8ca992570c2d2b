// The editor with its menu bar, a map laid out by the test, the export sheet, the saving
// targets with the program launcher replaced, and the user's folders in the test's directory.
#pragma once

#include <cairo.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/HelloWorld.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/ProgramLauncher.h"
#include "tests/ui/HudFixture.h"
#include "ui/ExportPopup.h"
#include "ui/WaitingPopup.h"

struct PngDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Png = std::unique_ptr<cairo_surface_t, PngDeleter>;

struct Rgba {
    int r, g, b, a;
};

class ExportTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR", "PATH"}) {
            const char* v = std::getenv(name);
            savedEnv_[name] = v ? std::optional<std::string>(v) : std::nullopt;
        }
        // The user's folders live in the test's directory, never in the real home.
        home_ = dir_ + "/home";
        std::filesystem::create_directories(home_);
        ::setenv("HOME", home_.c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_PICTURES_DIR");
        eng::ProgramLauncher::hook = [this](const std::vector<std::string>& argv, std::string&) {
            launches_.push_back(argv);
            return true;
        };
        eng::Log::setSink([this](const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        eng::Log::setSink(nullptr);
        eng::ProgramLauncher::hook = nullptr;
        for (const auto& [name, value] : savedEnv_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        HudTest::TearDown();
    }

    // A map named "Export map" whose root is alone; nodes are added by the test and opened.
    int newMap(const std::string& name = "Export map") {
        map_ = addMap(name);
        return map_;
    }
    HelloWorld* open() {
        editor_ = openMap(map_, 1.5f);
        hud_ = editor_ ? editor_->hud : nullptr;
        return editor_;
    }

    // Opens the sheet and lets it rise.
    ExportPopup* openSheet() {
        editor_->plotExportPopup();
        advance(0.5f);
        return editor_->exportPopup;
    }

    std::string writable() const { return dir_ + "/"; }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }
    static std::string readAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static Png readPng(const std::string& path) {
        return Png(cairo_image_surface_create_from_png(path.c_str()));
    }
    static bool isPng(const Png& png) { return cairo_surface_status(png.get()) == CAIRO_STATUS_SUCCESS; }
    static int width(const Png& png) { return cairo_image_surface_get_width(png.get()); }
    static int height(const Png& png) { return cairo_image_surface_get_height(png.get()); }
    // The pixel at (x, y), y up from the picture's bottom edge; premultiplied channels.
    static Rgba pixel(const Png& png, int x, int y) {
        cairo_surface_flush(png.get());
        const unsigned char* data = cairo_image_surface_get_data(png.get());
        const int stride = cairo_image_surface_get_stride(png.get());
        const int row = height(png) - 1 - y;
        const uint32_t p = *reinterpret_cast<const uint32_t*>(data + row * stride + x * 4);
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>(p & 0xFF), static_cast<int>(p >> 24)};
    }
    static bool isWhite(Rgba c) { return c.a == 255 && c.r == 255 && c.g == 255 && c.b == 255; }
    // How many pixels of the box (y up) are not the colour given.
    static int pixelsOtherThan(const Png& png, int x0, int y0, int x1, int y1, Rgba colour) {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height(png), y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width(png), x1); ++x) {
                const Rgba c = pixel(png, x, y);
                if (c.r != colour.r || c.g != colour.g || c.b != colour.b || c.a != colour.a) ++n;
            }
        return n;
    }
    // Where a point of the editor (before the capture) lands in the picture, at scale 1.
    eng::Vec2 inPicture(eng::Vec2 p) const {
        return eng::Vec2(p.x - editor_->captureShift.x, p.y - editor_->captureShift.y);
    }

    bool logged(const std::string& part) const {
        for (const auto& l : log_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::string home_;
    std::vector<std::vector<std::string>> launches_;
    std::vector<std::string> log_;
    std::map<std::string, std::optional<std::string>> savedEnv_;
};
