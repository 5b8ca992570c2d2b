/*
 * Sets or clears a node's collapsed flag in the model alone; a request for the state it already
 * has is refused, so undo can write the plain opposite.
 */
#include "map/CollapseCommand.h"

#include "map/MapModel.h"

bool CollapseCommand::prepare(MapCommandContext& context) {
    const MapRecord* r = context.model.find(nodeId_);
    return r && r->collapsed != collapse_;
}

void CollapseCommand::updateModel(MapModel& model, bool forward) {
    const MapRecord* now = model.find(nodeId_);
    if (!now) return;
    MapRecord next = *now;
    next.collapsed = forward ? collapse_ : !collapse_;
    model.update(next);
}
