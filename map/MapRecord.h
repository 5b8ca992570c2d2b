#pragma once

#include <string>
#include <vector>

// One node of the open map as the model keeps it. The root has id 0 and is its own parent; its
// record lives on the map row, the others on node rows.
struct MapRecord {
    int id = 0;
    int parentId = 0;
    int level = 0;
    std::string title, note, link;
    int color = 0;
    int icon = 0;
    float x = 0, y = 0;
    std::vector<int> linkedIds;
    bool hasPicture = false;
    bool collapsed = false;

    bool isRoot() const { return id == 0; }
    bool operator==(const MapRecord&) const = default;
};
