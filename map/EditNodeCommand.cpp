/*
 * Changes a chosen set of a node's own fields. prepare makes two whole copies of the record, one
 * as it was and one with the edit, and the later steps take one of them by direction. The store
 * gets only the calls whose fields were set, while the model's position, links and other state are
 * left as they are now.
 */
#include "map/EditNodeCommand.h"

#include <utility>

#include "map/MapModel.h"
#include "store/DatabaseManager.h"

EditNodeCommand::EditNodeCommand(int nodeId, Fields fields) : nodeId_(nodeId), fields_(std::move(fields)) {}

std::string EditNodeCommand::name() const {
    // Each has_value adds 0 or 1: a title and a note together give 2, and with it the general
    // name.
    const int count = fields_.title.has_value() + fields_.note.has_value() + fields_.link.has_value() +
                      fields_.color.has_value() + fields_.icon.has_value();
    if (count != 1) return "edit node";
    if (fields_.title) return "rename";
    if (fields_.note) return "note";
    if (fields_.link) return "link";
    return fields_.color ? "colour" : "icon";
}

bool EditNodeCommand::prepare(MapCommandContext& context) {
    const MapRecord* r = context.model.find(nodeId_);
    if (!r || (r->isRoot() && fields_.color)) return false;
    // Both copies start from the current record, so an unset field compares equal, and setting a
    // field to the value it already has is refused as no change.
    before_ = after_ = *r;
    if (fields_.title) after_.title = *fields_.title;
    if (fields_.note) after_.note = *fields_.note;
    if (fields_.link) after_.link = *fields_.link;
    if (fields_.color) after_.color = *fields_.color;
    if (fields_.icon) after_.icon = *fields_.icon;
    return !(before_ == after_);
}

bool EditNodeCommand::writeStore(MapCommandContext& context, bool forward) {
    const MapRecord& r = forward ? after_ : before_;
    const int mapId = context.model.mapId();
    const bool isRoot = r.isRoot();
    // One call carries all three texts, so a change of one writes the other two again from the
    // same copy.
    if (fields_.title || fields_.note || fields_.link)
        context.store.updateText(r.id, mapId, r.title, r.note, r.link, isRoot);
    if (fields_.color) context.store.updateNodeColor(r.id, mapId, r.color);
    if (fields_.icon) context.store.updateIcon(r.id, mapId, r.icon, isRoot);
    return true;
}

void EditNodeCommand::updateModel(MapModel& model, bool forward) {
    const MapRecord* now = model.find(nodeId_);
    if (!now) return;
    // Only this command's fields: the position and links may have changed since.
    MapRecord next = *now;
    // A field that was not set has the same value in both copies, so all five are assigned without
    // asking which were edited.
    const MapRecord& r = forward ? after_ : before_;
    next.title = r.title;
    next.note = r.note;
    next.link = r.link;
    next.color = r.color;
    next.icon = r.icon;
    model.update(next);
}
