#pragma once

#include "store/StoreSink.h"

// Hands the rows the store reads to the screen that is waiting for them: the home screen's
// list, and the open map's nodes to the editor (while the session's plot target is the editor's).
class StoreRowSink : public StoreSink {
public:
    void mapListed(const MapListRow& row) override;
    bool nodeRead(const NodeRow& row) override;
    void mapRootRead(const MapRootRow& row) override;
    void mapRowDeleted(int mapId) override;
    // Tells the user why the change was not saved (at most one message every few seconds).
    void writeRefused(const StoreWriteFailure& failure) override;
    // Says how many nodes were shown under the root, the first time the map opens in a run.
    void strayNodesAttached(int mapId, int count) override;

    static constexpr const char* kStrayTitle = "Nodes re-attached";
    static constexpr const char* kStrayPattern =
        "%d nodes of this map had no place in its tree; they are shown under its root.";
};
