#include "editor/HelloWorld.h"

// --- import ---

void HelloWorld::plotImportedMap() {}

void HelloWorld::plotImportedNodes() {}

void HelloWorld::plotImportedNodeOnTimer(float) {}

bool HelloWorld::beginImport() {
    return false;
}
