#include "editor/HelloWorld.h"

// --- drag and drop, cut, copy and paste ---

void HelloWorld::startFeedingNodeAndChildrenInArray(SprtNode*, bool) {}

void HelloWorld::lockNodes() {}

void HelloWorld::unLockNodes() {}

void HelloWorld::longPressOptionClicked(int) {}
