#include <algorithm>
#include <cmath>
#include <cstdint>

#include "editor/ChildPlacement.h"
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "editor/StoredBoxes.h"
#include "engine/MoveTo.h"
#include "engine/Random.h"
#include "engine/ScaleTo.h"
#include "shell/AppManager.h"

namespace {
constexpr float kGrowFromScale = 0.4f;
constexpr float kGrownScale = 1.0f;
constexpr int kLargeTabletFamily = 3;
constexpr float kFullCircle = 360;
}  // namespace

// --- child placement ---

void HelloWorld::generateChildForNode(SprtNode* node) {
    selectedNode = node;
    open_keyboard_for_id(kEditNewChildTitle);
}

void HelloWorld::generateChildForParent(SprtNode* node) {
    if (!node || !node->parent) return;
    SprtNode* parent = node->parent;
    checkForSelecetedOpenNode();
    nodeSelected(parent);
    generateChildForNode(parent);
}

void HelloWorld::addNewNode(SprtNode* parent, const std::string& title) {
    // A typed empty title makes no node; an imported record with an empty title still does (its
    // children hang on it).
    if (!parent || (title.empty() && !importing)) return;
    attemptCounter = 0;
    float baseAngle = 0;
    if (!parent->isRoot && parent->parent) {
        const SprtNode* grand = parent->parent;
        baseAngle = static_cast<float>(
            std::atan2(parent->storedY - grand->storedY, parent->storedX - grand->storedX) * 180.0 / M_PI);
    }
    childDistance = baseChildDistance;
    getPosToGenerateNewChild(parent, kChildSpread, baseAngle, title);
    pendingNode.note.clear();
    pendingNode.link.clear();
    pendingNode.icon = 0;
}

void HelloWorld::getPosToGenerateNewChild(SprtNode* parent, int spread, float baseAngle,
                                          const std::string& title) {
    AppManager* app = AppManager::sharedAppManager();
    if (spread < 1) spread = 1;
    const bool importLayout = importing && (app->session.mapType == 0 || app->session.mapType == 1);
    auto nextAngle = [&]() -> float {
        const int r = static_cast<int>(eng::Random::next() % static_cast<uint32_t>(spread));
        float angle = baseAngle - spread / 2 + r;
        if (importLayout && parent->level == 1) {
            angle = baseAngle - importSign * (spread / 4);
            importSign = -importSign;
        }
        if (parent->isRoot) {
            if (importLayout && allNodes.size() > 1) {
                angle = lastImportAngle + (app->session.mapType == 1 ? 30 : 40);
            } else {
                angle = static_cast<float>(eng::Random::next() % static_cast<uint32_t>(kFullCircle));
            }
            if (importing) lastImportAngle = angle;
        }
        return angle;
    };

    if (importing && app->imports.importPosX != 0 && app->imports.importPosY != 0) {
        // A record with its own position keeps it, scaled to this device; the direction drawn
        // first still advances the import's alternation.
        ++attemptCounter;
        nextAngle();
        const eng::Vec2 spot = importedPosition(app->imports.importPosX, app->imports.importPosY);
        const float x = spot.x, y = spot.y;
        plotNode(x, y, false, nextNodeId, parent->level + 1, parent, importing, true, title, pendingNode.note,
                 pendingNode.link, pendingNode.color, pendingNode.icon, "");
        return;
    }

    child_placement::Search search{eng::Vec2(parent->storedX, parent->storedY), childDistance,
                                   kRingGrowth * scaleX, kAttemptsPerRing, attemptCounter};
    // A spot is free when the new node's whole box stays clear of every other node's box.
    const eng::Size size = newNodeSize(title, pendingNode.icon);
    const eng::Size half(size.width / 2, size.height / 2);
    // A try looks only at the boxes filed around it.
    const eng::Vec2 spot = child_placement::findFreeSpot(
        search, nextAngle, [&](eng::Vec2 candidate) { return placementBoxes().taken(candidate, half); });
    attemptCounter = search.attempts;
    childDistance = search.distance;
    const int color = importing ? pendingNode.color : app->selectedColor;
    plotNode(spot.x, spot.y, false, nextNodeId, parent->level + 1, parent, importing, true, title,
             pendingNode.note, pendingNode.link, color, pendingNode.icon, "");
}

StoredBoxes& HelloWorld::placementBoxes() {
    if (placementBoxesStale_) {
        placementBoxes_ = StoredBoxes();
        for (const auto& n : allNodes) placementBoxes_.add(n.get());
        placementBoxesStale_ = false;
    }
    return placementBoxes_;
}

eng::Vec2 HelloWorld::importedPosition(float x, float y) const {
    const int device = AppManager::sharedAppManager()->metrics.deviceFamily;
    const int source = importSourceFamily;
    if (source == kUnknownSourceFamily || source == device ||
        (source != kLargeTabletFamily && device != kLargeTabletFamily)) {
        return eng::Vec2(x * importScaleX, y * importScaleY);
    }
    // Between a large tablet and another family: the layout around the root doubles or halves,
    // and the root sits at this screen's centre.
    const float factor = source < device ? 2.0f : 0.5f;
    return eng::Vec2(screenWidth / 2.0f + (x - importRootX_) * factor,
                     screenHeight / 2.0f + (y - importRootY_) * factor);
}

bool HelloWorld::isPointInSprite_with_InitPos(eng::Vec2 point, SprtNode* node) const {
    return node->pillHolds(eng::Vec2(node->storedX, node->storedY), point);
}

void HelloWorld::assignGenerationAnimationToNode(SprtNode* node, eng::Vec2 target) {
    // A node culled where it is going is not drawn: it takes its final place and size at once,
    // so frames animate only what is on screen.
    // Growing nodes are asked besides the map's cells while they move: the cells are filed
    // first, before anything moves (a map growing in whole is walked instead).
    if (!generationTimerRunning && canvasCellsStale_ && cullLinesToWindow && rootNode) refileCanvasCells();
    node->setPosition(target);
    chkIfNodeInside(node);
    if (node->isVisible()) {
        node->setPosition(node->parent ? node->parent->getPosition() : target);
        node->setScale(kGrowFromScale);
        node->runAction(eng::ScaleTo::create(generationDuration, kGrownScale));
        node->runAction(eng::MoveTo::create(2 * generationDuration, target));
    } else {
        node->setScale(kGrownScale);
    }
    if (generationTimerRunning) cancelGenerationTimers();
    startNodeGenerationAniTimer(3 * generationDuration);
    canvasNodeChanged(node, false);
    if (!node->listedChanged) growingAsked_ = false;
}

void HelloWorld::startNodeGenerationAniTimer(float duration) {
    generationTimerRunning = true;
    schedule(&HelloWorld::stopNodeGenerationAniTimer, duration);
    schedule(&HelloWorld::nodeGenerationAniTimerFunc, kGenerationLineInterval);
}

void HelloWorld::nodeGenerationAniTimerFunc(float) {
    if (canPanFromCells()) {
        drawLinesFromCells({});  // the growing nodes are among the changed ones
    } else {
        drawLines();
    }
}

void HelloWorld::cancelGenerationTimers() {
    generationTimerRunning = false;
    unschedule(&HelloWorld::stopNodeGenerationAniTimer);
    unschedule(&HelloWorld::nodeGenerationAniTimerFunc);
}

void HelloWorld::stopNodeGenerationAniTimer(float) {
    // The nodes have arrived: cull them where they now stand (only they moved, when asked).
    const bool walk = !canPanFromCells();
    // A copy: measuring a node while it is culled may list it again.
    const std::vector<SprtNode*> grown = walk ? std::vector<SprtNode*>() : changedNodes_;
    cancelGenerationTimers();
    growingAsked_ = true;  // nothing grows any more
    if (walk) {
        for (const auto& n : allNodes) chkIfNodeInside(n.get());
        return;
    }
    for (SprtNode* n : grown) chkIfNodeInside(n);
}
