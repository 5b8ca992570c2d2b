#pragma once

#include <string>

#include "store/StoreRows.h"
#include "store/StoreWriteFailure.h"

// Where the store hands the rows it reads for a screen, and what it tells when a map row goes.
// The app installs one at start-up (DatabaseManager::setSink); without one, rows handed on are
// dropped.
class StoreSink {
public:
    virtual ~StoreSink() = default;
    // One map of the home screen's list (newest first).
    virtual void mapListed(const MapListRow& row) = 0;
    // One stored node of the open map, in storage order (each parent before its children).
    // Returns false to stop the hand-over (nobody left to take the rows).
    virtual bool nodeRead(const NodeRow& row) = 0;
    // The root part of the open map's row.
    virtual void mapRootRead(const MapRootRow& row) = 0;
    // The map's row was deleted: what is kept for the map elsewhere is to be reset.
    virtual void mapRowDeleted(int mapId) = 0;
    // A write made on its own (outside a transaction scope) was refused: nothing of it is
    // stored. A scope's refusal is told by its commit() instead.
    virtual void writeRefused(const StoreWriteFailure& failure) { (void)failure; }
    // After the open map's rows were handed over: count of them had no path from the root and
    // were handed over under the root (the store keeps them as they are).
    virtual void strayNodesAttached(int mapId, int count) {
        (void)mapId;
        (void)count;
    }
};
