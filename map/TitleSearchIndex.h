#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "map/MapObserver.h"

class MapModel;

// The titles of the open map as the search reads them: lower-cased once, laid end to end, in
// the order the view lists its nodes. A search then tests one contiguous run of bytes instead
// of every record. The index follows the model as its observer: a changed title is replaced,
// a removed node dropped, an added node put last (where the view lists a new node); a view
// that finds its own order differs builds the index again.
class TitleSearchIndex : public MapObserver {
public:
    // The titles of these ids, in this order, each id once; ids the model does not hold are
    // left out.
    void rebuild(const MapModel& model, const std::vector<int>& order);
    // Whether the index can no longer follow the model (never built, or the map was read again).
    bool isStale() const { return stale_; }
    // What came and went since the last build or sync: the added ids in order, and how many
    // left.
    const std::vector<int>& addedSinceSync() const { return added_; }
    size_t removedSinceSync() const { return removed_; }
    // The view has checked that its order agrees with these changes.
    void sync() {
        added_.clear();
        removed_ = 0;
    }
    // How many titles it holds.
    size_t size() const { return live_; }
    // The ids whose titles match the lower-case query (title_search::matchesWordStart), in
    // order. A query that extends the one before only tests the titles that matched it.
    const std::vector<int>& find(std::string_view query);

    void nodeAdded(const MapRecord& record) override;
    void nodeRemoved(const MapRecord& record) override;
    void nodeChanged(const MapRecord& record) override;
    void settingChanged(const std::string&, int) override {}
    void mapReloaded() override { stale_ = true; }

private:
    struct Span {
        uint32_t start = 0, size = 0;
    };
    static constexpr int32_t kNoSlot = -1;

    std::string_view titleAt(uint32_t slot) const {
        return std::string_view(folded_).substr(spans_[slot].start, spans_[slot].size);
    }
    bool matches(uint32_t slot, std::string_view query) const;
    int32_t slotOf(int id) const;
    void setSlot(int id, int32_t slot);
    // Appends a slot for the title (lower-cased, as shown) and returns it.
    uint32_t addTitle(int id, const std::string& title);

    std::string folded_;       // the titles, lower-cased, one after another (a changed one again at the end)
    std::vector<Span> spans_;  // where each slot's title lies in folded_
    std::vector<int> ids_;     // the id of each slot
    std::vector<char> alive_;  // whether the slot's node is still in the map
    size_t live_ = 0;
    size_t denseLimit_ = 0;            // ids below it go in the table
    bool dense_ = true;                // slots by id in a table, else in a map
    std::vector<int32_t> denseSlots_;  // index: id
    std::unordered_map<int, uint32_t> sparseSlots_;
    std::string lastQuery_;  // the query of lastSlots_ (empty: none)
    std::vector<uint32_t> lastSlots_;
    std::vector<int> found_;
    std::vector<int> added_;
    size_t removed_ = 0;
    bool stale_ = true;
};
