/*
 * Passes setting changes to the editor only during an undo or redo.
 */
#include "editor/EditorMapObserver.h"

#include "editor/HelloWorld.h"

void EditorMapObserver::settingChanged(const std::string& key, int value) {
    if (following_) editor_.mapSettingRestored(key, value);
}
