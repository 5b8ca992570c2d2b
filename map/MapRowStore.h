#pragma once

#include <optional>
#include <string>
#include <vector>

#include "map/StoredNodeRow.h"
#include "store/StoreRows.h"

class DatabaseManager;

// The row copies commands need beyond the store's own operations: whole node rows with their
// pictures and rowids, read before a delete and written back by its undo, and the picture
// columns of a node or of the map row (the root). Runs on the store's connection, inside an
// open transaction scope when there is one. Every value is bound.
class MapRowStore {
public:
    explicit MapRowStore(DatabaseManager& store) : store_(store) {}

    // The rows of those nodes of the map, in the order of ids (missing ones are skipped, an id
    // stored twice gives both rows).
    std::vector<StoredNodeRow> readRows(int mapId, const std::vector<int>& nodeIds) const;
    // Writes a row as it was read, rowid included (rowid 0: a new one is taken).
    bool insertRow(const StoredNodeRow& row) const;
    // Node 0 is the root: the map row's columns.
    StoredPicture readPicture(int mapId, int nodeId) const;
    bool writePicture(int mapId, int nodeId, const StoredPicture& picture) const;

    // A node's linked-ids column as stored (null when NULL); node 0 is the map row's.
    std::optional<std::string> readLinkedStr(int mapId, int nodeId) const;
    bool writeLinkedStr(int mapId, int nodeId, const std::optional<std::string>& linkedStr) const;

private:
    DatabaseManager& store_;
};
