#pragma once

#include <string>

// A map row as the home screen lists it.
struct MapListRow {
    int mapId;
    std::string name, date;
    int sourceId;
};

// A node row as the editor plots it.
struct NodeRow {
    int nodeId, parentId, levelId;
    float x, y;
    int isRoot;
    std::string name, note, link;
    int color, imageBytes, icon;
    std::string linkedStr;
};

// The root node's part of a map row.
struct MapRootRow {
    std::string name, note, link;
    int icon;
    std::string linkedStr;
};
