// Zoom and fit: the canvas scales between 10 % and 200 % around a window point; hit tests, the
// tap slop, drops, the glide, centring and culling work in window pixels at every zoom; stored
// positions never change by zooming; each map keeps its zoom; the export is made at 100 %.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/SettingsStore.h"
#include "shell/AppManager.h"
#include "shell/SettingsKeys.h"
#include "tests/editor/TouchFixture.h"
#include "ui/Popup_NodeTap.h"

namespace {

class ZoomTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        map_ = addMap("Zoom");
        addNode(map_, 1, 0, 1, centre().x + 300, centre().y, "A");
        addNode(map_, 2, 0, 1, centre().x - 300, centre().y, "B");
    }
    // Where a node is drawn in the window.
    static eng::Vec2 onWindow(HelloWorld* editor, const SprtNode* node) {
        return editor->toWindow(node->getPosition());
    }
    static void ctrlKey(eng::KeyCode key) {
        eng::Director::getInstance()->getEventDispatcher()->dispatchKey(key, true, eng::keymod::CTRL);
        eng::Director::getInstance()->getEventDispatcher()->dispatchKey(key, false, eng::keymod::CTRL);
    }
    static void expectNear(eng::Vec2 a, eng::Vec2 b, float tolerance = 0.01f) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
    }
    int map_ = 0;
};

TEST_F(ZoomTest, ZoomKeepsThePointUnderThePointerAndIsKeptPerMap) {
    HelloWorld* editor = openMap(map_);
    const auto storedBefore = rows(map_);
    const eng::Vec2 pointer(200, 500);
    struct Case {
        float asked, got;
    };
    for (const Case c : {Case{0.5f, 0.5f}, Case{0.01f, 0.1f}, Case{1.7f, 1.7f}, Case{9.0f, 2.0f}}) {
        SCOPED_TRACE(c.asked);
        const eng::Vec2 under = editor->toCanvas(pointer);
        editor->zoomAround(pointer, c.asked);
        EXPECT_FLOAT_EQ(editor->canvasScale, c.got);
        EXPECT_FLOAT_EQ(editor->nodesLayer->getScaleX(), c.got);
        expectNear(editor->toCanvas(pointer), under, 0.05f);
        // What is drawn is where the canvas says it is.
        const SprtNode* a = byTitle(editor, "A");
        expectNear(editor->nodesLayer->convertToWorldSpace(a->getPosition()), onWindow(editor, a), 0.05f);
    }
    // The keys zoom around the window's centre; Ctrl+0 is 100 %. The centre-map button goes
    // back to 100 % with the root in the middle.
    editor->reset(nullptr);
    advance(0.5f);
    EXPECT_FLOAT_EQ(editor->canvasScale, 1.0f);
    EXPECT_FLOAT_EQ(openMap(map_)->canvasScale, 1.0f);  // and so it opens again
    editor = app()->screens.editor;
    ctrlKey(eng::KeyCode::MINUS);
    EXPECT_FLOAT_EQ(editor->canvasScale, 1 / HelloWorld::kZoomKeyFactor);
    ctrlKey(eng::KeyCode::EQUALS);
    ctrlKey(eng::KeyCode::EQUALS);
    EXPECT_FLOAT_EQ(editor->canvasScale, HelloWorld::kZoomKeyFactor);
    expectNear(onWindow(editor, editor->rootNode), centre(), 0.05f);
    ctrlKey(eng::KeyCode::DIGIT_0);
    EXPECT_FLOAT_EQ(editor->canvasScale, 1.0f);

    editor->zoomAround(pointer, 0.25f);
    EXPECT_EQ(rows(map_).at(1).x, storedBefore.at(1).x);  // zooming stores no position
    EXPECT_EQ(rows(map_).at(2).y, storedBefore.at(2).y);

    // Opened again, the map has its zoom, with the root in the middle; another map has 100 %.
    editor = openMap(map_);
    EXPECT_FLOAT_EQ(editor->canvasScale, 0.25f);
    expectNear(onWindow(editor, editor->rootNode), centre(), 0.05f);
    const int other = addMap("Other");
    editor = openMap(other);
    EXPECT_FLOAT_EQ(editor->canvasScale, 1.0f);
    // A new map made under the id of the zoomed one (deleted meanwhile) starts at 100 %.
    app()->writeDefaultMapSettings(map_, true);
    EXPECT_FLOAT_EQ(openMap(map_)->canvasScale, 1.0f);
}

TEST_F(ZoomTest, TapsDropsAndTheGlideFeelTheSameAtEveryZoom) {
    float glideAtFullSize = 0;
    for (const float zoom : {1.0f, 0.25f, 2.0f}) {
        SCOPED_TRACE(zoom);
        const int map = addMap("Zoom " + std::to_string(zoom));
        addNode(map, 1, 0, 1, centre().x + 300, centre().y, "A");
        addNode(map, 2, 0, 1, centre().x - 300, centre().y, "B");
        HelloWorld* editor = openMap(map);
        editor->zoomAround(centre(), zoom);
        SprtNode* a = byTitle(editor, "A");
        SprtNode* b = byTitle(editor, "B");

        // A finger that moves 9 window pixels on a node still taps it; the popup opens once
        // the node has slid to the window's centre.
        const eng::Vec2 at = onWindow(editor, a);
        down(at);
        advance(kFrame);
        move(at + eng::Vec2(9, 0));
        advance(kFrame);
        up(at + eng::Vec2(9, 0));
        advance(0.5f);
        EXPECT_EQ(editor->tappedNode, a);
        ASSERT_NE(editor->nodeTapPopup, nullptr);
        EXPECT_TRUE(editor->nodeTapPopup->isVisible());
        expectNear(onWindow(editor, a), centre(), 0.5f);
        editor->checkForSelecetedOpenNode();
        editor->showHideTappedOptions(false, nullptr);

        // The glide goes as far in window pixels as at 100 %.
        const eng::Vec2 rootBefore = onWindow(editor, editor->rootNode);
        swipe(eng::Vec2(300, 100), eng::Vec2(500, 100), 0.1f);
        advance(2.0f);
        const float glide = onWindow(editor, editor->rootNode).x - rootBefore.x;
        if (zoom == 1.0f) glideAtFullSize = glide;
        EXPECT_NEAR(glide, glideAtFullSize, 2.0f);
        EXPECT_GT(glide, 200);

        // A node dropped on another, by window points, becomes its child; what is stored are
        // canvas positions, whatever the zoom.
        editor->zoomAround(centre(), zoom);
        editor->reset(nullptr);
        advance(0.5f);
        editor->zoomAround(centre(), zoom);
        drag(onWindow(editor, a), onWindow(editor, b));
        advance(1.0f);
        SprtNode* moved = byTitle(editor, "A");  // the drop makes the node anew under its target
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->parent, b);
        const auto stored = rows(map);
        ASSERT_EQ(stored.count(moved->nodeId), 1u);
        EXPECT_EQ(stored.at(moved->nodeId).parentId, 2);
        EXPECT_NEAR(stored.at(moved->nodeId).x, moved->storedX, 0.01);
        EXPECT_NEAR(stored.at(2).x, centre().x - 300, 0.01);  // the target did not move
    }
}

TEST_F(ZoomTest, FitShowsTheWholeMapInTheWindow) {
    // The sample map of the first start, and a map of 1,000 nodes spread far beyond the window.
    const int sample = 1;
    const int grid = addMap("Grid");
    for (int i = 0; i < 1000; ++i) {
        addNode(grid, i + 1, 0, 1, centre().x + (i % 40 - 20) * 150.0f, centre().y + (i / 40 - 12) * 150.0f,
                numbered("n", i));
    }
    for (const int map : {sample, grid}) {
        SCOPED_TRACE(map);
        HelloWorld* editor = openMap(map, 2.0f);
        ASSERT_GT(editor->allNodes.size(), 20u);
        ctrlKey(eng::KeyCode::DIGIT_1);
        EXPECT_GE(editor->canvasScale, HelloWorld::kMinZoom);
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const auto& n : editor->allNodes) {
            const eng::Vec2 p = onWindow(editor, n.get());
            const float halfW = n->nodeWidth / 2 * editor->canvasScale;
            const float halfH = n->getContentSize().height / 2 * editor->canvasScale;
            left = std::min(left, p.x - halfW);
            right = std::max(right, p.x + halfW);
            bottom = std::min(bottom, p.y - halfH);
            top = std::max(top, p.y + halfH);
            EXPECT_TRUE(n->isVisible()) << n->title;
        }
        EXPECT_GE(left, 0);
        EXPECT_LE(right, app()->metrics.windowWidth);
        EXPECT_GE(bottom, 0);
        EXPECT_LE(top, app()->metrics.windowHeight);
        // It fills the window on one side, centred.
        const float filled = std::max((right - left) / app()->metrics.windowWidth,
                                      (top - bottom) / app()->metrics.windowHeight);
        EXPECT_NEAR(filled, HelloWorld::kFitShare, 0.01f);
        EXPECT_NEAR((left + right) / 2, centre().x, 1);
        EXPECT_NEAR((bottom + top) / 2, centre().y, 1);
    }
}

TEST_F(ZoomTest, CullingAndSmallTitlesFollowTheZoom) {
    addNode(map_, 3, 0, 1, centre().x + 2000, centre().y, "Far");
    HelloWorld* editor = openMap(map_);
    SprtNode* far = byTitle(editor, "Far");
    EXPECT_FALSE(far->isVisible());  // off the window at 100 %
    editor->zoomAround(centre(), 0.25f);
    EXPECT_TRUE(far->isVisible());
    EXPECT_TRUE(far->titleLabel->isVisible());  // 13 x 2 x 0.25 = 6.5 pixels
    // Its line is drawn out to it, far beyond where the window reaches at 100 %.
    float reach = 0;
    for (const auto& dot : editor->linesDrawNode->getDots()) reach = std::max(reach, dot.centre.x);
    EXPECT_GT(reach, far->getPositionX() - 100);
    editor->zoomAround(centre(), 0.1f);
    EXPECT_TRUE(far->isVisible());  // the pill is drawn, its title left out
    EXPECT_FALSE(far->titleLabel->isVisible());
    editor->zoomAround(centre(), 1.0f);
    EXPECT_FALSE(far->isVisible());
    // Panned to, at 100 % again, its title is drawn.
    editor->scrollCanvas(eng::Vec2(-2000, 0));
    ASSERT_TRUE(far->isVisible());
    EXPECT_TRUE(far->titleLabel->isVisible());
}

TEST_F(ZoomTest, TheExportPictureIsMadeAtFullSize) {
    HelloWorld* editor = openMap(map_);
    editor->createMap_Image();
    const float width = editor->captureWidth, height = editor->captureHeight;
    advance(kFrame);
    editor->zoomAround(eng::Vec2(100, 100), 0.3f);
    const eng::Vec2 layer = editor->nodesLayer->getPosition();
    editor->createMap_Image();
    EXPECT_FLOAT_EQ(editor->captureWidth, width);
    EXPECT_FLOAT_EQ(editor->captureHeight, height);
    EXPECT_FLOAT_EQ(editor->nodesLayer->getScaleX(), 1.0f);
    advance(kFrame);
    // The zoom is back once the capture is restored.
    EXPECT_FLOAT_EQ(editor->canvasScale, 0.3f);
    EXPECT_EQ(editor->nodesLayer->getPosition(), layer);
}

}  // namespace

// A wheel turn is many zoom steps: the settings file is written once the zoom has rested, and
// at once when the map is left, so nothing is lost and no step waits for the disk.
TEST_F(ZoomTest, TheZoomIsWrittenOnceItRestsAndAtOnceWhenTheMapIsLeft) {
    HelloWorld* editor = openMap(map_);
    const std::string key = AppManager::keyWithId(settings_keys::kCanvasZoom, map_);
    auto stored = [&] {
        return eng::SettingsStore::getInstance()->getIntegerForKey(key, AppManager::kFullZoom);
    };
    const eng::Vec2 pointer(200, 500);
    for (float scale : {0.9f, 0.8f, 0.7f}) {
        editor->zoomAround(pointer, scale);
        advance(HelloWorld::kZoomSaveDelay * 0.6f);
        EXPECT_EQ(stored(), AppManager::kFullZoom);  // still turning
    }
    advance(HelloWorld::kZoomSaveDelay * 0.6f);
    EXPECT_EQ(stored(), 700);
    editor->zoomAround(pointer, 0.5f);
    editor->gotoHome(nullptr);
    EXPECT_EQ(stored(), 500);
    EXPECT_FLOAT_EQ(openMap(map_)->canvasScale, 0.5f);
}
