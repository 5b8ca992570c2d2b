/*
 * Changes one node's list of outgoing links, by a single link or as a whole. prepare records the
 * list before and after together with the stored text; writeStore and updateModel then pick a side
 * by direction.
 */
#include "map/CrossLinkCommand.h"

#include <algorithm>

#include "map/LinkedIds.h"
#include "map/MapModel.h"
#include "map/MapRowStore.h"
#include "store/DatabaseManager.h"

bool CrossLinkCommand::prepare(MapCommandContext& context) {
    if (setAll_) {
        const MapRecord* from = context.model.find(fromId_);
        if (!from) return false;
        // Filtered before the comparison below, so a list that differs only by the node itself or
        // by unknown ids is refused as no change.
        std::erase_if(after_, [&](int id) { return id == fromId_ || !context.model.find(id); });
        before_ = from->linkedIds;
        storedBefore_ = MapRowStore(context.store).readLinkedStr(context.model.mapId(), fromId_);
        return before_ != after_;
    }
    const MapRecord* from = context.model.find(fromId_);
    if (!from || !context.model.find(toId_) || fromId_ == toId_) return false;
    before_ = after_ = from->linkedIds;
    const bool linked = std::find(before_.begin(), before_.end(), toId_) != before_.end();
    // Covers both edits that would do nothing: adding when linked is true, removing when it is
    // false.
    if (add_ == linked) return false;
    storedBefore_ = MapRowStore(context.store).readLinkedStr(context.model.mapId(), fromId_);
    if (add_) {
        after_.push_back(toId_);
    } else {
        std::erase(after_, toId_);
    }
    return true;
}

bool CrossLinkCommand::writeStore(MapCommandContext& context, bool forward) {
    const MapRowStore rows(context.store);
    // Undo writes the saved text instead of formatting before_: a column holding "7,,12" would
    // otherwise come back as "7,12".
    return rows.writeLinkedStr(context.model.mapId(), fromId_,
                               forward ? std::optional(linked_ids::format(after_)) : storedBefore_);
}

void CrossLinkCommand::updateModel(MapModel& model, bool forward) {
    const MapRecord* now = model.find(fromId_);
    if (!now) return;
    MapRecord next = *now;
    next.linkedIds = forward ? after_ : before_;
    model.update(next);
}
