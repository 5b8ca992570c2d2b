#pragma once

#include <string>

struct MapRecord;

// What a view of the open map is told when the model changes. Records passed are the model's
// and valid for the duration of the call only.
class MapObserver {
public:
    virtual ~MapObserver() = default;
    // A node joined the map (its parent is already there).
    virtual void nodeAdded(const MapRecord& record) = 0;
    // A node is about to leave the map (its children have left already).
    virtual void nodeRemoved(const MapRecord& record) = 0;
    // A node's fields changed (title, note, link, colour, icon, position, links, picture or
    // collapsed state).
    virtual void nodeChanged(const MapRecord& record) = 0;
    // A setting of the map changed (theme, line style).
    virtual void settingChanged(const std::string& key, int value) = 0;
    // The whole map was read again: forget what was shown and read the model afresh.
    virtual void mapReloaded() = 0;
};
