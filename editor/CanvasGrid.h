#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

class SprtNode;

// Map nodes filed by square cells of map (stored) coordinates, so that a frame asks only about
// the cells a rectangle covers: which nodes may show in the window, which lines may cross it.
// Answers in plotting order, each node once.
class CanvasGrid {
public:
    void clear();
    // Files the node under every cell its box meets.
    void add(SprtNode* node, float minX, float minY, float maxX, float maxY);
    // The filed nodes whose boxes may meet the rectangle (out is replaced).
    void query(float minX, float minY, float maxX, float maxY, std::vector<SprtNode*>& out) const;
    bool empty() const { return cells_.empty() && oversized_.empty(); }

private:
    static constexpr double kCell = 512;            // map points
    static constexpr double kMaxCellsPerSide = 64;  // a larger box is tried on every question
    static double cellOf(double v);
    static int64_t key(double cx, double cy);

    std::unordered_map<int64_t, std::vector<SprtNode*>> cells_;
    std::vector<SprtNode*> oversized_;
};
