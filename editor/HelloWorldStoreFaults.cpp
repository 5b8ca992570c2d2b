// What the editor does when the store refuses a single edit: the screen goes back to the map
// as stored (the user has been told why by the store's sink).
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Log.h"
#include "engine/TextBox.h"

void HelloWorld::showStoredMapAfterRefusal() {
    // An import's writes are one transaction, whose refusal the import handles itself.
    if (importing || isScheduled(&HelloWorld::reloadAfterRefusal)) return;
    eng::Log::info("editor: the store refused an edit; showing the map as stored");
    schedule(&HelloWorld::reloadAfterRefusal, 0);
}

void HelloWorld::reloadAfterRefusal(float) {
    unschedule(&HelloWorld::reloadAfterRefusal);
    // A text box still open is on a node about to be read again: its text goes back to what it
    // was, and it writes to no node of the old reading.
    if (isTextBoxOpen()) textBox->cancelEditing();
    editTarget.reset();
    reloadMapFromStore(0);
}

void HelloWorld::newMapRefused() {
    // The map row was not stored: there is no map to show, and no root to edit.
    schedule(&HelloWorld::leaveRefusedNewMap, 0);
}

void HelloWorld::leaveRefusedNewMap(float) {
    unschedule(&HelloWorld::leaveRefusedNewMap);
    cancelNewMap();
}
