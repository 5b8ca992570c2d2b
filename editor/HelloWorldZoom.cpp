/*
 * Converts between window points and canvas points and changes the scale of the node layer for
 * keys, fitting, reopening a map and captures. The state shared by it all is canvasScale and the
 * layer's position, which must change together because both conversions read them. Zooming about a
 * point and restoring go through setZoomTransform, which also refreshes what is shown; a capture
 * sets whole size directly and later puts the saved view back. A zoom the user makes waits in one
 * pending record until a timer, or the next restore, writes it to the settings.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/SettingsStore.h"
#include "shell/AppManager.h"
#include "shell/SettingsKeys.h"

// --- zoom and fit ---

namespace {
constexpr float kMilli = 1000;
constexpr int kFitRounds = 64;  // measuring rounds of a fit; a map's edge is found in a few
}  // namespace

// The inverse of toWindow. With the layer at (100, 50) and a scale of 2, window point (300, 250)
// is canvas point (100, 100), and toWindow leads back to (300, 250).
eng::Vec2 HelloWorld::toCanvas(eng::Vec2 window) const {
    if (!nodesLayer) return window;
    const eng::Vec2 p = nodesLayer->getPosition();
    return eng::Vec2((window.x - p.x) / canvasScale, (window.y - p.y) / canvasScale);
}

eng::Vec2 HelloWorld::toWindow(eng::Vec2 canvas) const {
    if (!nodesLayer) return canvas;
    const eng::Vec2 p = nodesLayer->getPosition();
    return eng::Vec2(p.x + canvas.x * canvasScale, p.y + canvas.y * canvasScale);
}

eng::Rect HelloWorld::visibleCanvasRect() const {
    const eng::Vec2 low = toCanvas(eng::Vec2(0, 0));
    return eng::Rect(low.x, low.y, canvasLength(static_cast<float>(screenWidth)),
                     canvasLength(static_cast<float>(screenHeight)));
}

// Neither clamps nor saves the scale: callers pass one already in range and call rememberZoom
// themselves where the zoom is to last.
void HelloWorld::setZoomTransform(float scale, eng::Vec2 layerPosition) {
    if (!nodesLayer) return;
    canvasScale = scale;
    // The layer scales about its lower-left corner, so that window = position + scale * canvas.
    nodesLayer->setAnchorPoint(eng::Vec2(0, 0));
    nodesLayer->setScale(scale);
    nodesLayer->setPosition(layerPosition);
    // The cull and the lines from the map's cells, as after a pan, unless something moves.
    if (canPanFromCells()) {
        panFromCells();
        return;
    }
    for (const auto& n : allNodes) chkIfNodeInside(n.get());
    drawLines();
}

bool HelloWorld::canZoom() const {
    const AppManager* app = AppManager::sharedAppManager();
    return nodesLayer && rootNode && appActive && !importing && !autoMoveRunning && !treeViewShown &&
           !app->session.treeShown && !isTextBoxOpen() && !captureRestorePending;
}

void HelloWorld::zoomAround(eng::Vec2 at, float scale) {
    // std::clamp would let a NaN through, and it would then spoil the layer's position.
    if (!canZoom() || !std::isfinite(scale)) return;
    scale = std::clamp(scale, kMinZoom, kMaxZoom);
    if (inertiaRunning) stopMovingNodesOnScroll();
    // Read before the scale changes, as toCanvas uses the old one. Zooming from 1 to 2 about (400,
    // 300) with the layer at (0, 0) moves the layer to (-400, -300), so the same canvas point
    // stays under (400, 300).
    const eng::Vec2 under = toCanvas(at);
    setZoomTransform(scale, eng::Vec2(at.x - under.x * scale, at.y - under.y * scale));
    rememberZoom();
}

namespace {
// The zoom waiting to be written: one for the whole app, so that an editor made anew (a resize)
// reads what the one before it left.
struct PendingZoom {
    int mapId = HelloWorld::kNoMap;
    int milli = 0;
};
PendingZoom pendingZoom;
constexpr const char* kZoomSaveKey = "rememberZoom";
}  // namespace

void HelloWorld::rememberZoom() {
    // The map id is taken now, so a late write still goes to the map that was zoomed. A scale of
    // 1.25 is kept as 1250.
    pendingZoom = {AppManager::sharedAppManager()->session.currentMapId,
                   static_cast<int>(std::lround(canvasScale * kMilli))};
    schedule(
        kZoomSaveKey,
        [this](float) {
            unschedule(kZoomSaveKey);
            writePendingZoom();
        },
        kZoomSaveDelay);
}

void HelloWorld::writePendingZoom() {
    if (pendingZoom.mapId == kNoMap) return;
    // Emptied before the write, so a second call finds kNoMap and writes nothing.
    const PendingZoom zoom = pendingZoom;
    pendingZoom = PendingZoom();
    eng::SettingsStore::getInstance()->setIntegerForKey(
        AppManager::keyWithId(settings_keys::kCanvasZoom, zoom.mapId), zoom.milli);
}

void HelloWorld::fitMapToWindow() {
    if (!canZoom()) return;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // A pill not measured yet counts with its widest box; only pills that could reach the map's
    // left or right edge that way are measured, until none can: the box is then exact.
    std::vector<SprtNode*> edge;
    // Measuring can pull an edge inwards and leave another unmeasured pill outermost, hence the
    // rounds. A pill at x 100 with a bound of 200 puts the left edge at 0; measured at 120, it
    // puts it at 40.
    for (int round = 0; round < kFitRounds; ++round) {
        minX = minY = std::numeric_limits<float>::max();
        maxX = maxY = std::numeric_limits<float>::lowest();
        for (const auto& n : allNodes) {
            if (!n->isAlive || !n->isShown) continue;
            if (!n->hasVisuals() && n->hasPicture()) n->ensureVisuals();  // the picture's height counts
            const eng::Vec2 p = n->getPosition();
            const float halfW = n->widthBound() / 2, halfH = n->getContentSize().height / 2;
            float top = p.y + halfH;
            if (n->hasImage && n->picture) top += n->picture->getContentSize().height;
            minX = std::min(minX, p.x - halfW);
            maxX = std::max(maxX, p.x + halfW);
            minY = std::min(minY, p.y - halfH);
            maxY = std::max(maxY, top);
        }
        edge.clear();
        for (const auto& n : allNodes) {
            if (!n->isAlive || !n->isShown || n->hasVisuals()) continue;
            const float halfW = n->widthBound() / 2;
            if (n->getPositionX() - halfW <= minX || n->getPositionX() + halfW >= maxX)
                edge.push_back(n.get());
        }
        if (edge.empty()) break;
        for (SprtNode* n : edge) n->ensureVisuals();
    }
    // Still the starting values: no node is both alive and shown.
    if (minX > maxX) return;
    const float w = std::max(maxX - minX, 1.0f), h = std::max(maxY - minY, 1.0f);
    // The smaller ratio lets both sides fit: with ratios of 0.5 across and 1.6 up, 0.5 is taken.
    const float scale = std::min(screenWidth * kFitShare / w, screenHeight * kFitShare / h);
    const eng::Vec2 middle((minX + maxX) / 2, (minY + maxY) / 2);
    const eng::Vec2 centre(screenWidth / 2.0f, screenHeight / 2.0f);
    // Zoom about the window's centre, then bring the map's middle there.
    zoomAround(centre, scale);
    // Uses canvasScale, not scale, because zoomAround may have clamped it.
    setZoomTransform(canvasScale, centre - middle * canvasScale);
}

// A zoom key counts as handled even when canZoom refuses the zoom.
bool HelloWorld::handleZoomKey(eng::KeyCode key, unsigned mods) {
    if ((mods & eng::keymod::CTRL) == 0) return false;
    const eng::Vec2 centre(screenWidth / 2.0f, screenHeight / 2.0f);
    switch (key) {
        case eng::KeyCode::EQUALS:
            zoomAround(centre, canvasScale * kZoomKeyFactor);
            return true;
        case eng::KeyCode::MINUS:
            zoomAround(centre, canvasScale / kZoomKeyFactor);
            return true;
        case eng::KeyCode::DIGIT_0:
            zoomAround(centre, 1.0f);
            return true;
        case eng::KeyCode::DIGIT_1:
            fitMapToWindow();
            return true;
        default:
            return false;
    }
}

// Takes plotShift() off, the reverse of restoreZoom, which adds the current shift to
// pendingCentre.
eng::Vec2 HelloWorld::centreOnStoredMap() const {
    if (!rootNode) return eng::Vec2();
    const eng::Vec2 shift = plotShift();
    return toCanvas(eng::Vec2(screenWidth / 2.0f, screenHeight / 2.0f)) - shift;
}

void HelloWorld::restoreZoom() {
    // Written first, so that the read below finds a zoom still waiting for its timer.
    writePendingZoom();
    const bool kept = pendingCentreKept;
    // Cleared before the early returns, so a kept centre serves one restore at most.
    pendingCentreKept = false;
    if (!nodesLayer || !rootNode) return;
    const int mapId = AppManager::sharedAppManager()->session.currentMapId;
    const int milli = eng::SettingsStore::getInstance()->getIntegerForKey(
        AppManager::keyWithId(settings_keys::kCanvasZoom, mapId), AppManager::kFullZoom);
    const float scale = std::clamp(milli / kMilli, kMinZoom, kMaxZoom);
    if (scale == 1.0f && !kept) return;
    const eng::Vec2 shift = plotShift();
    const eng::Vec2 middle = kept ? pendingCentre + shift : rootNode->getPosition();
    const eng::Vec2 centre(screenWidth / 2.0f, screenHeight / 2.0f);
    // With the centre at (400, 300), the middle at (500, 200) and a scale of 2, the layer goes to
    // (-600, -100).
    setZoomTransform(scale, centre - middle * scale);
}

void HelloWorld::applyTitleVisibility(SprtNode* node) const {
    if (!node->titleLabel || AppManager::sharedAppManager()->session.treeShown) return;
    // Judged by the size on screen: a 16 point title at a scale of 0.5 counts as 8.
    const bool readable = node->titleLabel->getSystemFontSize() * canvasScale >= kSmallestTitle;
    if (node->titleLabel->isVisible() != readable) node->titleLabel->setVisible(readable);
}

void HelloWorld::takeZoomOffForCapture() {
    // A second call must not overwrite the saved view with the capture's own whole size.
    if (!nodesLayer || zoomTakenOff_) return;
    zoomTakenOff_ = true;
    zoomBeforeCapture_ = canvasScale;
    layerBeforeCapture_ = nodesLayer->getPosition();
    canvasScale = 1.0f;
    nodesLayer->setScale(1.0f);
    nodesLayer->setPosition(0, 0);
    for (const auto& n : allNodes) applyTitleVisibility(n.get());
}

void HelloWorld::putZoomBackAfterCapture() {
    if (!nodesLayer || !zoomTakenOff_) return;
    zoomTakenOff_ = false;
    setZoomTransform(zoomBeforeCapture_, layerBeforeCapture_);
}
