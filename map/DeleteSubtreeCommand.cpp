/*
 * Removes a branch and the links that point into it, keeping enough to rebuild both. prepare takes
 * the model's records, the stored rows and the outside nodes that link in; the other two steps
 * work from those lists alone. Going forward, nodes go children first; undo puts the model's nodes
 * back parents first, and the linkers get their old lists again.
 */
#include "map/DeleteSubtreeCommand.h"

#include <algorithm>
#include <unordered_set>

#include "map/LinkedIds.h"
#include "map/MapModel.h"
#include "map/MapRowStore.h"
#include "store/DatabaseManager.h"

bool DeleteSubtreeCommand::prepare(MapCommandContext& context) {
    const MapModel& model = context.model;
    const MapRecord* top = model.find(nodeId_);
    if (!top || top->isRoot()) return false;
    const std::vector<int> ids = model.subtreeOf(nodeId_);
    const std::unordered_set<int> inside(ids.begin(), ids.end());
    childIndex_ = model.childIndexOf(nodeId_);
    // prepare can run a second time after a failed store write, and push_back would then double
    // the entries.
    records_.clear();
    for (int id : ids) records_.push_back(*model.find(id));
    rows_ = MapRowStore(context.store).readRows(model.mapId(), ids);
    linkers_.clear();
    const MapRowStore rows(context.store);
    model.forEach([&](const MapRecord& r) {
        // Links between two nodes of the branch need no entry, as they leave and return with the
        // records and rows.
        if (inside.count(r.id)) return;
        std::vector<int> kept = r.linkedIds;
        std::erase_if(kept, [&](int id) { return inside.count(id) > 0; });
        // A shorter list means the node links into the branch. With links 4,7,9 and a branch of 7
        // and 8, kept is 4,9 and the node is recorded.
        if (kept.size() != r.linkedIds.size())
            linkers_.push_back({r.id, r.linkedIds, std::move(kept), rows.readLinkedStr(model.mapId(), r.id)});
    });
    return true;
}

bool DeleteSubtreeCommand::writeStore(MapCommandContext& context, bool forward) {
    const int mapId = context.model.mapId();
    const MapRowStore rows(context.store);
    for (const Linker& l : linkers_) {
        if (!rows.writeLinkedStr(mapId, l.id,
                                 forward ? std::optional(linked_ids::format(l.after)) : l.storedBefore))
            return false;
    }
    if (forward) {
        for (auto r = records_.rbegin(); r != records_.rend(); ++r) context.store.deleteNodeDB(r->id, mapId);
        return true;
    }
    for (const StoredNodeRow& row : rows_) {
        if (!rows.insertRow(row)) return false;
    }
    return true;
}

void DeleteSubtreeCommand::updateModel(MapModel& model, bool forward) {
    if (forward) {
        // MapModel::erase refuses a node that still has children, so the list is walked from its
        // end.
        for (auto r = records_.rbegin(); r != records_.rend(); ++r) model.erase(r->id);
    } else {
        // Pre-order: appending each under its parent rebuilds the children in their order.
        for (size_t i = 0; i < records_.size(); ++i) model.insert(records_[i], i == 0 ? childIndex_ : -1);
    }
    for (const Linker& l : linkers_) {
        const MapRecord* now = model.find(l.id);
        if (!now) continue;
        MapRecord next = *now;
        next.linkedIds = forward ? l.after : l.before;
        model.update(next);
    }
}
