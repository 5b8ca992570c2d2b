// What reaches the app through its window: files dropped at a point, and new sizes.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "app/LaunchDelegate.h"
#include "app/WindowResize.h"
#include "editor/HelloWorld.h"
#include "engine/Director.h"
#include "engine/MessageBox.h"
#include "platform/Gateway.h"
#include "platform/PictureFile.h"
#include "shell/AppManager.h"

namespace {

constexpr const char* kDropOnNodeText = "Drop the picture on a node to give that node the picture.";

// Files that are opened as maps wherever they are dropped.
bool isMapDocument(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".csv" || extension == ".opml" || extension == ".mm";
}

}  // namespace

bool LaunchDelegate::takeDroppedFile(const std::string& path, eng::Vec2 at) {
    AppManager* app = AppManager::sharedAppManager();
    HelloWorld* editor = app->screens.editor;
    const bool editorShown = !app->onHomeScreen && editor && editor->isRunning();
    if (!editorShown || isMapDocument(path)) return takeDocument(path);
    // The editor is busy (a popup, an import, typing): the file waits.
    if (!editor->takesDroppedPictures()) return false;
    SprtNode* node = editor->nodeAtWindowPoint(at);
    if (node) {
        editor->givePictureFromFile(node, path);
        return true;
    }
    if (PictureFile::looksLikePicture(path)) {
        Gateway gateway;
        eng::MessageBox::show(gateway.getLocalizedString(kDropOnNodeText), gateway.getAppName());
        return true;
    }
    return takeDocument(path);
}

bool LaunchDelegate::takeResize(eng::Size size) {
    return WindowResize::apply(size);
}
