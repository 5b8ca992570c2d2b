#pragma once

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/View.h"

namespace coretest {

constexpr float kFrame = 1.0f / 60;
constexpr eng::Size kWindow{1200, 670};

// A fresh engine with a window and a running scene; steps virtual time frame by frame.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        director()->setView(eng::View::create("t", kWindow));
        eng::Log::setSink([](const std::string&) {});
        scene = eng::Scene::create();
        director()->runWithScene(scene);
    }
    void TearDown() override {
        scene.reset();
        eng::Director::reset();
        eng::Log::setSink(nullptr);
    }

    static eng::Director* director() { return eng::Director::getInstance(); }
    static eng::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->mainLoop(kFrame, nullptr);
    }
    static void touch(eng::EventDispatcher::Phase p, eng::Vec2 at) { dispatcher()->dispatchTouch(p, at); }
    static void tap(eng::Vec2 at) {
        touch(eng::EventDispatcher::Phase::BEGAN, at);
        touch(eng::EventDispatcher::Phase::ENDED, at);
    }

    eng::RefPtr<eng::Scene> scene;
};

// A plain PNG of one colour under the temporary directory (written whole, then renamed into
// place, so tests running in parallel never read half a file).
inline std::string solidPng(int w, int h) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string name = "iw-core-" + std::to_string(w) + "x" + std::to_string(h) + ".png";
    const std::string path = (dir / name).string();
    if (!std::filesystem::exists(path)) {
        const std::string tmp = path + "." + std::to_string(getpid()) + ".tmp";
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgba(cr, 0.2, 0.4, 0.8, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(s, tmp.c_str());
        cairo_surface_destroy(s);
        std::error_code ec;
        std::filesystem::rename(tmp, path, ec);
    }
    return path;
}

}  // namespace coretest
