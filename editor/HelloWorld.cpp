/*
 * Runs the map editor's life as a layer: set-up, switching input on and off, and leaving. Set-up
 * comes in two steps: initVars registers the layer, reads settings and shows a Processing label,
 * then a timer calls runRestCode, which plots the HUD and takes up an import, a new map's title or
 * a stored map before the input listeners go on. A stored Star Tree can end set-up after the first
 * step. The app-wide session state chooses the path. Leaving goes through onExit_, which settles
 * pending work before it takes down listeners and children.
 */
#include "editor/HelloWorld.h"

#include "editor/EditorMapObserver.h"
#include "editor/SprtNode.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/SettingsStore.h"
#include "map/MapDocument.h"
#include "map/MapSettings.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"
#include "shell/ScreenFlow.h"
#include "store/DatabaseManager.h"
#include "theme/LineColors.h"
#include "theme/ThemeTable.h"
#include "ui/AlertPopup.h"
#include "ui/HUD.h"
#include "ui/WaitingPopup.h"

namespace {
namespace keys = settings_keys;
namespace tt = theme_table;
namespace lc = line_colors;

constexpr eng::Color3B kProcessingColor{0, 0, 0};
constexpr float kProcessingSize = 17;
constexpr int kEditorMapType = -1;  // "MAP_TYPE_%d" of a map that opens in the editor

eng::SettingsStore* settings() {
    return eng::SettingsStore::getInstance();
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
    writePendingZoom();
    AppManager* app = AppManager::sharedAppManager();
    // Clears the app's pointer only while it still names this layer; a newer editor may have
    // registered itself already.
    if (app->screens.editor == this) app->screens.editor = nullptr;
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
    app->session.plotTarget = kPlotTargetEditor;
    app->screens.editor = this;
    app->onHomeScreen = false;
    screenWidth = app->metrics.windowWidth;
    screenHeight = app->metrics.windowHeight;
    scaleX = app->metrics.layoutScaleX;
    scaleY = app->metrics.layoutScaleY;

    auto background = eng::LayerColor::create(eng::Color4B{230, 230, 230, 255},
                                              static_cast<float>(kBackgroundScreens * screenWidth),
                                              static_cast<float>(kBackgroundScreens * screenHeight));
    // Shifts the background by half of its extra size so that it reaches equally far beyond
    // opposite edges: were kBackgroundScreens 3, it would begin one screen width left of the
    // window and end one to the right.
    background->setPosition(-(kBackgroundScreens - 1) * screenWidth / 2.0f,
                            -(kBackgroundScreens - 1) * screenHeight / 2.0f);
    backgroundLayer = addChild(background, 0);
    searchPlaceholder = Gateway().getLocalizedString("Search node here");

    generationDuration = kGenerationDuration;
    topZOrder = kFirstTopZOrder;
    // A new map skips the stored theme, since currentMapId is not the id its settings are filed
    // under; that is nextMapId, set below.
    currentTheme =
        app->session.newMapFlag
            ? tt::kDefaultTheme
            : settings()->getIntegerForKey(
                  AppManager::keyWithId(keys::kCurrentTheme, app->session.currentMapId), tt::kDefaultTheme);
    backgroundLayer->setColor(tt::themeFor(currentTheme).background);
    canvasScale = 1.0f;
    baseChildDistance = childDistance =
        (app->metrics.isPhone ? kChildDistancePhone : kChildDistanceTablet) * scaleX;
    levelColorCount = tt::kLevelColorCount;
    branchColorCounter = 1;
    nextNodeId = 0;
    nextMapId = DatabaseManager::sharedDatabaseManager()->getLastRowID_MAP() + 1;
    // One key serves all maps here, while the two counters that follow have the map id in their
    // keys and start at 0 when nothing is stored.
    lineType = settings()->getIntegerForKey(keys::kCurrentLineType, lc::kDefaultLineType);
    mapNodesCreated = settings()->getIntegerForKey(
        AppManager::keyWithId(keys::kCreatedMapNodes, app->session.currentMapId), 0);
    mapNodesImported = settings()->getIntegerForKey(
        AppManager::keyWithId(keys::kImportedNodes, app->session.currentMapId), 0);
    selectedNode = nullptr;
    appActive = true;
    importing = app->imports.importing;
    app->session.treeShown = false;
    app->session.clipboardFull = false;

    if (!app->session.newMapFlag && !app->imports.importing) {
        app->session.mapType = settings()->getIntegerForKey(
            AppManager::keyWithId(keys::kMapType, app->session.currentMapId), kEditorMapType);
        // A map stored as a Star Tree opens in that view; this layer then stays idle beneath it.
        if (app->session.mapType >= 0 && openStoredStarTree()) return;
        // Matters only when the Star Tree did not open: the type goes back to the editor's -1 so
        // that the map opens here instead.
        if (app->session.mapType >= 0) app->session.mapType = kEditorMapType;
    }

    app->loadAllTextures();
    plotEditboxLabel();
    nodesLayer = addChild(eng::Layer::create(), 1);
    nodesLayer->setPosition(0, 0);
    const std::string processing = AppManager::formatted("%s...", Gateway().getLocalizedString("Processing"));
    processingLabel = addChild(eng::Label::createWithSystemFont(processing, app->textures.primaryFont,
                                                                app->metrics.fontScaleY * kProcessingSize),
                               kHudZOrder);
    processingLabel->setColor(kProcessingColor);
    processingLabel->setPosition(screenWidth / 2.0f, screenHeight / 2.0f);
    // The rest waits for a timer, which gives the Processing label a chance to be drawn before the
    // map is built.
    schedule(&HelloWorld::runRestCode, kRestCodeDelay);
}

void HelloWorld::runRestCode(float) {
    // Taken off the schedule first, so that set-up runs once rather than again at each interval.
    unschedule(&HelloWorld::runRestCode);
    plotHud();
    AppManager* app = AppManager::sharedAppManager();
    if (!app->session.treeShown && processingLabel) {
        processingLabel->removeFromParent();
        processingLabel = nullptr;
    }
    linesDrawNode = nodesLayer->addChild(eng::DrawNode::create());
    plotNodePopups();

    if (app->imports.importing) {
        // A true result skips all that follows: newMapFlag stays as it was and no touch or key
        // listeners are added by this call.
        if (beginImport()) return;
    } else if (app->session.newMapFlag) {
        // Filed under nextMapId, since currentMapId does not name the new map yet.
        settings()->setIntegerForKey(AppManager::keyWithId(keys::kMapType, nextMapId), kEditorMapType);
        settings()->flush();
        app->session.treeShown = false;
        open_keyboard_for_id(kEditNewMapTitle);
    } else {
        // The home screen names the map to open in currentMapId (it starts as "LAST_OPENED_MAP").
        if (app->session.currentMapId != kNoMap) showMap(app->session.currentMapId);
        if (app->rating.nodesCreatedThisVersion > app->rating.ratePromptThreshold) {
            schedule(&HelloWorld::showRatePopup, kRatePopupDelay);
        }
        if (settings()->getBoolForKey(keys::kFirstTimeOpened, true)) checkToShowHelpTip(0);
        const std::string launchKey = app->keyWithVersion(keys::kFirstTimeOpenedVersion);
        if (settings()->getBoolForKey(launchKey, true)) {
            app->track_GA_eventWithCategory(AppManager::formatted("Launch_%s", app->appVersion), "First Time",
                                            "");
            // Stored as false and flushed right after tracking, so a later start with the same key
            // does not track the launch again.
            settings()->setBoolForKey(launchKey, false);
            settings()->flush();
        }
    }

    if (hud) hud->setHomeMapName();
    // Cleared only here, because the branches above still choose by it.
    app->session.newMapFlag = false;
    // With the tree view to be shown, the editor's own listeners are not added here.
    if (app->session.treeShown) {
        showTreeView(0);
        return;
    }
    addTouch_Event();
    addKeyPadEvent();
}

// --- activation and leaving ---

void HelloWorld::activateApp() {
    if (isTextBoxOpen()) return;  // committing the text box activates the editor
    appActive = true;
    if (hud) hud->setAllBtnEnability(true);
    if (selectedNode) selectedNode->setEnability(true);
}

void HelloWorld::deActivateApp() {
    // Ends a touch in progress before the flag drops, so that a drag is not left half done while
    // the editor is inactive.
    interruptTouch();
    appActive = false;
    if (hud) hud->setAllBtnEnability(false);
    if (selectedNode) selectedNode->setEnability(false);
}

void HelloWorld::addTouch_Event() {
    // Without this guard a second call would add another listener and touches would be handled
    // twice.
    if (touchListenerAdded) return;
    touchListener_ = eng::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    // A cancelled touch is finished like a lifted one, so no drag stays open.
    touchListener_->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_,
                                                                                               this);
    // The mouse wheel pans the canvas whenever touches do.
    eng::Director::getInstance()->getEventDispatcher()->setScrollHandler(
        this, [this](eng::Vec2 delta) { scrollCanvas(delta); });
    // The handler gets a relative factor, while zoomAround takes the resulting scale: at 0.5, a
    // factor of 1.2 asks for 0.6.
    eng::Director::getInstance()->getEventDispatcher()->setZoomHandler(
        this, [this](eng::Vec2 at, float factor) { zoomAround(at, canvasScale * factor); });
    eng::Director::getInstance()->getEventDispatcher()->setGestureHandler(
        this, [this](eng::PointerGesture g, eng::Vec2 at) { onPointerGesture(g, at); });
    touchListenerAdded = true;
}

void HelloWorld::removeTouch_Event() {
    // The three handlers capture this, so they have to be cleared before the layer goes; they are
    // cleared even when there is no touch listener.
    eng::Director::getInstance()->getEventDispatcher()->clearScrollHandler(this);
    eng::Director::getInstance()->getEventDispatcher()->clearZoomHandler(this);
    eng::Director::getInstance()->getEventDispatcher()->clearGestureHandler(this);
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

void HelloWorld::onKeyPressed(eng::KeyCode key, eng::Event*) {
    if (key == eng::KeyCode::BACK || key == eng::KeyCode::ESCAPE) return;
    const unsigned mods = eng::Director::getInstance()->getEventDispatcher()->keyModifiers();
    // The first handler to take the key wins: zoom, then history, then shortcuts.
    if (!handleZoomKey(key, mods) && !handleHistoryKey(key, mods)) handleShortcutKey(key, mods);
}

void HelloWorld::onKeyReleased(eng::KeyCode key, eng::Event*) {
    // Escape closes what is open first; only then is it the back key.
    if (key == eng::KeyCode::ESCAPE && closeTopmost()) return;
    // Only the back key leaves; an import keeps the editor until its last record is in.
    if ((key != eng::KeyCode::BACK && key != eng::KeyCode::ESCAPE) || importing) return;
    // In the Star Tree, back leaves that view first; only from the editor itself does it go home.
    if (treeViewShown) {
        leaveStarTree();
        return;
    }
    gotoHome(nullptr);
}

void HelloWorld::gotoHome(eng::Ref*) {
    // Tears the editor down before the date is written and the home screen asked for; with no
    // current ScreenFlow, no other screen is shown.
    onExit_();
    AppManager* app = AppManager::sharedAppManager();
    app->session.mapType = -1;
    DatabaseManager::sharedDatabaseManager()->updateMapDate(app->session.currentMapId);
    if (ScreenFlow* flow = ScreenFlow::current()) flow->showHomeScreen();
}

void HelloWorld::onExit_() {
    // Zoom, document, import and touch are dealt with first, while the child nodes and the lists
    // of them still exist.
    writePendingZoom();
    closeDocument();
    abandonImport();
    interruptTouch();
    removeTouch_Event();
    removeKeyPadEvent();
    stopAllActions();
    unscheduleAllCallbacks();
    removeAllChildren();
    // These lists and the pointers below refer to children that have just been removed, so they
    // are emptied rather than left to be followed; tests such as the one on selectedNode in
    // activateApp then see null.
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
    DatabaseManager::sharedDatabaseManager()->deleteWholeMap(
        AppManager::sharedAppManager()->session.currentMapId);
    // Set to kNoMap so that the deleted map is not kept as the last opened one.
    setLastlyOpenRootID(kNoMap);
    gotoHome(nullptr);
}

void HelloWorld::changeMode() {
    AppManager* app = AppManager::sharedAppManager();
    app->session.plotTarget = app->session.plotTarget == kPlotTargetEditor ? 0 : kPlotTargetEditor;
    // createScene sets the new editor up at once, while this one still exists, so screens.editor
    // already names the new layer when this one is destroyed.
    eng::Director::getInstance()->replaceScene(createScene());
}
