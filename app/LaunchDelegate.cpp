/*
 * Takes the app from the engine's start-up to its first scene, and through pauses and opened
 * documents. The hooks are installed before the first scene is created, so that scene and its
 * successors find them in place.
 */
#include "app/LaunchDelegate.h"

#include "app/AppWiring.h"
#include "app/Loading.h"
#include "editor/HelloWorld.h"
#include "engine/Director.h"
#include "engine/View.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"

namespace {
constexpr const char* kWindowTitle = "Ideaweave";
constexpr double kFrameInterval = 1.0 / 60;
}  // namespace

void LaunchDelegate::initGLContextAttrs() {
    eng::GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    setGLContextAttrs(attrs);
}

bool LaunchDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    // A view that exists already is kept; otherwise one is made at the default size of 1200 x 670.
    if (director->getView() == nullptr) {
        director->setView(
            eng::View::create(kWindowTitle, eng::Size(kDefaultFrameWidth, kDefaultFrameHeight)));
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
    // Comes before registerNatives, so the platform host is in place when native calls can arrive.
    AppWiring::install();
    Gateway::registerNatives();
    director->runWithScene(Loading::createScene());
    return true;
}

void LaunchDelegate::applicationDidEnterBackground() {
    HelloWorld::writePendingZoom();  // a process in the background may be ended unasked
    eng::Director::getInstance()->stopAnimation();
}

void LaunchDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
}

bool LaunchDelegate::takeDocument(const std::string& path) {
    // False means the document was not taken; before the first scene runs there is no screen to
    // take it.
    if (!eng::Director::getInstance()->getRunningScene()) return false;
    if (!AppManager::sharedAppManager()->canTakeDocument()) return false;
    Gateway().importCSVFileAt(path);
    return true;
}
