// Cost of one frame of a large map: N pills (an image and a title each) and N dotted lines,
// spread over an area many windows wide, panned a little between frames as a finger would.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <random>

#include "engine/CairoHandles.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/View.h"

using namespace eng;

namespace {

constexpr int kWinW = 1280, kWinH = 720;
// The map covers 6 x 6 windows, so most of it is off screen at any time.
constexpr float kAreaW = 6.f * kWinW, kAreaH = 6.f * kWinH;
constexpr float kLineLength = 200;  // a child distance
constexpr int kDotsPerLine = 40;
constexpr float kDotRadius = 3.2f;  // the curved style's dots
constexpr Size kPillSize{120, 40};
constexpr Vec2 kPanStep{3, 2};   // pixels per frame
constexpr int kPanFrames = 120;  // then back the other way

RefPtr<Texture2D> makePillTexture() {
    const int w = int(kPillSize.width), h = int(kPillSize.height);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    CairoPtr cr(cairo_create(s));
    const double r = h / 2.0 - 2;
    cairo_new_sub_path(cr.get());
    cairo_arc(cr.get(), h / 2.0, h / 2.0, r, M_PI / 2, 3 * M_PI / 2);
    cairo_arc(cr.get(), w - h / 2.0, h / 2.0, r, -M_PI / 2, M_PI / 2);
    cairo_close_path(cr.get());
    cairo_set_source_rgb(cr.get(), 0.96, 0.96, 0.96);
    cairo_fill_preserve(cr.get());
    cairo_set_source_rgb(cr.get(), 0.2, 0.5, 0.9);
    cairo_set_line_width(cr.get(), 3);
    cairo_stroke(cr.get());
    cr.reset();
    cairo_surface_flush(s);
    return Texture2D::createWithSurface(s);
}

struct Map {
    RefPtr<Scene> scene;
    Node* world = nullptr;  // what the pan moves
    std::vector<Sprite*> pills;
    DrawNode* lines = nullptr;
};

Map buildMap(int n, Texture2D* pill) {
    Map m;
    m.scene = Scene::create();
    m.world = m.scene->addChild(Node::create());
    m.lines = m.world->addChild(DrawNode::create(), -1);
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> ux(0, kAreaW), uy(0, kAreaH), angle(0, 2 * float(M_PI));
    for (int i = 0; i < n; ++i) {
        const Vec2 at(ux(rng), uy(rng));
        Sprite* s = m.world->addChild(Sprite::createWithTexture(pill));
        s->setPosition(at);
        Label* title = s->addChild(Label::createWithSystemFont("Node " + std::to_string(i), "HelveticaNeue",
                                                               14, {100, 0}, TextHAlignment::CENTER));
        title->setColor({40, 40, 40});
        title->setPosition(kPillSize.width / 2, kPillSize.height / 2);
        m.pills.push_back(s);

        // A curved line towards a child, drawn as the editor draws it: a dot every step.
        const float a = angle(rng), step = kLineLength / kDotsPerLine;
        float wave = 0;
        for (int d = 0; d < kDotsPerLine; ++d, wave += 0.13f) {
            const float f = step * d;
            m.lines->drawDot({at.x + std::cos(a) * f, at.y + 10 * std::sin(wave) + std::sin(a) * f},
                             kDotRadius, Color4F(0.9f, 0.4f, 0.2f, 1));
        }
    }
    return m;
}

// What the frame shows: pills and dots that touch the window.
int countVisible(const Map& m, const Rect& view) {
    int visible = 0;
    const Affine worldToWin = m.world->getNodeToWorldTransform();
    for (const Sprite* s : m.pills) visible += worldToWin.applyRect(s->getBoundingBox()).intersectsRect(view);
    for (const DrawNode::Dot& d : m.lines->getDots()) {
        const Vec2 p = worldToWin.apply(d.centre);
        visible += Rect(p.x - d.radius, p.y - d.radius, 2 * d.radius, 2 * d.radius).intersectsRect(view);
    }
    return visible;
}

// The director started over, with a window of the bench's size.
Director* freshDirector() {
    Director::reset();
    Director* director = Director::getInstance();
    director->setView(View::create("bench", Size(kWinW, kWinH)));
    return director;
}

// The scene runs, and its first frame is drawn (glyph caches and dot images made).
void firstFrame(Director* director, Scene* scene, Renderer& renderer) {
    director->runWithScene(scene);
    director->mainLoop(1.f / 60, nullptr);  // the scene takes over
    director->drawScene(renderer);
}

void BM_Frame(benchmark::State& state) {
    const int n = int(state.range(0));
    Director* director = freshDirector();
    RefPtr<Texture2D> pill = makePillTexture();
    Map map = buildMap(n, pill.get());
    // Start over the middle of the map.
    const Vec2 start(-(kAreaW - kWinW) / 2, -(kAreaH - kWinH) / 2);
    map.world->setPosition(start);
    SurfacePtr target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWinW, kWinH));
    Renderer renderer(target.get());
    firstFrame(director, map.scene.get(), renderer);

    int frame = 0;
    double visibleTotal = 0;
    for (auto _ : state) {
        const int leg = (frame / kPanFrames) % 2 ? -1 : 1;
        map.world->setPosition(map.world->getPosition() + kPanStep * float(leg));
        ++frame;
        director->drawScene(renderer);
        state.PauseTiming();
        visibleTotal += countVisible(map, renderer.getViewRect());
        state.ResumeTiming();
    }
    state.counters["visible"] = benchmark::Counter(visibleTotal / std::max(frame, 1));
    state.counters["per_visible"] =
        benchmark::Counter(visibleTotal, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    map = Map();
    Director::reset();
}

// The editor's way with a big map: one layer holds a sprite for every node, and only those in
// the window (about 35) are shown; the rest stay hidden.
constexpr int kShown = 35;

struct SparseLayer {
    RefPtr<Scene> scene;
    Layer* layer = nullptr;
    std::vector<Sprite*> pills;
};

SparseLayer buildSparseLayer(int n, Texture2D* pill) {
    SparseLayer m;
    m.scene = Scene::create();
    m.layer = m.scene->addChild(Layer::create());
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> ux(0, kAreaW), uy(0, kAreaH);
    const int every = std::max(1, n / kShown);
    for (int i = 0; i < n; ++i) {
        Sprite* s = m.layer->addChild(Sprite::createWithTexture(pill));
        m.pills.push_back(s);
        if (i % every == 0 && i / every < kShown) {
            // In the window, with a title as a node shows it.
            const int k = i / every;
            s->setPosition(60 + float(k % 7) * 170, 40 + float(k / 7) * 130);
            Label* title = s->addChild(Label::createWithSystemFont(
                "Node " + std::to_string(i), "HelveticaNeue", 14, {100, 0}, TextHAlignment::CENTER));
            title->setPosition(kPillSize.width / 2, kPillSize.height / 2);
        } else {
            s->setPosition(ux(rng), uy(rng));
            s->setVisible(false);
        }
    }
    return m;
}

// One pan frame over such a layer: the layer moves, the node shown last frame is hidden again and
// another shown (nodes crossing the window's edge), and the frame is drawn.
void BM_SparseLayerFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    Director* director = freshDirector();
    RefPtr<Texture2D> pill = makePillTexture();
    SparseLayer map = buildSparseLayer(n, pill.get());
    SurfacePtr target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWinW, kWinH));
    Renderer renderer(target.get());
    firstFrame(director, map.scene.get(), renderer);

    int frame = 0;
    Sprite* crossing = nullptr;
    for (auto _ : state) {
        const int leg = (frame / kPanFrames) % 2 ? -1 : 1;
        map.layer->setPosition(map.layer->getPosition() + kPanStep * float(leg));
        if (crossing) crossing->setVisible(false);
        crossing = map.pills[size_t(frame) * 7919 % map.pills.size()];
        crossing = crossing->isVisible() ? nullptr : crossing;
        if (crossing) crossing->setVisible(true);
        ++frame;
        director->drawScene(renderer);
    }
    state.counters["per_child"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    map = SparseLayer();
    Director::reset();
}

// A finger coming down on such a layer: the touch is offered to the layer's listener and to a
// few others above it (a bar and its buttons), none of which claims it.
void BM_SparseLayerTouchDown(benchmark::State& state) {
    const int n = int(state.range(0));
    Director* director = freshDirector();
    RefPtr<Texture2D> pill = makePillTexture();
    SparseLayer map = buildSparseLayer(n, pill.get());
    Layer* bar = map.scene->addChild(Layer::create(), 1);
    EventDispatcher* input = director->getEventDispatcher();
    auto listenOn = [&](Node* node) {
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [](Touch*, Event*) { return false; };
        input->addEventListenerWithSceneGraphPriority(l, node);
    };
    listenOn(map.layer);
    listenOn(bar);
    for (int i = 0; i < 4; ++i) listenOn(bar->addChild(Sprite::createWithTexture(pill.get())));
    director->runWithScene(map.scene);
    director->mainLoop(1.f / 60, nullptr);

    const Vec2 at(kWinW / 2.f, kWinH / 2.f);
    for (auto _ : state) {
        input->dispatchTouch(EventDispatcher::Phase::BEGAN, at);
        input->dispatchTouch(EventDispatcher::Phase::ENDED, at);
    }
    map = SparseLayer();
    Director::reset();
}

}  // namespace

BENCHMARK(BM_SparseLayerFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SparseLayerTouchDown)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
