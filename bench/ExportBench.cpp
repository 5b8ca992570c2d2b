// Costs of exporting an open map: capturing the whole map into the picture and saving it (with
// the restore on the next frame), the PDF of picture and outline, and the outline files.
// Figures are per node.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "bench/BenchApp.h"
#include "bench/BenchGridMap.h"
#include "editor/HelloWorld.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/View.h"
#include "export/MapPdfWriter.h"
#include "shell/AppManager.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

using bench_app::advance;
using bench_app::kFrame;

// One data directory with a grid map of the given size, opened in the editor.
class ExportWorld {
public:
    static ExportWorld& get() {
        static ExportWorld world;
        return world;
    }
    HelloWorld* open(int nodes) {
        if (nodes != nodes_) {
            bench_map::GridMap m;
            m.mapId = ++lastMap_;
            m.nodes = nodes;
            m.screenWidth = kWidth;
            m.screenHeight = kHeight;
            m.mapTitle = "Bench " + std::to_string(nodes);
            m.icons = true;
            m.noteEveryThird = true;
            bench_map::writeGridMap(dir_ + "/Nodes.db", m);
            nodes_ = nodes;
            bench_app::openInEditor(m.mapId);
        }
        return AppManager::sharedAppManager()->screens.editor;
    }
    const std::string& dir() const { return dir_; }

private:
    ExportWorld() { dir_ = bench_app::prepare("export-bench", kWidth, kHeight); }
    ~ExportWorld() { std::filesystem::remove_all(dir_); }

    std::string dir_;
    int nodes_ = 0;
    int lastMap_ = 100;
};

// The picture of the whole map: bounds, shift, drawing every node and line into a texture of up
// to 3950 x 3950 points, the PNG file, and the restore frame.
void BM_CaptureAndSavePicture(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    HelloWorld* editor = ExportWorld::get().open(nodes);
    for (auto _ : state) {
        editor->createMap_Image();
        advance(kFrame);
    }
    state.counters["per_node"] = bench_app::perItem(nodes);
    state.counters["width"] = editor->captureWidth;
    state.counters["height"] = editor->captureHeight;
    if (!editor->capturePictureSaved) state.SkipWithError("the picture was not saved");
}
BENCHMARK(BM_CaptureAndSavePicture)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The PDF of an exported map: the captured picture on page one, then the outline of every node.
void BM_WritePdf(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    HelloWorld* editor = ExportWorld::get().open(nodes);
    editor->createMap_Image();
    advance(kFrame);
    MapOutline outline = editor->mapOutline();
    outline.name = "Bench";
    const std::string dir = ExportWorld::get().dir();
    // The picture in memory, as the export hands it over.
    cairo_surface_t* picture = cairo_image_surface_create_from_png((dir + "/Arborix").c_str());
    int pages = 0;
    for (auto _ : state) {
        pages = MapPdfWriter::write(dir + "/bench.pdf", picture, outline);
    }
    cairo_surface_destroy(picture);
    state.counters["per_node"] = bench_app::perItem(nodes);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_WritePdf)->Arg(1000)->Unit(benchmark::kMillisecond);

// The whole PDF export as the sheet asks for it: the hierarchy text, the capture and its picture
// file, the PDF of picture and outline, and the restore frame.
void BM_ExportPdf(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    HelloWorld* editor = ExportWorld::get().open(nodes);
    for (auto _ : state) {
        editor->createMap_PDF();
        advance(kFrame);
    }
    if (!editor->exportFileWritten) state.SkipWithError("the PDF was not written");
    state.counters["per_node"] = bench_app::perItem(nodes);
}
BENCHMARK(BM_ExportPdf)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The open map as an outline: every node read from the model, in order, with its cross-links.
void BM_OutlineOfMap(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    HelloWorld* editor = ExportWorld::get().open(nodes);
    size_t outlined = 0;
    for (auto _ : state) {
        const MapOutline outline = editor->mapOutline();
        outlined = outline.nodes.size();
    }
    state.counters["per_node"] = bench_app::perItem(nodes);
    if (outlined != static_cast<size_t>(nodes)) state.SkipWithError("the outline misses nodes");
}
BENCHMARK(BM_OutlineOfMap)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The OPML export as the sheet asks for it: the outline, its text and the file.
void BM_ExportOpml(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    HelloWorld* editor = ExportWorld::get().open(nodes);
    for (auto _ : state) {
        editor->createMap_Outline(HelloWorld::kExportOpml);
    }
    if (!editor->exportFileWritten) state.SkipWithError("the OPML file was not written");
    state.counters["per_node"] = bench_app::perItem(nodes);
}
BENCHMARK(BM_ExportOpml)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
