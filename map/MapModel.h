#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "map/MapRecord.h"

class DatabaseManager;
class MapObserver;

// The open map as records, with an index: a record by id, the children of a node in order
// (storage order, so a map read again shows them the same way), hierarchy ids ("1", "1.2",
// "1.2.1") that follow that order. Only commands change it (through the mutators below, after
// their store writes committed); views read it and are told what changed.
class MapModel {
public:
    MapModel();

    // Reads the map's root from its map row and its nodes from the node rows, as the editor
    // plots them: parents first, a row that no path reaches from the root attached to it.
    // Observers are told mapReloaded. With order, the ids read are listed there in row order,
    // the root first. False when the map has no map row (the model is then empty but for a root).
    bool load(DatabaseManager& store, int mapId, std::vector<int>* order = nullptr);
    // Only the root, with no title (a closed map).
    void clear();

    int mapId() const { return mapId_; }
    size_t size() const { return records_.size(); }
    const MapRecord* find(int id) const;
    const MapRecord& root() const { return records_.at(0); }
    // The ids of a node's children in order (empty for an unknown id).
    const std::vector<int>& childrenOf(int id) const;
    // The node and its descendants, depth first, each node before its children.
    std::vector<int> subtreeOf(int id) const;
    bool isInSubtree(int id, int subtreeRootId) const;
    // "1" for the root, then the parent's id and the position among its siblings, from 1.
    std::string hierarchyIdOf(int id) const;
    // The node with that hierarchy id, or null.
    const MapRecord* findByHierarchyId(const std::string& hierarchyId) const;
    // One more than the largest id in the map (as the editor numbers new nodes).
    int nextFreeId() const { return nextId_; }
    // Every record, parents before children, siblings in order.
    void forEach(const std::function<void(const MapRecord&)>& visit) const;
    // The index itself, in no order, for readers that index the whole map at once.
    const std::unordered_map<int, MapRecord>& records() const { return records_; }
    const std::unordered_map<int, std::vector<int>>& childLists() const { return children_; }

    void addObserver(MapObserver* observer);
    void removeObserver(MapObserver* observer);

    // --- mutators for commands ---
    // Inserts a record under its parent at that child position (clamped; -1 appends).
    // False when the id is taken or the parent is missing.
    bool insert(const MapRecord& record, int childIndex = -1);
    // Removes a node without children. False for the root, a node with children or an
    // unknown id.
    bool erase(int id);
    // Replaces the fields of an existing record (id and parent stay).
    bool update(const MapRecord& record);
    // Tells the observers that a node changed in what its record does not hold (the bytes of its
    // picture), as update does for a changed field.
    void notifyChanged(int id);
    // Position of a node among its parent's children, -1 if unknown.
    int childIndexOf(int id) const;
    void notifySetting(const std::string& key, int value);

private:
    void notify(const std::function<void(MapObserver&)>& tell);

    int mapId_ = 0;
    int nextId_ = 1;
    std::unordered_map<int, MapRecord> records_;
    std::unordered_map<int, std::vector<int>> children_;
    std::vector<MapObserver*> observers_;
};
