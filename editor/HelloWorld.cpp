#include "editor/HelloWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AppManager.h"
#include "app/Gateway.h"
#include "app/Splash.h"
#include "editor/LineColors.h"
#include "editor/SprtNode.h"
#include "editor/ThemeTable.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/MoveTo.h"
#include "engine/Random.h"
#include "engine/ScaleTo.h"
#include "engine/SettingsStore.h"
#include "store/DatabaseManager.h"
#include "ui/AlertPopup.h"
#include "ui/WaitingPopup.h"

namespace {
namespace keys = settings_keys;
namespace tt = theme_table;
namespace lc = line_colors;

constexpr eng::Color3B kProcessingColor{0, 0, 0};
constexpr float kProcessingSize = 17;
constexpr float kGrowFromScale = 0.4f;
constexpr int kNoMap = -1;
constexpr int kEditorMapType = -1;  // "MAP_TYPE_%d" of a map that opens in the editor
constexpr int kLargeTabletFamily = 3;
constexpr float kFullCircle = 360;
constexpr double kDegToRad = M_PI / 180.0;
constexpr const char* kTitleCommaCode = "~!#";
constexpr const char* kRateCategory = "Rate App";

// One-shot analytics buckets of a map's node counters: [low, high] and the key and label suffix.
struct CountBucket {
    int low, high;
    const char* suffix;
};
constexpr CountBucket kCountBuckets[] = {
    {1, 19, "0-20"}, {21, 39, "20-40"}, {41, 59, "40-60"}, {61, 79, "60-80"}, {101, 1 << 30, "80-100+"},
};

eng::SettingsStore* settings() {
    return eng::SettingsStore::getInstance();
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from)) s.replace(at, from.size(), to);
    return s;
}

void countBuckets(int count, int mapId, const char* keyPrefix, const char* labelPrefix, const char* action) {
    AppManager* app = AppManager::sharedAppManager();
    for (const CountBucket& b : kCountBuckets) {
        const std::string key = AppManager::formatted(keyPrefix, mapId) + b.suffix;
        if (!settings()->getBoolForKey(key, false) && count >= b.low && count <= b.high) {
            settings()->setBoolForKey(key, true);
            app->track_GA_eventWithCategory("Node Count", action, std::string(labelPrefix) + b.suffix);
        }
    }
    settings()->flush();
}
}  // namespace

eng::RefPtr<eng::Scene> HelloWorld::createScene() {
    auto scene = eng::Scene::create();
    if (auto layer = create()) scene->addChild(layer);
    return scene;
}

eng::RefPtr<HelloWorld> HelloWorld::create() {
    auto layer = eng::makeRef<HelloWorld>();
    if (!layer->init()) return nullptr;
    return layer;
}

HelloWorld::HelloWorld() = default;

HelloWorld::~HelloWorld() {
    AppManager* app = AppManager::sharedAppManager();
    if (app->editor == this) app->editor = nullptr;
}

bool HelloWorld::init() {
    if (!eng::Layer::init()) return false;
    initVars();
    return true;
}

std::string HelloWorld::getImg(const std::string& name) {
    return AppManager::sharedAppManager()->getImg(name);
}

// --- start-up ---

void HelloWorld::initVars() {
    AppManager* app = AppManager::sharedAppManager();
    app->plotTarget = kPlotTargetEditor;
    app->editor = this;
    app->onHomeScreen = false;
    screenWidth = app->windowWidth;
    screenHeight = app->windowHeight;
    scaleX = app->layoutScaleX;
    scaleY = app->layoutScaleY;

    auto background = eng::LayerColor::create(eng::Color4B{230, 230, 230, 255},
                                              static_cast<float>(kBackgroundScreens * screenWidth),
                                              static_cast<float>(kBackgroundScreens * screenHeight));
    background->setPosition(-(kBackgroundScreens - 1) * screenWidth / 2.0f,
                            -(kBackgroundScreens - 1) * screenHeight / 2.0f);
    backgroundLayer = addChild(background, 0);
    searchPlaceholder = Gateway().getLocalizedString("Search node here");

    generationDuration = kGenerationDuration;
    topZOrder = kFirstTopZOrder;
    currentTheme = app->newMapFlag ? tt::kDefaultTheme
                                   : settings()->getIntegerForKey(
                                         AppManager::keyWithId(keys::kCurrentTheme, app->currentMapId),
                                         tt::kDefaultTheme);
    backgroundLayer->setColor(tt::themeFor(currentTheme).background);
    canvasScale = 1.0f;
    baseChildDistance = childDistance = (app->isPhone ? kChildDistancePhone : kChildDistanceTablet) * scaleX;
    levelColorCount = tt::kLevelColorCount;
    branchColorCounter = 1;
    nextNodeId = 0;
    nextMapId = DatabaseManager::sharedAppManager()->getLastRowID_MAP() + 1;
    lineType = settings()->getIntegerForKey(keys::kCurrentLineType, lc::kDefaultLineType);
    mapNodesCreated =
        settings()->getIntegerForKey(AppManager::keyWithId(keys::kCreatedMapNodes, app->currentMapId), 0);
    mapNodesImported =
        settings()->getIntegerForKey(AppManager::keyWithId(keys::kImportedNodes, app->currentMapId), 0);
    selectedNode = nullptr;
    appActive = true;
    attributesShown = true;
    importing = app->importing;
    app->treeShown = false;
    app->clipboardFull = false;

    if (!app->newMapFlag && !app->importing) {
        app->mapType = settings()->getIntegerForKey(AppManager::keyWithId(keys::kMapType, app->currentMapId),
                                                    kEditorMapType);
        if (app->mapType >= 0) {
            // The map opens as a Star Tree over this layer; the editor itself stays idle.
            app->treeShown = true;
            return;
        }
    }

    app->loadAllTextures();
    nodesLayer = addChild(eng::Layer::create(), 1);
    nodesLayer->setPosition(0, 0);
    const std::string processing = AppManager::formatted("%s...", Gateway().getLocalizedString("Processing"));
    processingLabel = addChild(
        eng::Label::createWithSystemFont(processing, app->primaryFont, app->fontScaleY * kProcessingSize),
        kHudZOrder);
    processingLabel->setColor(kProcessingColor);
    processingLabel->setPosition(screenWidth / 2.0f, screenHeight / 2.0f);
    schedule(&HelloWorld::runRestCode, kRestCodeDelay);
}

void HelloWorld::runRestCode(float) {
    unschedule(&HelloWorld::runRestCode);
    AppManager* app = AppManager::sharedAppManager();
    if (!app->treeShown && processingLabel) {
        processingLabel->removeFromParent();
        processingLabel = nullptr;
    }
    linesDrawNode = nodesLayer->addChild(eng::DrawNode::create());

    if (app->newMapFlag) {
        settings()->setIntegerForKey(AppManager::keyWithId(keys::kMapType, nextMapId), kEditorMapType);
        settings()->flush();
        app->treeShown = false;
        open_keyboard_for_id(kEditNewMapTitle);
    } else {
        // The home screen names the map to open in currentMapId (it starts as "LAST_OPENED_MAP").
        if (app->currentMapId != kNoMap) showMap(app->currentMapId);
        if (app->nodesCreatedThisVersion > app->ratePromptThreshold) {
            schedule(&HelloWorld::showRatePopup, kRatePopupDelay);
        }
        if (settings()->getBoolForKey(keys::kFirstTimeOpened, true)) checkToShowHelpTip(0);
        const std::string launchKey = app->keyWithVersion(keys::kFirstTimeOpenedVersion);
        if (settings()->getBoolForKey(launchKey, true)) {
            app->track_GA_eventWithCategory(AppManager::formatted("Launch_%s", app->appVersion), "First Time",
                                            "");
            settings()->setBoolForKey(launchKey, false);
            settings()->flush();
        }
    }

    app->newMapFlag = false;
    if (app->treeShown) return;
    addTouch_Event();
    addKeyPadEvent();
}

// --- plotting ---

void HelloWorld::showMap(int mapId) {
    setLastlyOpenRootID(mapId);
    nextNodeId = 0;
    branchColorCounter = 1;
    dropAllNodes();
    collectedNodes.clear();
    DatabaseManager::sharedAppManager()->getDetailsOfMapAndPlot(mapId);
}

void HelloWorld::dropAllNodes() {
    nodeById_.clear();
    allNodes.clear();
    if (nodesLayer) {
        // Deleted nodes stay on the layer until the map goes; take them all off now.
        const std::vector<eng::Node*> children = nodesLayer->getChildren();
        for (eng::Node* child : children) {
            if (dynamic_cast<SprtNode*>(child)) nodesLayer->removeChild(child, true);
        }
    }
    rootNode = selectedNode = tappedNode = pictureTargetNode = wobblingNode = nullptr;
    if (linesDrawNode) linesDrawNode->clear();
}

void HelloWorld::plotRootNode(std::string title, std::string note, std::string link, int iconId,
                              std::string linkedIdsString) {
    AppManager* app = AppManager::sharedAppManager();
    DatabaseManager* db = DatabaseManager::sharedAppManager();
    app->currentMapCloudId = db->getIWCloudID(app->currentMapId);
    const std::string rootTitle = importing ? title : db->getTitleOfMap(app->currentMapId);
    plotNode(screenWidth / 2.0f, screenHeight / 2.0f, true, nextNodeId, 0, rootNode, importing, true,
             rootTitle, std::move(note), std::move(link), tt::kRootColor, iconId, std::move(linkedIdsString));
    if (!importing) plotNodes();
    app->homeMapName = title;
}

void HelloWorld::plotNodes() {
    DatabaseManager::sharedAppManager()->getNodesFromDB(AppManager::sharedAppManager()->currentMapId);
    schedule(&HelloWorld::mapPlottingComplete, kPlottingCompleteDelay);
}

void HelloWorld::plotNode(float x, float y, bool isRoot, int nodeId, int level, SprtNode* parent,
                          bool imported, bool isNew, std::string title, std::string note, std::string link,
                          int colorId, int iconId, std::string linkedIdsString) {
    if (!nodesLayer) {
        eng::Log::info("editor: node %d not plotted, the editor has no canvas", nodeId);
        return;
    }
    if (!isRoot && !parent) {
        eng::Log::info("editor: node %d skipped, its parent is not on the canvas", nodeId);
        return;
    }
    AppManager* app = AppManager::sharedAppManager();
    title = replaceAll(std::move(title), kTitleCommaCode, ",");

    auto node = eng::makeRef<SprtNode>(x, y, isRoot, nodeId, level, title, note, link, colorId, iconId,
                                       std::move(linkedIdsString));
    nodesLayer->addChild(node, topZOrder - level);
    allNodes.push_back(node);
    nodeById_.try_emplace(nodeId, node.get());

    if (isRoot) {
        rootNode = node.get();
        node->assignParentNode(node.get());
    } else {
        node->assignParentNode(parent);
        ++parent->childCount;
        ++parent->childSerial;
        if (app->plotTarget == kPlotTargetEditor && (isNew || imported)) {
            DatabaseManager::sharedAppManager()->insertNodeToDB(nodeId, app->currentMapId, parent->nodeId,
                                                                level, false, x, y, title, note, link,
                                                                colorId, iconId);
        }
    }
    setNodePos_RespToRoot(node.get(), true);
    drawLineForNode(node.get());
    if (nodeId >= nextNodeId) nextNodeId = nodeId + 1;
    node->assignHierarchy();
    if (imported) {
        increaseImportedNodeCnt();
    } else if (isNew && !isRoot) {
        increaseMapNodeCnt();
    }
    if (isNew) chkIfNodeInside(node.get());
}

void HelloWorld::mapPlottingComplete(float) {
    unschedule(&HelloWorld::mapPlottingComplete);
    drawLines();
}

void HelloWorld::setLastlyOpenRootID(int mapId) {
    AppManager::sharedAppManager()->currentMapId = mapId;
    settings()->setIntegerForKey(keys::kLastOpenedMap, mapId);
    settings()->flush();
    DatabaseManager::sharedAppManager()->updateMapDate(mapId);
}

// --- positions and lookup ---

void HelloWorld::setNodePos_RespToRoot(SprtNode* node, bool animate) {
    eng::Vec2 target = node->getPosition();
    if (!node->isRoot && rootNode) {
        target = eng::Vec2(node->storedX + rootNode->getPositionX() - rootNode->storedX,
                           node->storedY + rootNode->getPositionY() - rootNode->storedY);
    }
    if (animate) {
        assignGenerationAnimationToNode(node, target);
    } else {
        node->setPosition(target);
    }
}

void HelloWorld::updateNodePos() {
    const int mapId = AppManager::sharedAppManager()->currentMapId;
    for (SprtNode* n : collectedNodes) {
        DatabaseManager::sharedAppManager()->updatePos(n->nodeId, mapId, n->storedX, n->storedY);
    }
}

void HelloWorld::chkIfNodeInside(SprtNode* node) {
    if (!node->isAlive || !node->isShown || node->isCollapsed) return;
    const eng::Vec2 p = node->getPosition();
    const float halfW = node->nodeWidth / 2;
    const float halfH = node->getContentSize().height / 2;
    node->setVisible(p.x + halfW >= 0 && p.x - halfW <= screenWidth && p.y >= -halfH &&
                     p.y <= screenHeight + halfH);
}

SprtNode* HelloWorld::getNodeWithID(int id) {
    // The index names the first node plotted with each id; a hit that has since been deleted or
    // renumbered falls back to the walk, which refreshes the entry.
    if (auto it = nodeById_.find(id); it != nodeById_.end()) {
        if (it->second->isAlive && it->second->nodeId == id) return it->second;
        nodeById_.erase(it);
    }
    for (const auto& n : allNodes) {
        if (n->nodeId == id) {
            nodeById_.emplace(id, n.get());
            return n.get();
        }
    }
    return allNodes.empty() ? nullptr : allNodes.back().get();
}

SprtNode* HelloWorld::getNodeWithHierarchyID(const std::string& id) {
    for (const auto& n : allNodes) {
        if (n->hierarchyId == id) return n.get();
    }
    return allNodes.empty() ? nullptr : allNodes.back().get();
}

SprtNode* HelloWorld::getNodeWithTitle(const std::string& title) {
    for (const auto& n : allNodes) {
        if (n->title == title) return n.get();
    }
    return allNodes.empty() ? nullptr : allNodes.back().get();
}

// --- activation and leaving ---

void HelloWorld::activateApp() {
    appActive = true;
    if (selectedNode) selectedNode->setEnability(true);
}

void HelloWorld::deActivateApp() {
    appActive = false;
    if (selectedNode) selectedNode->setEnability(false);
}

void HelloWorld::addTouch_Event() {
    if (touchListenerAdded) return;
    touchListener_ = eng::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    touchListener_->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_,
                                                                                               this);
    touchListenerAdded = true;
}

void HelloWorld::removeTouch_Event() {
    if (touchListener_) {
        eng::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_.get());
        touchListener_.reset();
    }
    touchListenerAdded = false;
}

void HelloWorld::addKeyPadEvent() {
    if (keyListenerAdded) return;
    keyListener_ = eng::EventListenerKeyboard::create();
    keyListener_->onKeyPressed = [this](eng::KeyCode k, eng::Event* e) { onKeyPressed(k, e); };
    keyListener_->onKeyReleased = [this](eng::KeyCode k, eng::Event* e) { onKeyReleased(k, e); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener_,
                                                                                               this);
    keyListenerAdded = true;
}

void HelloWorld::removeKeyPadEvent() {
    if (keyListener_) {
        eng::Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener_.get());
        keyListener_.reset();
    }
    keyListenerAdded = false;
}

void HelloWorld::onKeyPressed(eng::KeyCode, eng::Event*) {}

void HelloWorld::onKeyReleased(eng::KeyCode, eng::Event*) {
    // The Star Tree handles its own way back while it is shown.
    if (treeViewShown) return;
    gotoHome(nullptr);
}

void HelloWorld::gotoHome(eng::Ref*) {
    onExit_();
    AppManager* app = AppManager::sharedAppManager();
    app->mapType = -1;
    DatabaseManager::sharedAppManager()->updateMapDate(app->currentMapId);
    eng::Director::getInstance()->replaceScene(Splash::createScene());
}

void HelloWorld::onExit_() {
    removeTouch_Event();
    removeKeyPadEvent();
    stopAllActions();
    unscheduleAllCallbacks();
    removeAllChildren();
    nodeById_.clear();
    allNodes.clear();
    collectedNodes.clear();
    alertPopup.reset();
    waitingPopup.reset();
    busyShown = false;
    backgroundLayer = nullptr;
    nodesLayer = nullptr;
    linesDrawNode = nullptr;
    processingLabel = nullptr;
    rootNode = selectedNode = tappedNode = pictureTargetNode = wobblingNode = nullptr;
    generationTimerRunning = false;
}

void HelloWorld::deleteWholeMap() {
    DatabaseManager::sharedAppManager()->deleteMapDB(AppManager::sharedAppManager()->currentMapId);
    setLastlyOpenRootID(kNoMap);
    gotoHome(nullptr);
}

void HelloWorld::changeMode() {
    AppManager* app = AppManager::sharedAppManager();
    app->plotTarget = app->plotTarget == kPlotTargetEditor ? 0 : kPlotTargetEditor;
    eng::Director::getInstance()->replaceScene(createScene());
}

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
    if (!parent || title.empty()) return;
    attemptCounter = 0;
    float baseAngle = 0;
    if (!parent->isRoot && parent->parent) {
        const SprtNode* grand = parent->parent;
        baseAngle = static_cast<float>(
            std::atan2(parent->storedY - grand->storedY, parent->storedX - grand->storedX) * 180.0 / M_PI);
    }
    childDistance = baseChildDistance;
    getPosToGenerateNewChild(parent, kChildSpread, baseAngle, title);
    AppManager* app = AppManager::sharedAppManager();
    app->pendingNote.clear();
    app->pendingLink.clear();
    app->pendingIcon = 0;
}

void HelloWorld::getPosToGenerateNewChild(SprtNode* parent, int spread, float baseAngle,
                                          const std::string& title) {
    AppManager* app = AppManager::sharedAppManager();
    if (spread < 1) spread = 1;
    for (;;) {
        ++attemptCounter;
        const int r = static_cast<int>(eng::Random::next() % static_cast<uint32_t>(spread));
        float angle = baseAngle - spread / 2 + r;
        if (importing && (app->mapType == 0 || app->mapType == 1) && parent->level == 1) {
            angle = baseAngle - importSign * (spread / 4);
            importSign = -importSign;
        }
        if (parent->isRoot) {
            if (!importing || (app->mapType != 0 && app->mapType != 1)) {
                angle = static_cast<float>(eng::Random::next() % static_cast<uint32_t>(kFullCircle));
            } else if (allNodes.size() > 1) {
                angle = lastImportAngle + (app->mapType == 1 ? 30 : 40);
            } else {
                angle = static_cast<float>(eng::Random::next() % static_cast<uint32_t>(kFullCircle));
            }
            if (importing) lastImportAngle = angle;
        }

        const int color = importing ? app->pendingColor : app->selectedColor;
        if (importing && app->importPosX != 0 && app->importPosY != 0) {
            // A record with its own position keeps it, scaled to this device.
            float x = app->importPosX, y = app->importPosY;
            if (importDeviceFamily == app->deviceFamily ||
                (importDeviceFamily != kLargeTabletFamily && app->deviceFamily != kLargeTabletFamily)) {
                x *= importScaleX;
                y *= importScaleY;
            } else if (importDeviceFamily < app->deviceFamily) {
                x *= 2;
                y *= 2;
            } else {
                x /= 2;
                y /= 2;
            }
            plotNode(x, y, false, nextNodeId, parent->level + 1, parent, importing, true, title,
                     app->pendingNote, app->pendingLink, app->pendingColor, app->pendingIcon, "");
            return;
        }

        const double radians = angle * kDegToRad;
        const eng::Vec2 candidate(static_cast<float>(parent->storedX + std::cos(radians) * childDistance),
                                  static_cast<float>(parent->storedY + std::sin(radians) * childDistance));
        const bool taken = std::any_of(allNodes.begin(), allNodes.end(), [&](const eng::RefPtr<SprtNode>& n) {
            return isPointInSprite_with_InitPos(candidate, n.get());
        });
        if (!taken) {
            plotNode(candidate.x, candidate.y, false, nextNodeId, parent->level + 1, parent, importing, true,
                     title, app->pendingNote, app->pendingLink, color, app->pendingIcon, "");
            return;
        }
        if (attemptCounter > kAttemptsPerRing) {
            attemptCounter = 0;
            childDistance += kRingGrowth * scaleX;
        }
    }
}

bool HelloWorld::isPointInSprite_with_InitPos(eng::Vec2 point, const SprtNode* node) const {
    const float halfW = node->nodeWidth / 2;
    const float halfH = node->getContentSize().height / 2;
    return node->storedX - halfW < point.x && point.x < node->storedX + halfW &&
           node->storedY - halfH < point.y && point.y < node->storedY + halfH;
}

void HelloWorld::assignGenerationAnimationToNode(SprtNode* node, eng::Vec2 target) {
    node->setPosition(node->parent ? node->parent->getPosition() : target);
    node->setScale(kGrowFromScale);
    node->runAction(eng::ScaleTo::create(generationDuration, 1.0f));
    node->runAction(eng::MoveTo::create(2 * generationDuration, target));
    if (generationTimerRunning) cancelGenerationTimers();
    startNodeGenerationAniTimer(3 * generationDuration);
}

void HelloWorld::startNodeGenerationAniTimer(float duration) {
    generationTimerRunning = true;
    schedule(&HelloWorld::stopNodeGenerationAniTimer, duration);
    schedule(&HelloWorld::nodeGenerationAniTimerFunc, kGenerationLineInterval);
}

void HelloWorld::nodeGenerationAniTimerFunc(float) {
    drawLines();
}

void HelloWorld::cancelGenerationTimers() {
    generationTimerRunning = false;
    unschedule(&HelloWorld::stopNodeGenerationAniTimer);
    unschedule(&HelloWorld::nodeGenerationAniTimerFunc);
}

void HelloWorld::stopNodeGenerationAniTimer(float) {
    cancelGenerationTimers();
    // The nodes have arrived: cull them where they now stand.
    for (const auto& n : allNodes) chkIfNodeInside(n.get());
}

// --- lines and themes ---

void HelloWorld::changeTheme(int theme) {
    if (currentTheme == tt::kNightMode || theme == tt::kNightMode) {
        if (backgroundLayer) backgroundLayer->setColor(tt::themeFor(theme).background);
    }
    currentTheme = theme;
    branchColorCounter = 1;
    for (const auto& n : allNodes) n->changeTheme(theme);
    settings()->setIntegerForKey(
        AppManager::keyWithId(keys::kCurrentTheme, AppManager::sharedAppManager()->currentMapId), theme);
    settings()->flush();
    drawLines();
}

void HelloWorld::changeLineType(int type) {
    lineType = type;
    drawLines();
    settings()->setIntegerForKey(keys::kCurrentLineType, type);
    settings()->flush();
}

void HelloWorld::drawLines() {
    if (AppManager::sharedAppManager()->treeShown || !linesDrawNode) return;
    linesDrawNode->clear();
    for (const auto& n : allNodes) {
        if (n->isAlive && n->isShown) drawLineForNode(n.get());
    }
}

float HelloWorld::lineRadius(float factor) const {
    return AppManager::sharedAppManager()->fontScaleX * factor;
}

void HelloWorld::drawLineForNode(SprtNode* node) {
    if (!linesDrawNode || !node->parent || node->parent == node) return;  // the root has no line
    const eng::Vec2 from = node->parent->getPosition();
    const eng::Vec2 to = node->getPosition();
    if (cullLinesToWindow) {
        // Nothing of a line whose box (wave and dot included) misses the window can be seen.
        const float margin = lc::kWaveAmplitude + lineRadius(lc::kCurvedRadiusFactor) + 1;
        if (std::max(from.x, to.x) < -margin || std::min(from.x, to.x) > screenWidth + margin ||
            std::max(from.y, to.y) < -margin || std::min(from.y, to.y) > screenHeight + margin) {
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
    const double step = length / count;
    const double c = std::cos(angle), s = std::sin(angle);
    const bool curved = lineType == lc::kCurved;
    const float radius = lineRadius(curved ? lc::kCurvedRadiusFactor : lc::kDottedRadiusFactor);
    double wave = 0;
    for (int i = 0; i < count; ++i) {
        const double f = step * i;
        const double x = from.x + c * f;
        double y = from.y + s * f;
        if (curved) {
            y += lc::kWaveAmplitude * std::sin(wave);
            wave += lc::kWaveStep;
        }
        linesDrawNode->drawDot(eng::Vec2(static_cast<float>(x), static_cast<float>(y)), radius, lineColor_);
    }
}

eng::Color4F HelloWorld::getLineColor(const SprtNode* node) const {
    return eng::Color4F(lc::lineColorFor(node ? node->textureColorId : 0));
}

// --- touches, panning and selection ---

bool HelloWorld::onTouchBegan(eng::Touch* touch, eng::Event*) {
    touchStartPoint = fingerPoint = touch->getLocation();
    pictureTouched = false;
    if (bigPictureShown) return false;
    if (autoMoveRunning || !appActive) return false;
    for (const auto& n : allNodes) {
        n->dragOffsetX = fingerPoint.x - n->getPositionX();
        n->dragOffsetY = fingerPoint.y - n->getPositionY();
    }
    checkForSelecetedOpenNode();
    isTouchedOnNode(fingerPoint);
    schedule(&HelloWorld::appLoop, kAppLoopInterval);
    return true;
}

void HelloWorld::onTouchMoved(eng::Touch* touch, eng::Event*) {
    fingerPoint = touch->getLocation();
}

void HelloWorld::onTouchEnded(eng::Touch* touch, eng::Event*) {
    touchEndPoint = touch->getLocation();
    unschedule(&HelloWorld::appLoop);
    isNodeTouched = false;
    subtreeMoved = false;
}

void HelloWorld::appLoop(float) {
    // Dragging a single node belongs to drag and drop; everything else pans the map.
    if (isNodeTouched && selectedNode && !selectedNode->isRoot) return;
    moveAllNodesOnFingerMove(true);
}

void HelloWorld::moveAllNodesOnFingerMove(bool moveRoot) {
    for (const auto& n : allNodes) {
        if (n->isRoot) {
            if (moveRoot) n->setPosition(fingerPoint.x - n->dragOffsetX, fingerPoint.y - n->dragOffsetY);
        } else {
            setNodePos_RespToRoot(n.get(), false);
        }
        chkIfNodeInside(n.get());
    }
    drawLines();
}

bool HelloWorld::isTouchedOnNode(eng::Vec2 point) {
    for (const auto& n : allNodes) {
        if (!n->isAlive || !n->isShown) continue;
        const eng::Vec2 p = n->getPosition();
        const float halfW = n->nodeWidth / 2, halfH = n->getContentSize().height / 2;
        if (p.x - halfW < point.x && point.x < p.x + halfW && p.y - halfH < point.y &&
            point.y < p.y + halfH) {
            nodeTouched(n.get());
            return true;
        }
    }
    return false;
}

void HelloWorld::nodeTouched(SprtNode* node) {
    isNodeTouched = true;
    for (const auto& n : allNodes) n->setVisibilityOfArrows(false);
    collectedNodes.clear();
    if (!node->isRoot) collectedNodes.push_back(node);
    setNodeOnTop(node);
}

void HelloWorld::setNodeOnTop(SprtNode* node) {
    selectedNode = node;
    node->setLocalZOrder(topZOrder++);
}

void HelloWorld::nodeSelected(SprtNode* node) {
    setNodeOnTop(node);
    node->setButtonVisibility(true);
}

void HelloWorld::checkForSelecetedOpenNode() {
    if (selectedNode) {
        SprtNode* node = selectedNode;
        selectedNode = nullptr;
        node->setButtonVisibility(false);
    }
    tappedNode = nullptr;
    checkForHighlightNode();
}

void HelloWorld::checkForHighlightNode() {
    for (const auto& n : allNodes) n->hide_highlight();
}

void HelloWorld::showHideTappedOptions(bool, SprtNode*) {
    // The node-tap popup is built with the node popups; until then there is nothing to show.
}

void HelloWorld::showHideLogPressOptions(bool show, SprtNode*) {
    if (!show) longPressOptionsShown = false;
}

// --- editing ---

void HelloWorld::open_keyboard_for_id(int id) {
    editId = id;
    AppManager::sharedAppManager()->keyboardPurpose = id;
}

void HelloWorld::collapse_expand_node(SprtNode* node, bool expand) {
    collapse_expand_child_node(node->nodeId, expand);
    drawLines();
}

void HelloWorld::collapse_expand_child_node(int parentId, bool expand) {
    for (size_t i = 0; i < allNodes.size(); ++i) {
        SprtNode* n = allNodes[i].get();
        if (n->isRoot || n->parentId != parentId || n->isShown == expand) continue;
        n->setVisibility(expand);
        if (!expand || !n->isCollapsed) collapse_expand_child_node(n->nodeId, expand);
    }
}

void HelloWorld::collectSubtree(SprtNode* node, std::vector<SprtNode*>& out) const {
    out.push_back(node);
    for (const auto& n : allNodes) {
        if (n.get() != node && n->parent == node) collectSubtree(n.get(), out);
    }
}

void HelloWorld::deleteNode(SprtNode* node) {
    if (!node) return;
    const bool wasRoot = node->isRoot;
    const int mapId = AppManager::sharedAppManager()->currentMapId;
    node->setVisibility(false);
    collectedNodes.clear();
    collectSubtree(node, collectedNodes);
    for (SprtNode* n : collectedNodes) {
        n->isAlive = false;
        n->isShown = false;
        DatabaseManager::sharedAppManager()->deleteNodeDB(n->nodeId, mapId);
        if (n->parent && n->parent != n) --n->parent->childCount;
        if (tappedNode == n) tappedNode = nullptr;
        if (pictureTargetNode == n) pictureTargetNode = nullptr;
        n->removeMe();
        // The sprite stays on the canvas layer (other nodes may still point at it).
        auto it = std::find_if(allNodes.begin(), allNodes.end(), [n](const auto& p) { return p.get() == n; });
        if (it != allNodes.end()) allNodes.erase(it);
    }
    collectedNodes.clear();
    drawLines();
    if (wasRoot) deleteWholeMap();
}

// --- counting for analytics ---

void HelloWorld::increaseMapNodeCnt() {
    AppManager* app = AppManager::sharedAppManager();
    app->increaseNodeCount();
    ++mapNodesCreated;
    settings()->setIntegerForKey(AppManager::keyWithId(keys::kCreatedMapNodes, app->currentMapId),
                                 mapNodesCreated);
    settings()->flush();
    captureAnalytics_NodeCreate();
}

void HelloWorld::increaseImportedNodeCnt() {
    AppManager* app = AppManager::sharedAppManager();
    ++mapNodesImported;
    settings()->setIntegerForKey(AppManager::keyWithId(keys::kImportedNodes, app->currentMapId),
                                 mapNodesImported);
    settings()->flush();
    captureAnalytics_NodeImported();
}

void HelloWorld::captureAnalytics_NodeCreate() {
    countBuckets(mapNodesCreated, AppManager::sharedAppManager()->currentMapId, "MAP_NODE_CNT_%d_", "C_",
                 "Create");
}

void HelloWorld::captureAnalytics_NodeImported() {
    countBuckets(mapNodesImported, AppManager::sharedAppManager()->currentMapId, "MAP_IMPORT_CNT_%d_", "I_",
                 "Import");
}

// --- alerts and busy indicator ---

void HelloWorld::show_alert_popup(int kind) {
    deActivateApp();
    if (alertPopup) alertPopup->removeFromParentAndCleanup(true);
    alertPopup = AlertPopup::create(kind);
    if (alertPopup) addChild(alertPopup, kHudZOrder);
}

void HelloWorld::hide_alert_popup() {
    if (alertPopup) {
        alertPopup->removeFromParentAndCleanup(true);
        // The answer that hides the alert runs inside the alert: keep it alive until that returns.
        retiredAlert_ = std::move(alertPopup);
        alertPopup.reset();
    }
    activateApp();
}

void HelloWorld::openDeleteWarning(bool deleteMap) {
    show_alert_popup(deleteMap ? AlertPopup::kDeleteMap : AlertPopup::kDeleteChildNodes);
}

void HelloWorld::showWaitingPopup() {
    if (busyShown) return;
    busyShown = true;
    waitingPopup = WaitingPopup::create();
    if (waitingPopup) addChild(waitingPopup, kHudZOrder + 2);
}

void HelloWorld::hideWaitingPopup() {
    if (!busyShown) return;
    busyShown = false;
    if (waitingPopup) {
        waitingPopup->removeFromParentAndCleanup(true);
        waitingPopup.reset();
    }
}

void HelloWorld::showRatePopup(float) {
    unschedule(&HelloWorld::showRatePopup);
    AppManager* app = AppManager::sharedAppManager();
    if (app->appRated || app->ratePromptShown) return;
    app->ratePromptShown = true;
    show_alert_popup(AlertPopup::kRateApp);
    app->track_GA_eventWithCategory(kRateCategory, "Opened", "");
}

void HelloWorld::checkToShowHelpTip(float) {
    Gateway().show_helpTipsScreen();
    settings()->setBoolForKey(keys::kFirstTimeOpened, false);
    settings()->flush();
    unschedule(&HelloWorld::checkToShowHelpTip);
    Gateway().track_GA_eventWithCategory("Launch", "First Time", "");
}
