/*
 * Draws the map's branch lines and cross-links into linesDrawNode and switches theme and line
 * style. The change methods record the new value, as an edit or directly in the settings, and then
 * call the matching apply method, which updates the editor's state and redraws. drawLines clears
 * the draw node and visits every node; each one draws the line to its own parent and its links.
 * With cullLinesToWindow set, work is limited to what lies near the visible canvas. lineColor_
 * carries the colour from drawLineForNode to drawDottedLine, so it must be set first.
 */
#include <algorithm>
#include <cmath>

#include "editor/HelloWorld.h"
#include "editor/SegmentClip.h"
#include "editor/SprtNode.h"
#include "engine/DrawNode.h"
#include "engine/LayerColor.h"
#include "engine/SettingsStore.h"
#include "map/MapSettingCommand.h"
#include "shell/AppManager.h"
#include "theme/LineColors.h"
#include "theme/ThemeTable.h"

namespace {
namespace keys = settings_keys;
namespace tt = theme_table;
namespace lc = line_colors;

eng::SettingsStore* settings() {
    return eng::SettingsStore::getInstance();
}
}  // namespace

// --- lines and themes ---

void HelloWorld::changeTheme(int theme) {
    // The theme's key includes the map id, so each map keeps its own; the line style below uses
    // one key for all maps.
    const std::string key =
        AppManager::keyWithId(keys::kCurrentTheme, AppManager::sharedAppManager()->session.currentMapId);
    if (!performEdit(std::make_unique<MapSettingCommand>("theme", key, theme, tt::kDefaultTheme))) {
        settings()->setIntegerForKey(key, theme);  // the same value, or no map to keep it with
        settings()->flush();
    }
    applyTheme(theme);
}

void HelloWorld::applyTheme(int theme) {
    // The background is recoloured only on entering or leaving night mode, so this test needs the
    // old currentTheme and must run before it is overwritten.
    if (currentTheme == tt::kNightMode || theme == tt::kNightMode) {
        if (backgroundLayer) backgroundLayer->setColor(tt::themeFor(theme).background);
    }
    currentTheme = theme;
    branchColorCounter = 1;
    for (const auto& n : allNodes) n->changeTheme(theme);
    drawLines();
}

void HelloWorld::changeLineType(int type) {
    if (!performEdit(std::make_unique<MapSettingCommand>("line style", keys::kCurrentLineType, type,
                                                         lc::kDefaultLineType))) {
        settings()->setIntegerForKey(keys::kCurrentLineType, type);
        settings()->flush();
    }
    applyLineType(type);
}

void HelloWorld::applyLineType(int type) {
    lineType = type;
    drawLines();
}

void HelloWorld::drawLines() {
    // While the tree is shown this returns before clear(), so the lines already drawn stay as they
    // are.
    if (AppManager::sharedAppManager()->session.treeShown || !linesDrawNode) return;
    linesDrawNode->clear();
    const eng::Rect window = lineWindow();
    for (const auto& n : allNodes) drawLinesOfNode(n.get(), cullLinesToWindow ? &window : nullptr);
}

eng::Rect HelloWorld::lineWindow() const {
    // A line's box grows by its wave and its dots beyond the line itself.
    const float margin = lc::kWaveAmplitude + lineRadius(lc::kCurvedRadiusFactor) + 1;
    const eng::Rect w = visibleCanvasRect();
    // The origin moves out by one margin and the size grows by two: with a margin of 10, a window
    // at x 50 and 100 wide becomes x 40 and 120 wide.
    return eng::Rect(w.getMinX() - margin, w.getMinY() - margin, w.size.width + 2 * margin,
                     w.size.height + 2 * margin);
}

void HelloWorld::drawLinesOfNode(SprtNode* n, const eng::Rect* window) {
    if (!n->isAlive || !n->isShown) return;
    // The window's test made once here (drawLineForNode makes it again for the lines it draws).
    bool seen = n->parent && n->parent != n;
    if (seen && window) {
        const eng::Vec2 from = n->parent->getPosition(), to = n->getPosition();
        // This compares boxes, not the line itself: a diagonal line passing outside a corner still
        // counts as seen, which costs a draw but never loses a visible line.
        seen = std::max(from.x, to.x) >= window->getMinX() && std::min(from.x, to.x) <= window->getMaxX() &&
               std::max(from.y, to.y) >= window->getMinY() && std::min(from.y, to.y) <= window->getMaxY();
    }
    if (seen) drawLineForNode(n);
    // Links are drawn even when the branch line is culled, since they run to other nodes and may
    // cross the window; drawLinkedLines clips each one itself.
    if (!n->linkedNodes.empty()) drawAllLinkedNodesLinesForNode(n);
}

float HelloWorld::lineRadius(float factor) const {
    return AppManager::sharedAppManager()->metrics.fontScaleX * factor;
}

void HelloWorld::drawLineForNode(SprtNode* node) {
    if (!linesDrawNode || !node->parent || node->parent == node) return;  // the root has no line
    const eng::Vec2 from = node->parent->getPosition();
    const eng::Vec2 to = node->getPosition();
    if (cullLinesToWindow) {
        // Nothing of a line whose box (wave and dot included) misses the window can be seen.
        const float margin = lc::kWaveAmplitude + lineRadius(lc::kCurvedRadiusFactor) + 1;
        const eng::Rect w = visibleCanvasRect();
        if (std::max(from.x, to.x) < w.getMinX() - margin || std::min(from.x, to.x) > w.getMaxX() + margin ||
            std::max(from.y, to.y) < w.getMinY() - margin || std::min(from.y, to.y) > w.getMaxY() + margin) {
            return;
        }
    }
    lineColor_ = getLineColor(node);
    if (lineType == lc::kStraight) {
        linesDrawNode->drawSegment(from, to, lineRadius(lc::kStraightRadiusFactor), lineColor_);
    } else {
        drawDottedLine(from, to, node->level);
    }
}

void HelloWorld::drawDottedLine(eng::Vec2 from, eng::Vec2 to, int) {
    if (!linesDrawNode || childDistance <= 0) return;
    const double angle = std::atan2(to.y - from.y, to.x - from.x);
    const double length = from.distance(to);
    const int count = static_cast<int>(length * lc::kDotsPerChildDistance / childDistance);
    if (count <= 0) return;
    // The rounded count is spread over the whole length, so the spacing is even. Dot 0 sits on the
    // parent's end and the last dot falls one step short of the child's.
    const double step = length / count;
    const double c = std::cos(angle), s = std::sin(angle);
    const bool curved = lineType == lc::kCurved;
    const float radius = lineRadius(curved ? lc::kCurvedRadiusFactor : lc::kDottedRadiusFactor);
    // Only the dots of the part inside the window (wave and dot included) are drawn: a line
    // thousands of windows long costs what its visible part does.
    int first = 0, last = count;
    if (cullLinesToWindow) {
        const float margin = lc::kWaveAmplitude + lineRadius(lc::kCurvedRadiusFactor) + 1;
        const eng::Rect w = visibleCanvasRect();
        eng::Vec2 a = from, b = to;
        // Copies are clipped because from must stay the origin: dot positions and the distances
        // below are measured from it.
        if (!clipSegmentToBox(a, b, w.getMinX() - margin, w.getMinY() - margin, w.getMaxX() + margin,
                              w.getMaxY() + margin))
            return;
        const double ta = from.distance(a), tb = from.distance(b);
        // The visible stretch becomes a range of dot indexes with a spare dot or more at each end.
        // With step 10 and a stretch from 95 to 203, first is 8 and last is 23, unless count is
        // lower.
        first = std::max(0, static_cast<int>(std::floor(std::min(ta, tb) / step)) - 1);
        last = std::min(count, static_cast<int>(std::ceil(std::max(ta, tb) / step)) + 2);
    }
    // The wave starts at the phase dot first would have on the full line; starting from 0 would
    // make the curve shift as the map is panned.
    double wave = lc::kWaveStep * first;
    for (int i = first; i < last; ++i) {
        const double f = step * i;
        const double x = from.x + c * f;
        double y = from.y + s * f;
        if (curved) {
            // The wave moves dots along y only, whatever the line's direction.
            y += lc::kWaveAmplitude * std::sin(wave);
            wave += lc::kWaveStep;
        }
        linesDrawNode->drawDot(eng::Vec2(static_cast<float>(x), static_cast<float>(y)), radius, lineColor_);
    }
}

eng::Color4F HelloWorld::getLineColor(const SprtNode* node) const {
    // Without a node the colour of id 0 is used.
    return eng::Color4F(lc::lineColorFor(node ? node->textureColorId : 0));
}
