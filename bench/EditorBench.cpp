// Costs of the map editor: opening a stored map, dropping it again for another, taking a subtree
// off the canvas, redrawing all connector lines, one frame drawn while the finger pans a map
// held wholly in memory, and pasting, deleting and dragging a 1,000-node subtree beside the
// same edits made one node at a time, and one keystroke of the search. Figures are per node where
// that is what grows with the map.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchApp.h"
#include "bench/BenchGridMap.h"
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/SettingsStore.h"
#include "engine/View.h"
#include "map/MapDocument.h"
#include "shell/AppManager.h"
#include "store/DatabaseManager.h"
#include "theme/LineColors.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kFrame = 1.0f / 60;
using bench_map::kCellHeight;
using bench_map::kCellWidth;
constexpr float kSettleSeconds = 1.2f;  // the appearance animation is over by then
constexpr size_t kSubtreeNodes = 1000;
constexpr float kGrowSeconds = 0.6f;  // the appearance animation's longest action

using bench_app::advance;

// One data directory with a database holding a map of each size, made once per process.
class BenchWorld {
public:
    static BenchWorld& get() {
        static BenchWorld world;
        return world;
    }

    // Opens the map of n nodes in a fresh editor scene and lets it settle.
    HelloWorld* open(int nodes) { return openMap(mapFor(nodes)); }
    // The same, with every fifth node cross-linked to another.
    HelloWorld* openLinked(int nodes) { return openMap(mapFor(nodes, kLinkEvery)); }

    // A map whose root has two branches of kBranchNodes nodes each (one on either side) and a
    // lone node below it, made once.
    static constexpr int kBranchMap = 99;
    static constexpr int kBranchNodes = 1000;
    static constexpr int kBranchId = 1, kOtherBranchId = kBranchNodes + 1, kLoneId = 2 * kBranchNodes + 1;
    HelloWorld* openBranches() {
        if (!branchesWritten_) writeBranches();
        branchesWritten_ = true;
        return openMap(kBranchMap);
    }

    // The store as it is now, put back by restoreStore (for benchmarks that edit it).
    void saveStore() {
        std::filesystem::copy_file(dir_ + "/Nodes.db", dir_ + "/saved.db",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void restoreStore() {
        std::filesystem::copy_file(dir_ + "/saved.db", dir_ + "/Nodes.db",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    static constexpr int kLinkEvery = 5;
    int mapFor(int nodes, int linkEvery = 0) {
        auto it = maps_.find({nodes, linkEvery});
        if (it != maps_.end()) return it->second;
        const int id = static_cast<int>(maps_.size()) + 100;
        writeMap(id, nodes, linkEvery);
        maps_[{nodes, linkEvery}] = id;
        return id;
    }

private:
    HelloWorld* openMap(int mapId) { return bench_app::openInEditor(mapId, kSettleSeconds); }

    BenchWorld() { dir_ = bench_app::prepare("editor-bench", kWidth, kHeight); }
    ~BenchWorld() { std::filesystem::remove_all(dir_); }

    void writeMap(int mapId, int nodes, int linkEvery) {
        bench_map::GridMap m;
        m.linkEvery = linkEvery;
        m.mapId = mapId;
        m.nodes = nodes;
        m.screenWidth = kWidth;
        m.screenHeight = kHeight;
        m.mapTitle = "Bench " + std::to_string(nodes);
        m.icons = true;
        bench_map::writeGridMap(dir_ + "/Nodes.db", m);
    }

    // Each branch is a ten-way tree on a grid of pill-sized cells on its side of the root.
    void writeBranches() {
        const std::string now = AppManager::sharedAppManager()->getCurrentTime();
        DatabaseManager::sharedDatabaseManager()->insertMapToDB(kBranchMap, "Branches", "", "", "Branches",
                                                                now, now, 0, -1, 0, "");
        sqlite3* db = nullptr;
        sqlite3_open((dir_ + "/Nodes.db").c_str(), &db);
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            db,
            "insert into table_node(node_id, root_id, parent_id, level_id, pos_x, pos_y, is_root, "
            "node_name, node_note, node_link, node_color, node_icon) values(?,?,?,?,?,?,0,?,'','',?,0)",
            -1, &st, nullptr);
        auto insert = [&](int id, int parent, int level, double x, double y) {
            const std::string title = "Node title " + std::to_string(id);
            sqlite3_bind_int(st, 1, id);
            sqlite3_bind_int(st, 2, kBranchMap);
            sqlite3_bind_int(st, 3, parent);
            sqlite3_bind_int(st, 4, level);
            sqlite3_bind_double(st, 5, x);
            sqlite3_bind_double(st, 6, y);
            sqlite3_bind_text(st, 7, title.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 8, 1 + id % 12);
            sqlite3_step(st);
            sqlite3_reset(st);
        };
        constexpr int kColumns = 40, kRowsAbove = 12;
        for (int side : {1, -1}) {
            const int first = side > 0 ? kBranchId : kOtherBranchId;
            std::vector<int> level(kBranchNodes, 1);
            for (int i = 0; i < kBranchNodes; ++i) {
                const int parentIndex = (i - 1) / 10;
                if (i > 0) level[i] = level[parentIndex] + 1;
                const double x = kWidth / 2.0 + side * (300 + kCellWidth * (i % kColumns));
                const double y = kHeight / 2.0 + kCellHeight * (i / kColumns - kRowsAbove);
                insert(first + i, i == 0 ? 0 : first + parentIndex, level[i], x, y);
            }
        }
        insert(kLoneId, 0, 1, kWidth / 2.0, kHeight / 2.0 - 300);
        sqlite3_finalize(st);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    std::string dir_;
    std::map<std::pair<int, int>, int> maps_;  // (nodes, link spacing) to map id
    bool branchesWritten_ = false;
};

// Time per one of count things done in each iteration.
benchmark::Counter perEach(int count) {
    return benchmark::Counter(count,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A window-sized picture the director draws each frame into.
class FrameTarget {
public:
    FrameTarget()
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight), cairo_surface_destroy),
          renderer_(surface_.get()) {}
    void frame() { eng::Director::getInstance()->mainLoop(kFrame, &renderer_); }

private:
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
    eng::Renderer renderer_;
};

// Runs an edit on a fresh copy of the branches map in every iteration: prepare (not timed) gets
// the freshly opened editor and returns the edit, which is timed.
template <class Prepare>
void editFreshBranches(benchmark::State& state, Prepare prepare) {
    BenchWorld& world = BenchWorld::get();
    world.openBranches();
    world.saveStore();
    for (auto _ : state) {
        state.PauseTiming();
        world.restoreStore();
        auto edit = prepare(world.openBranches());
        state.ResumeTiming();
        edit();
    }
    world.restoreStore();
}

// Editing a 1,000-node subtree in a map of 2,001 nodes (store on disk, screen updated), each
// edit from a freshly opened map with the store put back. The edits: a copy pasted under the
// lone node (placed, stored and shown), the subtree deleted, and the subtree dragged after a long
// press: one frame of the drag, and the release on empty canvas that stores every position.
void BM_PasteSubtree(benchmark::State& state) {
    editFreshBranches(state, [](HelloWorld* editor) {
        editor->selectedNode = editor->getNodeWithID(BenchWorld::kBranchId);
        editor->longPressOptionClicked(HelloWorld::kClipboardCopy);
        editor->selectedNode = editor->getNodeWithID(BenchWorld::kLoneId);
        return [editor] { editor->longPressOptionClicked(HelloWorld::kClipboardPaste); };
    });
    state.counters["per_node"] = perEach(BenchWorld::kBranchNodes);
}
BENCHMARK(BM_PasteSubtree)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_DeleteSubtree(benchmark::State& state) {
    editFreshBranches(state, [](HelloWorld* editor) {
        SprtNode* branch = editor->getNodeWithID(BenchWorld::kBranchId);
        return [editor, branch] { editor->deleteNode(branch); };
    });
    state.counters["per_node"] = perEach(BenchWorld::kBranchNodes);
}
BENCHMARK(BM_DeleteSubtree)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_DragSubtreeFrame(benchmark::State& state) {
    eng::EventDispatcher* input = eng::Director::getInstance()->getEventDispatcher();
    using Phase = eng::EventDispatcher::Phase;
    HelloWorld* editor = BenchWorld::get().openBranches();
    const eng::Vec2 at = editor->getNodeWithID(BenchWorld::kBranchId)->getPosition();
    input->dispatchTouch(Phase::BEGAN, at);
    advance(0.35f);  // the long press collects the subtree
    int frame = 0;
    for (auto _ : state) {
        input->dispatchTouch(Phase::MOVED, at + eng::Vec2(0, 20 + 100 * std::sin(frame++ * 0.05f)));
        editor->appLoop(kFrame);
    }
    input->dispatchTouch(Phase::CANCELLED, at);
    state.counters["per_node"] = perEach(static_cast<int>(editor->collectedNodes.size()));
    state.counters["dragged"] = static_cast<double>(editor->collectedNodes.size());
}
BENCHMARK(BM_DragSubtreeFrame)->Unit(benchmark::kMillisecond);

void BM_DragSubtreeRelease(benchmark::State& state) {
    eng::EventDispatcher* input = eng::Director::getInstance()->getEventDispatcher();
    using Phase = eng::EventDispatcher::Phase;
    size_t dragged = 0;
    editFreshBranches(state, [&](HelloWorld* editor) {
        const eng::Vec2 at = editor->getNodeWithID(BenchWorld::kBranchId)->getPosition();
        input->dispatchTouch(Phase::BEGAN, at);
        advance(0.35f);
        input->dispatchTouch(Phase::MOVED, at + eng::Vec2(0, 200));
        advance(kFrame);
        dragged = editor->collectedNodes.size();
        return [input, at] { input->dispatchTouch(Phase::ENDED, at + eng::Vec2(0, 200)); };
    });
    state.counters["per_node"] = perEach(BenchWorld::kBranchNodes);
    state.counters["dragged"] = static_cast<double>(dragged);
}
BENCHMARK(BM_DragSubtreeRelease)->Iterations(5)->Unit(benchmark::kMillisecond);

// The same writes made one edit at a time in the same map, each durable on its own: children
// added, leaves deleted, single positions stored (what a one-node drag writes).
constexpr int kOneByOne = 100;

void BM_AddChildrenOneByOne(benchmark::State& state) {
    editFreshBranches(state, [](HelloWorld* editor) {
        SprtNode* lone = editor->getNodeWithID(BenchWorld::kLoneId);
        return [editor, lone] {
            for (int i = 0; i < kOneByOne; ++i) editor->addNewNode(lone, "Child");
        };
    });
    state.counters["per_node"] = perEach(kOneByOne);
}
BENCHMARK(BM_AddChildrenOneByOne)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_DeleteLeavesOneByOne(benchmark::State& state) {
    editFreshBranches(state, [](HelloWorld* editor) {
        std::vector<SprtNode*> leaves;  // the last ids of the branch have no children
        for (int id = BenchWorld::kOtherBranchId - kOneByOne; id < BenchWorld::kOtherBranchId; ++id) {
            leaves.push_back(editor->getNodeWithID(id));
        }
        return [editor, leaves] {
            for (SprtNode* leaf : leaves) editor->deleteNode(leaf);
        };
    });
    state.counters["per_node"] = perEach(kOneByOne);
}
BENCHMARK(BM_DeleteLeavesOneByOne)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_StorePositionsOneByOne(benchmark::State& state) {
    BenchWorld::get().openBranches();
    DatabaseManager* store = DatabaseManager::sharedDatabaseManager();
    for (auto _ : state) {
        for (int id = BenchWorld::kBranchId; id < BenchWorld::kBranchId + kOneByOne; ++id) {
            store->updatePos(id, BenchWorld::kBranchMap, kWidth / 2.0f, kHeight / 2.0f);
        }
    }
    state.counters["per_node"] = perEach(kOneByOne);
}
BENCHMARK(BM_StorePositionsOneByOne)->Iterations(3)->Unit(benchmark::kMillisecond);

// From showMap to the last node plotted: the store read and every node built and placed.
void BM_OpenMap(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    BenchWorld& world = BenchWorld::get();
    HelloWorld* editor = world.open(nodes);
    const int mapId = world.mapFor(nodes);
    const int rootOnly = world.mapFor(1);
    for (auto _ : state) {
        // Start from an editor without nodes, as a freshly opened one is.
        state.PauseTiming();
        editor->showMap(rootOnly);
        state.ResumeTiming();
        editor->showMap(mapId);
        benchmark::DoNotOptimize(editor->allNodes.back().get());
    }
    state.counters["per_node"] = perEach(nodes);
    state.counters["nodes"] = static_cast<double>(editor->allNodes.size());
}
BENCHMARK(BM_OpenMap)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// From showMap of a one-node map to its root plotted, on an editor showing the map of n nodes:
// mostly every node of the big map taken off the canvas. Arg 1 says whether the big map still
// runs its appearance animation (1: re-plotted right after opening) or has settled (0).
void BM_ReplotMap(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const bool animating = state.range(1) != 0;
    BenchWorld& world = BenchWorld::get();
    HelloWorld* editor = world.open(nodes);
    const int mapId = world.mapFor(nodes);
    const int rootOnly = world.mapFor(1);
    editor->showMap(rootOnly);
    for (auto _ : state) {
        state.PauseTiming();
        editor->showMap(mapId);
        if (!animating) advance(kSettleSeconds);
        state.ResumeTiming();
        editor->showMap(rootOnly);
        benchmark::DoNotOptimize(editor->allNodes.back().get());
    }
    state.counters["per_node"] = perEach(nodes);
}
BENCHMARK(BM_ReplotMap)->ArgsProduct({{1000, 10000, 50000}, {1, 0}})->Unit(benchmark::kMillisecond);

// Leaving a settled map of n nodes for the home screen: the editor's teardown, the home screen
// built, and the frame in which it takes over (the editor's scene goes then).
void BM_GoHome(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    BenchWorld& world = BenchWorld::get();
    const int mapId = world.mapFor(nodes);
    for (auto _ : state) {
        state.PauseTiming();
        HelloWorld* editor = world.open(nodes);
        state.ResumeTiming();
        editor->gotoHome(nullptr);
        eng::Director::getInstance()->mainLoop(kFrame, nullptr);
    }
    state.counters["per_node"] = perEach(nodes);
    benchmark::DoNotOptimize(mapId);
}
BENCHMARK(BM_GoHome)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The frames of the appearance animation right after a map of n nodes opens (drawn, as the
// window shows them): what every frame costs while the nodes grow out of their parents.
void BM_AppearanceFrames(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    BenchWorld& world = BenchWorld::get();
    HelloWorld* editor = world.open(nodes);
    const int mapId = world.mapFor(nodes);
    const int rootOnly = world.mapFor(1);
    FrameTarget window;
    const int frames = static_cast<int>(std::lround(kGrowSeconds / kFrame));
    for (auto _ : state) {
        state.PauseTiming();
        editor->showMap(rootOnly);
        editor->showMap(mapId);
        state.ResumeTiming();
        for (int i = 0; i < frames; ++i) window.frame();
    }
    state.counters["per_frame"] = perEach(frames);
}
BENCHMARK(BM_AppearanceFrames)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The nodes of a subtree, breadth first from its top, at most `count` of them: the top is the
// node whose subtree is the smallest that still has `count` nodes.
std::vector<SprtNode*> subtreeOf(HelloWorld* editor, size_t count) {
    std::map<SprtNode*, std::vector<SprtNode*>> children;
    std::map<SprtNode*, size_t> size;
    for (const auto& n : editor->allNodes) {
        size[n.get()] = 1;
        if (n->parent && n->parent != n.get()) children[n->parent].push_back(n.get());
    }
    // Children are plotted after their parents: sizes add up backwards.
    for (auto it = editor->allNodes.rbegin(); it != editor->allNodes.rend(); ++it) {
        SprtNode* n = it->get();
        if (n->parent && n->parent != n) size[n->parent] += size[n];
    }
    SprtNode* top = editor->rootNode;
    for (const auto& [n, s] : size) {
        if (s >= count && s < size[top]) top = n;
    }
    std::vector<SprtNode*> out{top};
    for (size_t i = 0; i < out.size() && out.size() < count; ++i) {
        for (SprtNode* c : children[out[i]]) {
            if (out.size() < count) out.push_back(c);
        }
    }
    return out;
}

// Taking a subtree of 1,000 nodes (with their cleanup) off the canvas of a settled map of n nodes:
// arg 1 is 1 for one sweep (removeChildren), 0 for one removeChild a node.
void BM_RemoveSubtree(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const bool sweep = state.range(1) != 0;
    HelloWorld* editor = BenchWorld::get().open(nodes);
    const std::vector<SprtNode*> subtree = subtreeOf(editor, kSubtreeNodes);
    const std::vector<eng::Node*> listed(subtree.begin(), subtree.end());
    std::vector<int> z;
    for (SprtNode* n : subtree) z.push_back(n->getLocalZOrder());
    eng::Node* layer = editor->nodesLayer;
    for (auto _ : state) {
        if (sweep) {
            layer->removeChildren(listed, true);
        } else {
            for (SprtNode* n : subtree) layer->removeChild(n, true);
        }
        state.PauseTiming();
        for (size_t i = 0; i < subtree.size(); ++i) layer->addChild(subtree[i], z[i]);
        state.ResumeTiming();
    }
    state.counters["per_node"] = perEach(static_cast<int>(subtree.size()));
    state.counters["removed"] = static_cast<double>(subtree.size());
}
BENCHMARK(BM_RemoveSubtree)->ArgsProduct({{1000, 10000, 50000}, {0, 1}})->Unit(benchmark::kMillisecond);

// One drawLines() of the whole map. Arg 1 is the line style; arg 2 says whether lines off the
// window are skipped (the editor's normal case) or all drawn (a whole-map capture).
void BM_DrawLines(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    HelloWorld* editor = BenchWorld::get().open(nodes);
    editor->lineType = static_cast<int>(state.range(1));
    editor->cullLinesToWindow = state.range(2) != 0;
    size_t drawn = 0;
    for (auto _ : state) {
        editor->drawLines();
        drawn = editor->linesDrawNode->getDots().size() + editor->linesDrawNode->getSegments().size();
    }
    editor->cullLinesToWindow = true;
    state.counters["per_node"] = perEach(nodes);
    state.counters["shapes"] = static_cast<double>(drawn);
}
BENCHMARK(BM_DrawLines)
    ->ArgsProduct({{1000, 5000},
                   {line_colors::kStraight, line_colors::kDotted, line_colors::kCurved},
                   {1, 0}})
    ->Unit(benchmark::kMicrosecond);

// One frame while a finger drags a node of the map, or (arg 2 = 1) pans the map from an empty
// spot between the grid's pills: the touch move, the editor's step (the node moved, or every
// node placed and culled; the lines redrawn) and drawing the window.
void BM_PanFrame(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const bool linked = state.range(1) != 0;
    const bool canvas = state.range(2) != 0;
    // Arg 2 = 2: a node of the map changed before every frame (its title, its place), as after
    // an edit; they add up to a hundred nodes asked besides the cells.
    const bool edited = state.range(2) == 2;
    HelloWorld* editor = linked ? BenchWorld::get().openLinked(nodes) : BenchWorld::get().open(nodes);
    editor->lineType = line_colors::kCurved;
    FrameTarget window;
    eng::Director* director = eng::Director::getInstance();
    eng::EventDispatcher* input = director->getEventDispatcher();
    const eng::Vec2 start = canvas ? eng::Vec2(kWidth / 2.0f + bench_map::kCellWidth / 2,
                                               kHeight / 2.0f + bench_map::kCellHeight / 2)
                                   : eng::Vec2(kWidth / 2.0f + 1, kHeight / 2.0f + 200);
    input->dispatchTouch(eng::EventDispatcher::Phase::BEGAN, start);
    int frame = 0;
    for (auto _ : state) {
        const float swing = 200 * std::sin(frame++ * 0.05f);
        input->queueTouch(eng::EventDispatcher::Phase::MOVED, start + eng::Vec2(swing, swing / 2));
        if (edited) editor->canvasNodeChanged(editor->allNodes[1 + frame % 100].get());
        window.frame();
    }
    input->dispatchTouch(eng::EventDispatcher::Phase::ENDED, start);
    int visible = 0;
    for (const auto& n : editor->allNodes) visible += n->isVisible();
    state.counters["visible_nodes"] = visible;
    state.counters["dots"] = static_cast<double>(editor->linesDrawNode->getDots().size());
}
// With links: every fifth node cross-linked (200 links on the 1,000-node map).
BENCHMARK(BM_PanFrame)
    ->ArgsProduct({{1000, 10000, 100000}, {0}, {0, 1, 2}})
    ->Args({1000, 1, 0})
    ->Unit(benchmark::kMillisecond);

// One child added by the user right after another edit (here a node's place changed), on maps
// of 1k, 10k and 100k nodes: the free-spot search files the map's boxes again first.
void BM_AddChildAfterEdit(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    HelloWorld* editor = BenchWorld::get().open(nodes);
    SprtNode* parent = editor->allNodes[nodes / 2].get();
    SprtNode* edited = editor->allNodes[nodes / 3].get();
    for (auto _ : state) {
        editor->canvasNodeChanged(edited);
        editor->addNewNode(parent, "Child");
        state.PauseTiming();
        advance(kSettleSeconds);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddChildAfterEdit)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The frames while one child the user added grows in, on maps of 1k, 10k and 100k nodes.
void BM_ChildGrowFrames(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    HelloWorld* editor = BenchWorld::get().open(nodes);
    FrameTarget window;
    SprtNode* parent = editor->rootNode;
    const int frames = static_cast<int>(std::lround(3 * editor->generationDuration / kFrame)) + 2;
    for (auto _ : state) {
        state.PauseTiming();
        editor->addNewNode(parent, "Child");
        state.ResumeTiming();
        for (int i = 0; i < frames; ++i) window.frame();
    }
    state.counters["per_frame"] = perEach(frames);
}
BENCHMARK(BM_ChildGrowFrames)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// One step of a wheel zoom (Ctrl and the wheel) around a point off the centre, swinging between
// 60 % and 140 %, and the frame drawn: the transform, the cull and the lines.
void BM_ZoomStep(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    HelloWorld* editor = BenchWorld::get().open(nodes);
    FrameTarget window;
    const eng::Vec2 at(kWidth * 0.4f, kHeight * 0.6f);
    int frame = 0;
    for (auto _ : state) {
        editor->zoomAround(at, 1.0f + 0.4f * std::sin(frame++ * 0.1f));
        window.frame();
    }
    editor->zoomAround(at, 1.0f);
    int visible = 0;
    for (const auto& n : editor->allNodes) visible += n->isVisible();
    state.counters["visible_nodes"] = visible;
}
BENCHMARK(BM_ZoomStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A tap: the finger going down and lifting at once, on an empty spot between the grid's pills
// (arg 1 = 0) or on a node (1, which selects it; its centring move is stopped untimed): what the
// editor does on a touch before any move.
void BM_Tap(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const bool onNode = state.range(1) != 0;
    HelloWorld* editor = BenchWorld::get().open(nodes);
    eng::Director* director = eng::Director::getInstance();
    eng::EventDispatcher* input = director->getEventDispatcher();
    const eng::Vec2 at = onNode ? eng::Vec2(kWidth / 2.0f + 1, kHeight / 2.0f + 200)
                                : eng::Vec2(kWidth / 2.0f + bench_map::kCellWidth / 2,
                                            kHeight / 2.0f + bench_map::kCellHeight / 2);
    for (auto _ : state) {
        input->dispatchTouch(eng::EventDispatcher::Phase::BEGAN, at);
        input->dispatchTouch(eng::EventDispatcher::Phase::ENDED, at);
        state.PauseTiming();
        editor->cancelAutoRootNodeMove();
        editor->showHideTappedOptions(false, nullptr);
        editor->checkForSelecetedOpenNode();
        state.ResumeTiming();
    }
    state.counters["per_node"] = perEach(nodes);
}
BENCHMARK(BM_Tap)->ArgsProduct({{1000, 10000, 100000}, {0, 1}})->Unit(benchmark::kMicrosecond);

// One typed letter, from the text before it to the list updated and the rows in view built, on
// maps of 1k, 10k and 100k nodes (titles "Node title N"). Kind 0: "n" typed into the empty box
// (every node matches); 1: "node" after "nod" (every node matches); 2: "title 99" after
// "title 9" (about one node in a hundred); 3: "n" just after a node was renamed. Not a
// keystroke, 4: the search box tapped after the map was read again, where the search gathers
// the titles anew.
void BM_SearchKeystroke(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const int kind = static_cast<int>(state.range(1));
    HelloWorld* editor = BenchWorld::get().open(nodes);
    static const char* const kBefore[] = {"", "nod", "title 9", "", ""};
    static const char* const kTyped[] = {"n", "node", "title 99", "n", "n"};
    const std::string before = kBefore[kind], query = kTyped[kind];
    SprtNode* renamed = editor->getNodeWithID(1);
    const std::string title = renamed->title;
    // The first search after the map opened, as a user's first letter would be.
    editor->searchTextChanged(query);
    for (auto _ : state) {
        state.PauseTiming();
        editor->searchTextChanged("");
        editor->searchTextChanged(before);
        if (kind == 3) {
            renamed->updateTitle(renamed->title == title ? title + " renamed" : title);
            editor->storeNodeText(renamed);
        }
        if (kind == 4) {
            MapModel& model = editor->document().model();
            model.load(*DatabaseManager::sharedDatabaseManager(), model.mapId());
        }
        state.ResumeTiming();
        if (kind == 4) {
            benchmark::DoNotOptimize(&editor->searchIndex());
        } else {
            editor->searchTextChanged(query);
        }
    }
    state.counters["per_node"] = perEach(nodes);
    state.counters["results"] = static_cast<double>(editor->searchResults.size());
    editor->searchTextChanged("");
    if (renamed->title != title) {
        renamed->updateTitle(title);
        editor->storeNodeText(renamed);
    }
}
BENCHMARK(BM_SearchKeystroke)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1, 2, 3, 4}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
