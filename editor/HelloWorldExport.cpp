#include "editor/HelloWorld.h"

// --- export (picture, PDF, CSV) ---

void HelloWorld::plotExportPopup() {}
