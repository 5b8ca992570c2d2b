#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Types.h"

class SprtNode;

// The stored boxes of the map's nodes filed by square cells of the map, so that the free-spot
// search for a new child or a re-created subtree looks only at the boxes around a candidate
// instead of at every node on every try. Answers exactly what a walk over all the boxes would.
class StoredBoxes {
public:
    void add(SprtNode* n);
    // Whether a box of the given centre and half size overlaps a stored box.
    bool taken(eng::Vec2 p, eng::Size half);

private:
    struct Box {
        float x, y, halfW, halfH;
        SprtNode* unmeasured;  // set when halfW is only a bound; not owned
    };
    // The cells a search looks at lie on a few rings around one parent: the last lookups are
    // kept in a small direct-mapped cache in front of the map (its elements never move).
    // An entry holds only while its generation is the current one: an add starts a new one.
    struct CachedCell {
        int64_t key = 0;
        const std::vector<Box>* boxes = nullptr;
        uint64_t generation = 0;
    };
    static constexpr size_t kCachedCells = 256;
    const std::vector<Box>* cell(int64_t k) {
        CachedCell& c = cache_[static_cast<size_t>((static_cast<uint64_t>(k) * 0x9E3779B97F4A7C15ull) >> 56)];
        if (c.generation == generation_ && c.key == k) return c.boxes;
        auto it = cells_.find(k);
        c = CachedCell{k, it == cells_.end() ? nullptr : &it->second, generation_};
        return c.boxes;
    }
    uint64_t generation_ = 1;
    static constexpr size_t kRecent = 8;
    // Keeps the last few boxes that turned a candidate down, the newest first.
    void remember(const Box& b) {
        if (recent_.size() == kRecent) recent_.pop_back();
        recent_.insert(recent_.begin(), b);
    }
    static constexpr double kCell = 256;  // map points
    static constexpr double kMaxCellsPerSide = 64;
    static constexpr double kMaxCell = 1e9;
    static double cellOf(double v) { return std::clamp(std::floor(v / kCell), -kMaxCell, kMaxCell); }
    static int64_t key(double cx, double cy) {
        return (static_cast<int64_t>(cx) << 32) ^
               static_cast<int64_t>(static_cast<uint32_t>(static_cast<int64_t>(cy)));
    }
    std::unordered_map<int64_t, std::vector<Box>> cells_;
    std::vector<Box> oversized_;
    std::vector<Box> recent_;
    std::array<CachedCell, kCachedCells> cache_{};
};
