/*
 * Keeps the open map in memory as two tables, the records by id and each parent's ordered list of
 * child ids, and tells the observers of changes. The two must agree: load, insert and erase change
 * them together, and update leaves the parent alone. The root sits under id 0 and cannot be
 * inserted or erased. Walks down use the child lists, walks up use parentId.
 */
#include "map/MapModel.h"

#include <algorithm>
#include <unordered_set>

#include "map/LinkedIds.h"
#include "map/MapObserver.h"
#include "map/MapRowStore.h"
#include "store/DatabaseManager.h"

namespace {
// childrenOf returns a reference, so a node without children needs an empty list that outlives the
// call.
const std::vector<int> kNoChildren;
}  // namespace

MapModel::MapModel() {
    clear();
}

// Leaves a bare root instead of an empty table: load fetches it with at(0), which throws when it
// is missing. Ids for new nodes start at 1, and observers are not told.
void MapModel::clear() {
    records_.clear();
    children_.clear();
    MapRecord root;
    records_.emplace(0, root);
    mapId_ = 0;
    nextId_ = 1;
}

// The result says whether a root row was found; without one the node rows are still read and the
// observers told. order, when given, receives the ids in the order they were attached, beginning
// with 0.
bool MapModel::load(DatabaseManager& store, int mapId, std::vector<int>* order) {
    clear();
    mapId_ = mapId;
    if (order) order->assign(1, 0);
    const std::vector<MapRootRow> rootRows = store.readMapRoot(mapId);
    MapRecord& root = records_.at(0);
    if (!rootRows.empty()) {
        // A lookup by map id keeps the last matching row, as the editor's does.
        const MapRootRow& r = rootRows.back();
        root.title = r.name;
        root.note = r.note;
        root.link = r.link;
        root.icon = r.icon;
        root.linkedIds = linked_ids::parse(r.linkedStr);
        const StoredPicture picture = MapRowStore(store).readPicture(mapId, 0);
        root.hasPicture = picture.image && !picture.image->empty();
    }
    // The rows as the editor plots them: parents first, a row no path reaches from the root
    // attached to it.
    for (const NodeRow& row : store.readNodesOfMap(mapId)) {
        // The root's id stays the root's; a row claiming it is left out with the orphans.
        if (row.nodeId == 0 || records_.count(row.nodeId) || !records_.count(row.parentId)) continue;
        // A row gets here only with a new id and a parent already in the table, so the first of
        // two rows with the same id wins, and siblings stand in the order they were read.
        MapRecord r;
        r.id = row.nodeId;
        r.parentId = row.parentId;
        r.level = row.levelId;
        r.title = row.name;
        r.note = row.note;
        r.link = row.link;
        r.color = row.color;
        r.icon = row.icon;
        r.x = row.x;
        r.y = row.y;
        r.linkedIds = linked_ids::parse(row.linkedStr);
        r.hasPicture = row.imageBytes > 0;
        children_[r.parentId].push_back(r.id);
        // Stays above each id attached so far: after 3, 9 and 5 it is 10.
        nextId_ = std::max(nextId_, r.id + 1);
        if (order) order->push_back(r.id);
        records_.emplace(r.id, std::move(r));
    }
    notify([](MapObserver& o) { o.mapReloaded(); });
    return !rootRows.empty();
}

const MapRecord* MapModel::find(int id) const {
    auto it = records_.find(id);
    return it == records_.end() ? nullptr : &it->second;
}

const std::vector<int>& MapModel::childrenOf(int id) const {
    auto it = children_.find(id);
    return it == children_.end() ? kNoChildren : it->second;
}

// Lists the branch with each node before its descendants and siblings in order, which
// DeleteSubtreeCommand relies on in both directions. An unknown id gives an empty list.
std::vector<int> MapModel::subtreeOf(int id) const {
    std::vector<int> out;
    if (!find(id)) return out;
    std::vector<int> stack{id};
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        out.push_back(n);
        const std::vector<int>& kids = childrenOf(n);
        // Pushed last to first, so the first child is popped next: node 1 with children 2 and 3
        // gives 1, 2, 3.
        for (auto c = kids.rbegin(); c != kids.rend(); ++c) {
            if (*c != n) stack.push_back(*c);  // the root is not its own child
        }
    }
    return out;
}

bool MapModel::isInSubtree(int id, int subtreeRootId) const {
    // Bounded by the size of the map: the index forms no loops, but a bound costs nothing.
    for (size_t steps = 0; steps <= records_.size(); ++steps) {
        // Tested before the lookup, so a node counts as inside its own subtree.
        if (id == subtreeRootId) return true;
        const MapRecord* r = find(id);
        if (!r || r->isRoot()) return false;
        id = r->parentId;
    }
    return false;
}

// Collects places from the node upwards and writes them backwards: the second child of the root's
// first child collects 2, then 1, and reads "1.1.2". An unknown id gives an empty text.
std::string MapModel::hierarchyIdOf(int id) const {
    std::vector<int> positions;
    for (size_t steps = 0; steps <= records_.size(); ++steps) {
        const MapRecord* r = find(id);
        if (!r) return "";
        if (r->isRoot()) {
            std::string out = "1";
            for (auto p = positions.rbegin(); p != positions.rend(); ++p) {
                out += '.';
                out += std::to_string(*p);
            }
            return out;
        }
        positions.push_back(childIndexOf(id) + 1);
        id = r->parentId;
    }
    return "";
}

// The reverse of hierarchyIdOf: each number is a place, counted from 1, among the children of the
// node reached so far. "1" alone is the root; a malformed text or a place past the last child
// gives null.
const MapRecord* MapModel::findByHierarchyId(const std::string& hierarchyId) const {
    if (hierarchyId.empty() || hierarchyId.compare(0, 1, "1") != 0) return nullptr;
    const MapRecord* at = &root();
    size_t pos = 1;
    while (pos < hierarchyId.size()) {
        if (hierarchyId[pos] != '.') return nullptr;
        const size_t end = hierarchyId.find('.', pos + 1);
        const std::string piece = hierarchyId.substr(pos + 1, end == std::string::npos ? end : end - pos - 1);
        // Digits only, and nine at most, keep std::stoul from throwing on a bad or too large
        // number.
        if (piece.empty() || piece.size() > 9 || piece.find_first_not_of("0123456789") != std::string::npos)
            return nullptr;
        const size_t index = std::stoul(piece);
        const std::vector<int>& kids = childrenOf(at->id);
        if (index == 0 || index > kids.size()) return nullptr;
        at = find(kids[index - 1]);
        if (end == std::string::npos) break;
        pos = end;
    }
    return at;
}

void MapModel::forEach(const std::function<void(const MapRecord&)>& visit) const {
    // The ids are collected before the first visit, so visit must not erase a node still to come:
    // at throws on a missing id.
    for (int id : subtreeOf(0)) visit(records_.at(id));
}

// Observers are held as plain pointers and not owned, so each has to be removed before it is
// destroyed. Adding one twice has no effect.
void MapModel::addObserver(MapObserver* observer) {
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void MapModel::removeObserver(MapObserver* observer) {
    std::erase(observers_, observer);
}

void MapModel::notify(const std::function<void(MapObserver&)>& tell) {
    // A copy: an observer may leave while it is told.
    const std::vector<MapObserver*> observers = observers_;
    for (MapObserver* o : observers) tell(*o);
}

bool MapModel::insert(const MapRecord& record, int childIndex) {
    // Checked before children_ is indexed, which would create a list for an unknown parent.
    if (record.isRoot() || records_.count(record.id) || !records_.count(record.parentId)) return false;
    std::vector<int>& kids = children_[record.parentId];
    // A negative index or one past the end appends.
    const size_t at = childIndex < 0 ? kids.size() : std::min(static_cast<size_t>(childIndex), kids.size());
    kids.insert(kids.begin() + static_cast<std::ptrdiff_t>(at), record.id);
    nextId_ = std::max(nextId_, record.id + 1);
    const MapRecord& stored = records_.emplace(record.id, record).first->second;
    notify([&](MapObserver& o) { o.nodeAdded(stored); });
    return true;
}

bool MapModel::erase(int id) {
    auto it = records_.find(id);
    if (it == records_.end() || it->second.isRoot() || !childrenOf(id).empty()) return false;
    // Told before anything is removed, so observers can still look the node up in its old place.
    notify([&](MapObserver& o) { o.nodeRemoved(it->second); });
    std::erase(children_[it->second.parentId], id);
    // Earlier erases may have left an empty list under this id.
    children_.erase(id);
    records_.erase(it);
    return true;
}

bool MapModel::update(const MapRecord& record) {
    auto it = records_.find(record.id);
    if (it == records_.end()) return false;
    MapRecord next = record;
    // Changing the parent here would leave the id in the old parent's child list.
    next.parentId = it->second.parentId;
    // An equal record counts as success, but the observers hear nothing.
    if (it->second == next) return true;
    it->second = std::move(next);
    notify([&](MapObserver& o) { o.nodeChanged(it->second); });
    return true;
}

// Tells the observers although the record is unchanged, a case in which update stays silent.
void MapModel::notifyChanged(int id) {
    auto it = records_.find(id);
    if (it == records_.end()) return;
    notify([&](MapObserver& o) { o.nodeChanged(it->second); });
}

// Gives -1 for the root and for unknown ids; insert reads a negative index as append.
int MapModel::childIndexOf(int id) const {
    const MapRecord* r = find(id);
    if (!r || r->isRoot()) return -1;
    const std::vector<int>& kids = childrenOf(r->parentId);
    auto it = std::find(kids.begin(), kids.end(), id);
    return it == kids.end() ? -1 : static_cast<int>(it - kids.begin());
}

// Only passes the key and value on to the observers; the model keeps neither.
void MapModel::notifySetting(const std::string& key, int value) {
    notify([&](MapObserver& o) { o.settingChanged(key, value); });
}
