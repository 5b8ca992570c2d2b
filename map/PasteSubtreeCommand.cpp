/*
 * Copies a subtree under a target node and can then delete the source through a nested
 * DeleteSubtreeCommand. The copies and their pictures are all built in prepare, and the store and
 * model steps replay those lists. Going forward, the copies are written before the source is
 * deleted; going back, the source is restored before the copies are removed.
 */
#include "map/PasteSubtreeCommand.h"

#include <unordered_map>
#include <utility>

#include "map/MapModel.h"
#include "map/MapRowStore.h"
#include "store/DatabaseManager.h"

PasteSubtreeCommand::PasteSubtreeCommand(std::string name, int sourceId, int targetId, bool deleteSource,
                                         std::vector<Spot> spots)
    : name_(std::move(name)),
      sourceId_(sourceId),
      targetId_(targetId),
      deleteSource_(deleteSource),
      spots_(std::move(spots)) {}

PasteSubtreeCommand::~PasteSubtreeCommand() = default;

std::vector<int> PasteSubtreeCommand::copyIds() const {
    std::vector<int> ids;
    for (const MapRecord& r : copies_) ids.push_back(r.id);
    return ids;
}

bool PasteSubtreeCommand::prepare(MapCommandContext& context) {
    const MapModel& model = context.model;
    const MapRecord* source = model.find(sourceId_);
    const MapRecord* target = model.find(targetId_);
    if (!source || !target || source->isRoot()) return false;
    // Moving a subtree into itself would delete the copies with the source.
    if (deleteSource_ && model.isInSubtree(targetId_, sourceId_)) return false;
    const std::vector<int> ids = model.subtreeOf(sourceId_);
    const bool useSpots = spots_.size() == ids.size();
    const MapRowStore rows(context.store);
    std::unordered_map<int, int> newIdOf;
    // The model does not change during this loop, so the free id is read once and counted up: with
    // 7 as the largest id, three copies get 8, 9 and 10.
    int nextId = model.nextFreeId();
    copies_.clear();
    pictures_.clear();
    for (size_t i = 0; i < ids.size(); ++i) {
        const MapRecord& original = *model.find(ids[i]);
        MapRecord copy = original;
        copy.id = nextId++;
        newIdOf[original.id] = copy.id;
        if (i == 0) {
            copy.parentId = targetId_;
            copy.level = target->level + 1;
        } else {
            // subtreeOf lists parents before children, so the parent's new id is already in the
            // map; in another order at() would throw.
            copy.parentId = newIdOf.at(original.parentId);
            // Keeps the depth relative to the source: a source at level 3 pasted under level 0
            // becomes 1, and its child at level 4 becomes 1 + (4 - 3) = 2.
            copy.level = copies_[0].level + (original.level - source->level);
        }
        if (useSpots) {
            copy.x = spots_[i].x;
            copy.y = spots_[i].y;
        }
        copy.linkedIds.clear();
        copy.collapsed = false;
        // One entry is pushed for each copy, null when there is no picture, so pictures_[i]
        // belongs to copies_[i].
        pictures_.push_back(copy.hasPicture ? std::optional(rows.readPicture(model.mapId(), original.id))
                                            : std::nullopt);
        copies_.push_back(std::move(copy));
    }
    if (deleteSource_) {
        deletion_ = std::make_unique<DeleteSubtreeCommand>(sourceId_);
        // If the deletion cannot be prepared, the whole paste is refused before anything is
        // written.
        if (!deletion_->prepareWith(context)) return false;
    }
    return true;
}

bool PasteSubtreeCommand::writeStore(MapCommandContext& context, bool forward) {
    const int mapId = context.model.mapId();
    if (!forward && deletion_ && !deletion_->writeStoreWith(context, false)) return false;
    if (forward) {
        const MapRowStore rows(context.store);
        for (size_t i = 0; i < copies_.size(); ++i) {
            const MapRecord& c = copies_[i];
            context.store.insertNodeToDB(c.id, mapId, c.parentId, c.level, false, c.x, c.y, c.title, c.note,
                                         c.link, c.color, c.icon);
            // The insert takes no picture, so the bytes are written to the new row in a second
            // step.
            if (pictures_[i] && !rows.writePicture(mapId, c.id, *pictures_[i])) return false;
        }
    } else {
        for (auto c = copies_.rbegin(); c != copies_.rend(); ++c) context.store.deleteNodeDB(c->id, mapId);
    }
    return !forward || !deletion_ || deletion_->writeStoreWith(context, true);
}

void PasteSubtreeCommand::updateModel(MapModel& model, bool forward) {
    if (forward) {
        // Parents come first in copies_, and insert refuses a record whose parent is missing.
        for (const MapRecord& c : copies_) model.insert(c);
        if (deletion_) deletion_->updateModelWith(model, true);
    } else {
        if (deletion_) deletion_->updateModelWith(model, false);
        // Runs backwards because erase refuses a node that still has children.
        for (auto c = copies_.rbegin(); c != copies_.rend(); ++c) model.erase(c->id);
    }
}
