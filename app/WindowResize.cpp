/*
 * Moves the running app to a new window size by changing the view, having AppManager work out its
 * metrics and replacing the open scene. Whatever must outlive the old editor is saved before the
 * view changes, and the new scene is created only after the metrics are set. The size is stored as
 * text, which lastSize reads back and checks.
 */
#include "app/WindowResize.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/Splash.h"
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Director.h"
#include "engine/SettingsStore.h"
#include "engine/TextBox.h"
#include "engine/View.h"
#include "shell/AppManager.h"

namespace {

void keepSize(int width, int height) {
    eng::SettingsStore::getInstance()->setStringForKey(WindowResize::kLastSizeKey,
                                                       std::to_string(width) + "x" + std::to_string(height));
}

}  // namespace

bool WindowResize::apply(eng::Size size) {
    // Fractions are cut off before clamping: 1200.7 by 300 becomes 1200 by 480.
    const int width = std::clamp(static_cast<int>(size.width), kMinWidth, kMaxSide);
    const int height = std::clamp(static_cast<int>(size.height), kMinHeight, kMaxSide);
    eng::Director* director = eng::Director::getInstance();
    eng::View* view = director->getView();
    if (!view) return true;
    AppManager* app = AppManager::sharedAppManager();
    HelloWorld* editor = app->screens.editor;
    const bool editorShown = !app->onHomeScreen && editor && editor->isRunning();
    // Tested before anything is changed, so a refused call can simply be repeated with the same
    // size.
    if (editorShown && (editor->importing || editor->captureRestorePending || editor->busyShown))
        return false;
    const eng::Size now = view->getFrameSize();
    if (static_cast<int>(now.width) == width && static_cast<int>(now.height) == height) {
        keepSize(width, height);
        return true;
    }

    if (editorShown) {
        // What is being typed is kept, as the done key would keep it.
        if (eng::TextBox* box = eng::TextBox::getActive()) box->pressReturn();
        if (!app->session.treeShown && !editor->treeViewShown && editor->rootNode) {
            // Kept in static members because the editor holding these values is about to be
            // replaced.
            HelloWorld::pendingCentre = editor->centreOnStoredMap();
            HelloWorld::pendingRoot = eng::Vec2(editor->rootNode->storedX, editor->rootNode->storedY);
            HelloWorld::pendingCentreKept = HelloWorld::pendingRootKept = true;
        }
    }
    view->setFrameSize(eng::Size(static_cast<float>(width), static_cast<float>(height)));
    app->applyWindowSize(width, height);
    keepSize(width, height);
    // With neither screen showing, the view and metrics still change but no scene is replaced.
    if (editorShown) {
        director->replaceScene(HelloWorld::createScene());
    } else if (app->onHomeScreen && app->screens.homeScreen) {
        director->replaceScene(Splash::createScene());
    }
    return true;
}

std::optional<std::pair<int, int>> WindowResize::lastSize() {
    const std::string text = eng::SettingsStore::getInstance()->getStringForKey(kLastSizeKey, "");
    int width = 0, height = 0;
    char tail = 0;
    // The extra %c catches trailing text: "1200x670" fills two fields and passes, "1200x670a"
    // fills three and is rejected, as is an empty setting.
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &tail) != 2) return std::nullopt;
    // A size out of range is dropped, not clamped as in apply: "700x670" gives no size.
    if (width < kMinWidth || height < kMinHeight || width > kMaxSide || height > kMaxSide)
        return std::nullopt;
    return std::make_pair(width, height);
}
