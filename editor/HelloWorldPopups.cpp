#include "editor/HelloWorld.h"

// --- node popups ---

void HelloWorld::plotNodePopups() {
    // The node-tap and long-press popups are built here.
}

void HelloWorld::showHideTappedOptions(bool, SprtNode*) {
    // The node-tap popup is built with the node popups; until then there is nothing to show.
}

void HelloWorld::showHideLogPressOptions(bool show, SprtNode*) {
    if (!show) longPressOptionsShown = false;
}
