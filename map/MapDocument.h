#pragma once

#include <memory>
#include <vector>

#include "map/MapCommand.h"
#include "map/MapModel.h"
#include "map/MapSettings.h"
#include "map/UndoHistory.h"

class DatabaseManager;

// The open map: its model, the way edits reach it and its undo history. Views call perform
// with a command for each edit and read the model; the history lasts while the map is open.
class MapDocument {
public:
    // Neither is owned; both outlive the document.
    MapDocument(DatabaseManager& store, MapSettings& settings);

    // Reads the map into the model and starts an empty history.
    bool open(int mapId);
    // Forgets the map and its history.
    void close();
    bool isOpen() const { return open_; }

    bool perform(std::unique_ptr<MapCommand> command);
    // True when the last perform, undo or redo failed in the store (not merely refused).
    bool lastFailedInStore() const { return context_.storeFailed; }
    bool undo();
    bool redo();
    // The links a view resolved from a damaged stored text as the map opened (unknown ids
    // dropped, the text written again in its plain form): stored and kept in the model, outside
    // the history, since the user edited nothing.
    bool repairLinks(int nodeId, const std::vector<int>& ids);

    MapModel& model() { return model_; }
    const MapModel& model() const { return model_; }
    UndoHistory& history() { return history_; }

private:
    MapModel model_;
    MapCommandContext context_;
    UndoHistory history_;
    bool open_ = false;
};
