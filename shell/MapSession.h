#pragma once

#include <string>

// The open map and what its screens share while it is open.
struct MapSession {
    int plotTarget = 1;       // 1: stored nodes go to the editor; 0: to the Star Tree
    int mapType = -1;         // the open map's "MAP_TYPE_%d"; -1 none
    int currentMapId = -1;    // "LAST_OPENED_MAP"
    std::string homeMapName;  // the open map's name as the menu bar shows it
    bool newMapFlag = false;
    bool treeShown = false;
    int viewKind = 0;  // the full-view button that was pressed
    bool keepSearch = false;
    int clipboardOp = 0;  // 0 cut, 1 copy, 2 paste
    bool clipboardFull = false;
};
