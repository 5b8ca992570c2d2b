#include "editor/HelloWorld.h"

// --- Star Tree view ---

bool HelloWorld::openStoredStarTree() {
    return false;
}

void HelloWorld::showStarTreeFromMenu() {}

void HelloWorld::showTreeView(float) {
    unschedule(&HelloWorld::showTreeView);
}

void HelloWorld::leaveStarTree() {}
