#pragma once

#include "store/StoreSink.h"

// Hands the rows the store reads to the screen that is waiting for them: the home screen's
// list, and the open map's nodes to the editor or to the Star Tree (by the session's plot
// target).
class StoreRowSink : public StoreSink {
public:
    void mapListed(const MapListRow& row) override;
    bool nodeRead(const NodeRow& row) override;
    void mapRootRead(const MapRootRow& row) override;
    void mapRowDeleted(int mapId) override;
};
