#include <algorithm>

#include "app/AppManager.h"
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "store/DatabaseManager.h"

// --- editing ---

void HelloWorld::open_keyboard_for_id(int id) {
    editId = id;
    AppManager::sharedAppManager()->keyboardPurpose = id;
}

void HelloWorld::openImageSelectionAlert() {
    // Built with node editing.
}
