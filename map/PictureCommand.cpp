/*
 * Swaps both picture columns of a node, or of the map row for the root, between their old and new
 * contents, and keeps the record's hasPicture in step.
 */
#include "map/PictureCommand.h"

#include <utility>

#include "map/MapModel.h"
#include "map/MapRowStore.h"

namespace {
bool shows(const StoredPicture& p) {
    return p.image && !p.image->empty();
}
}  // namespace

PictureCommand::PictureCommand(int nodeId, StoredPicture picture)
    : nodeId_(nodeId), after_(std::move(picture)) {
    // Without a shown image the large one is dropped too, so both columns become NULL and name()
    // reports a removal.
    if (!shows(after_)) after_ = StoredPicture{};
}

bool PictureCommand::prepare(MapCommandContext& context) {
    if (!context.model.find(nodeId_)) return false;
    before_ = MapRowStore(context.store).readPicture(context.model.mapId(), nodeId_);
    // Both columns are compared byte for byte, and NULL differs from an empty blob.
    return !(before_ == after_);
}

bool PictureCommand::writeStore(MapCommandContext& context, bool forward) {
    return MapRowStore(context.store)
        .writePicture(context.model.mapId(), nodeId_, forward ? after_ : before_);
}

void PictureCommand::updateModel(MapModel& model, bool forward) {
    const MapRecord* now = model.find(nodeId_);
    if (!now) return;
    MapRecord next = *now;
    next.hasPicture = shows(forward ? after_ : before_);
    // One picture for another leaves the record as it was: the views are told all the same.
    if (next == *now)
        model.notifyChanged(nodeId_);
    else
        model.update(next);
}
