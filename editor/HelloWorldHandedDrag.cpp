/*
 * Feeds a drag begun elsewhere into the editor's own touch handlers through one stored touch;
 * moves and the end are ignored unless onTouchBegan accepted it.
 */
#include "editor/HelloWorld.h"

// --- a drag handed on by an open popup ---

void HelloWorld::takeOverHandedDrag(eng::Vec2 start, eng::Vec2 at) {
    handedTouch = eng::Touch(0, start);
    handedDragActive = onTouchBegan(&handedTouch, nullptr);
    // Catches up from start to at in one move.
    if (handedDragActive) moveHandedDrag(at);
}

void HelloWorld::moveHandedDrag(eng::Vec2 at) {
    if (!handedDragActive) return;
    handedTouch.moveTo(at);
    onTouchMoved(&handedTouch, nullptr);
}

void HelloWorld::endHandedDrag(eng::Vec2 at) {
    if (!handedDragActive) return;
    handedDragActive = false;
    handedTouch.moveTo(at);
    onTouchEnded(&handedTouch, nullptr);
}
