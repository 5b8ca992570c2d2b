#include "editor/HelloWorld.h"
#include "shell/AppManager.h"

// --- undo and redo keys on the map ---

bool HelloWorld::handleHistoryKey(eng::KeyCode key, unsigned mods) {
    using eng::keymod::CTRL, eng::keymod::SHIFT;
    const bool undo = key == eng::KeyCode::Z && mods == CTRL;
    const bool redo =
        (key == eng::KeyCode::Z && mods == (CTRL | SHIFT)) || (key == eng::KeyCode::Y && mods == CTRL);
    if (!undo && !redo) return false;
    AppManager* app = AppManager::sharedAppManager();
    // The key router ends any typing first, as Escape does; nothing is undone under an import
    // or from the Star Tree.
    if (!appActive || importing || treeViewShown || app->session.treeShown || isTextBoxOpen() || !rootNode)
        return true;
    if (undo) {
        undoEdit();
    } else {
        redoEdit();
    }
    return true;
}
