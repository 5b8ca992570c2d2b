/*
 * Ties the model, the undo history and the store together for one open map. Edits, undo and redo
 * go through the history with one shared context, and are refused while no map is open.
 */
#include "map/MapDocument.h"

#include <utility>

#include "map/LinkedIds.h"
#include "store/DatabaseManager.h"
#include "store/DatabaseTransaction.h"

MapDocument::MapDocument(DatabaseManager& store, MapSettings& settings) : context_{model_, store, settings} {}

bool MapDocument::open(int mapId) {
    // Dropped even if the load then fails, since the commands hold ids and values of the former
    // map.
    history_.clear();
    open_ = model_.load(context_.store, mapId);
    return open_;
}

void MapDocument::close() {
    history_.clear();
    model_.clear();
    open_ = false;
}

bool MapDocument::perform(std::unique_ptr<MapCommand> command) {
    // Reset ahead of the open check, so a call refused early does not show an older store failure.
    context_.storeFailed = false;
    return open_ && history_.perform(std::move(command), context_);
}

bool MapDocument::undo() {
    context_.storeFailed = false;
    return open_ && history_.undo(context_);
}

bool MapDocument::redo() {
    context_.storeFailed = false;
    return open_ && history_.redo(context_);
}

bool MapDocument::repairLinks(int nodeId, const std::vector<int>& ids) {
    const MapRecord* r = model_.find(nodeId);
    if (!open_ || !r) return false;
    DatabaseTransaction transaction(context_.store);
    context_.store.updateLinkedStr(nodeId, model_.mapId(), linked_ids::format(ids));
    // The model follows only after the commit, so a refusal leaves its links as they were.
    if (!transaction.commit()) return false;
    MapRecord next = *r;
    next.linkedIds = ids;
    model_.update(next);
    return true;
}
