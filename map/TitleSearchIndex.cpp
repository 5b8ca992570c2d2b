/*
 * Searches the open map's titles in one long string of lower-cased text, where each slot has a
 * span, a node id and a live flag. A rebuild fills the slots in the order given; after it, node
 * events append a slot, mark one dead or point it at new text, so slot numbers hold until the next
 * rebuild. An event that does not fit the index sets stale_, and later node events are ignored
 * until a rebuild clears it. The search remembers its last matches and narrows them while the
 * query grows.
 */
#include "map/TitleSearchIndex.h"

#include <algorithm>
#include <limits>

#include "map/MapModel.h"
#include "map/TitleSearch.h"

namespace {
// Ids up to this many times the node count (and a little) are kept in a table.
constexpr size_t kDenseSpread = 4, kDenseSlack = 1024;
}  // namespace

// The table grows only as far as the ids it was given, so an id past its end is simply unknown.
int32_t TitleSearchIndex::slotOf(int id) const {
    if (dense_) {
        return id >= 0 && static_cast<size_t>(id) < denseSlots_.size() ? denseSlots_[static_cast<size_t>(id)]
                                                                       : kNoSlot;
    }
    auto it = sparseSlots_.find(id);
    return it == sparseSlots_.end() ? kNoSlot : static_cast<int32_t>(it->second);
}

// Ids below denseLimit_ live in a plain table. With 1000 nodes the limit is 4 * 1000 + 1024 =
// 5024: id 5023 fits, while 5024 or a negative id moves everything into the hash map, where it
// stays until a rebuild.
void TitleSearchIndex::setSlot(int id, int32_t slot) {
    if (dense_ && id >= 0 && static_cast<size_t>(id) < denseLimit_) {
        if (static_cast<size_t>(id) >= denseSlots_.size())
            denseSlots_.resize(static_cast<size_t>(id) + 1, kNoSlot);
        denseSlots_[static_cast<size_t>(id)] = slot;
        return;
    }
    if (dense_) {
        // An id far beyond the others: the table moves into a map.
        dense_ = false;
        for (size_t i = 0; i < denseSlots_.size(); ++i) {
            if (denseSlots_[i] != kNoSlot)
                sparseSlots_[static_cast<int>(i)] = static_cast<uint32_t>(denseSlots_[i]);
        }
        denseSlots_.clear();
    }
    if (slot == kNoSlot) {
        sparseSlots_.erase(id);
    } else {
        sparseSlots_[id] = static_cast<uint32_t>(slot);
    }
}

uint32_t TitleSearchIndex::addTitle(int id, const std::string& title) {
    const auto slot = static_cast<uint32_t>(ids_.size());
    Span span{static_cast<uint32_t>(folded_.size()), 0};
    // The comma code starts with '~', so a title without one is folded straight into the buffer
    // with no temporary string.
    if (title.find('~') == std::string::npos) {
        title_search::appendFolded(folded_, title);
    } else {
        title_search::appendFolded(folded_, title_search::shownTitle(title));
    }
    span.size = static_cast<uint32_t>(folded_.size() - span.start);
    spans_.push_back(span);
    ids_.push_back(id);
    alive_.push_back(1);
    ++live_;
    // The limit never shrinks here, so ids already in the table stay below it.
    denseLimit_ = std::max(denseLimit_, kDenseSpread * ids_.size() + kDenseSlack);
    setSlot(id, static_cast<int32_t>(slot));
    return slot;
}

void TitleSearchIndex::rebuild(const MapModel& model, const std::vector<int>& order) {
    folded_.clear();
    spans_.clear();
    ids_.clear();
    alive_.clear();
    live_ = 0;
    denseSlots_.clear();
    sparseSlots_.clear();
    dense_ = true;
    // The remembered matches are slot numbers of the old build and mean nothing in the new one.
    lastQuery_.clear();
    lastSlots_.clear();
    sync();
    spans_.reserve(order.size());
    ids_.reserve(order.size());
    alive_.reserve(order.size());
    denseLimit_ = kDenseSpread * order.size() + kDenseSlack;
    const int maxId = model.nextFreeId();
    // Only memory is reserved, and only when the ids are dense enough; the entries are made by
    // setSlot.
    if (maxId >= 0 && static_cast<size_t>(maxId) < denseLimit_)
        denseSlots_.reserve(static_cast<size_t>(maxId) + 1);
    for (int id : order) {
        const MapRecord* r = model.find(id);
        if (r && slotOf(id) == kNoSlot) addTitle(id, r->title);  // each id once
    }
    stale_ = false;
}

bool TitleSearchIndex::matches(uint32_t slot, std::string_view query) const {
    // The query must already be lower-case, as the stored titles are; the comparison folds
    // nothing.
    return alive_[slot] && title_search::matchesFoldedWordStart(titleAt(slot), query);
}

// Results come in slot order: the rebuild's order, then nodes added since. The returned list is a
// member that the next call overwrites.
const std::vector<int>& TitleSearchIndex::find(std::string_view query) {
    found_.clear();
    if (query.empty()) {
        lastQuery_.clear();
        lastSlots_.clear();
        return found_;
    }
    // A title that matches the longer query matches the shorter one at the same word start.
    const bool narrowing = !lastQuery_.empty() && query.size() >= lastQuery_.size() &&
                           query.compare(0, lastQuery_.size(), lastQuery_) == 0;
    std::vector<uint32_t> slots;
    // If "st" matched slots 2 and 5, "sta" tests just those two. A node removed in between may
    // still be listed, but matches drops it by its live flag.
    if (narrowing) {
        for (uint32_t slot : lastSlots_) {
            if (matches(slot, query)) slots.push_back(slot);
        }
    } else {
        const auto count = static_cast<uint32_t>(ids_.size());
        for (uint32_t slot = 0; slot < count; ++slot) {
            if (matches(slot, query)) slots.push_back(slot);
        }
    }
    found_.reserve(slots.size());
    for (uint32_t slot : slots) found_.push_back(ids_[slot]);
    lastQuery_.assign(query);
    lastSlots_ = std::move(slots);
    return found_;
}

void TitleSearchIndex::nodeAdded(const MapRecord& record) {
    if (stale_) return;
    // An id that already has a slot means the index and the model disagree, so the index gives up
    // until it is rebuilt.
    if (slotOf(record.id) != kNoSlot || ids_.size() >= std::numeric_limits<uint32_t>::max()) {
        stale_ = true;
        return;
    }
    addTitle(record.id, record.title);
    added_.push_back(record.id);
    lastQuery_.clear();  // the new title was not among the last matches
}

void TitleSearchIndex::nodeRemoved(const MapRecord& record) {
    if (stale_) return;
    const int32_t slot = slotOf(record.id);
    if (slot == kNoSlot) {
        stale_ = true;
        return;
    }
    // The slot is kept and only marked dead, because closing the gap would renumber those after
    // it. If the node returns, it gets a new slot at the end.
    alive_[static_cast<size_t>(slot)] = 0;
    --live_;
    setSlot(record.id, kNoSlot);
    ++removed_;
}

void TitleSearchIndex::nodeChanged(const MapRecord& record) {
    if (stale_) return;
    const int32_t slot = slotOf(record.id);
    if (slot == kNoSlot) {
        stale_ = true;
        return;
    }
    // Most changes (a move, a colour, a fold) leave the title as it was.
    std::string title;
    // Prepared the same way as in addTitle, so the comparison below is like for like.
    title_search::appendFolded(title, title_search::shownTitle(record.title));
    const auto s = static_cast<uint32_t>(slot);
    if (titleAt(s) == title) return;
    // The new title goes at the end; the old bytes stay unused until the next build.
    if (folded_.size() + title.size() > std::numeric_limits<uint32_t>::max()) {
        stale_ = true;
        return;
    }
    spans_[s] = Span{static_cast<uint32_t>(folded_.size()), static_cast<uint32_t>(title.size())};
    folded_ += title;
    // The new title may match the last query without being among its slots, so the next search
    // scans them all.
    lastQuery_.clear();
}
