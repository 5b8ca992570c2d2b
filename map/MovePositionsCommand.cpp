/*
 * Moves nodes between two lists of places, old and new, which prepare fills in step and the store
 * and model steps replay in either direction.
 */
#include "map/MovePositionsCommand.h"

#include <unordered_set>
#include <utility>

#include "map/MapModel.h"
#include "store/DatabaseManager.h"

MovePositionsCommand::MovePositionsCommand(std::string name, std::vector<Place> places)
    : name_(std::move(name)), after_(std::move(places)) {}

bool MovePositionsCommand::prepare(MapCommandContext& context) {
    std::vector<Place> kept;
    std::unordered_set<int> seen;
    before_.clear();
    bool moves = false;
    for (const Place& p : after_) {
        const MapRecord* r = context.model.find(p.id);
        // The first place given for an id wins; a second would leave two targets for one node.
        if (!r || r->isRoot() || !seen.insert(p.id).second) continue;
        kept.push_back(p);
        before_.push_back({p.id, r->x, r->y});
        // One node that really moves is enough; those already in place stay in both lists.
        moves = moves || r->x != p.x || r->y != p.y;
    }
    after_ = std::move(kept);
    return moves;
}

bool MovePositionsCommand::writeStore(MapCommandContext& context, bool forward) {
    for (const Place& p : forward ? after_ : before_)
        context.store.updatePos(p.id, context.model.mapId(), p.x, p.y);
    return true;
}

void MovePositionsCommand::updateModel(MapModel& model, bool forward) {
    for (const Place& p : forward ? after_ : before_) {
        const MapRecord* now = model.find(p.id);
        if (!now) continue;
        // update replaces the whole record, so the other fields are carried over in a copy.
        MapRecord next = *now;
        next.x = p.x;
        next.y = p.y;
        model.update(next);
    }
}
