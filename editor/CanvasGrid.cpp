/*
 * Files node pointers by the 512-point cells their boxes meet, and answers a rectangle by
 * gathering the lists of the cells it covers, then sorting and removing repeats. Boxes too large
 * to file go into one list that starts off each answer.
 */
#include "editor/CanvasGrid.h"

#include <algorithm>
#include <cmath>

#include "editor/SprtNode.h"

void CanvasGrid::clear() {
    cells_.clear();
    oversized_.clear();
}

double CanvasGrid::cellOf(double v) {
    return std::floor(v / kCell);
}

// The mask keeps a negative cy out of the upper half: cell (1, -1) packs to 0x1ffffffff, column 1
// above row 0xffffffff.
int64_t CanvasGrid::key(double cx, double cy) {
    return (static_cast<int64_t>(cx) << 32) ^ (static_cast<int64_t>(cy) & 0xffffffff);
}

void CanvasGrid::add(SprtNode* node, float minX, float minY, float maxX, float maxY) {
    const double x0 = cellOf(minX), x1 = cellOf(maxX), y0 = cellOf(minY), y1 = cellOf(maxY);
    // A box that is not a number, or spans very many cells, is answered on every question.
    if (!(x1 - x0 <= kMaxCellsPerSide && y1 - y0 <= kMaxCellsPerSide)) {
        oversized_.push_back(node);
        return;
    }
    for (double cx = x0; cx <= x1; ++cx) {
        for (double cy = y0; cy <= y1; ++cy) cells_[key(cx, cy)].push_back(node);
    }
}

void CanvasGrid::query(float minX, float minY, float maxX, float maxY, std::vector<SprtNode*>& out) const {
    out = oversized_;
    const double x0 = cellOf(minX), x1 = cellOf(maxX), y0 = cellOf(minY), y1 = cellOf(maxY);
    if (!(x1 - x0 <= kMaxCellsPerSide && y1 - y0 <= kMaxCellsPerSide)) {
        for (const auto& [cell, nodes] : cells_) out.insert(out.end(), nodes.begin(), nodes.end());
    } else {
        for (double cx = x0; cx <= x1; ++cx) {
            for (double cy = y0; cy <= y1; ++cy) {
                auto it = cells_.find(key(cx, cy));
                if (it != cells_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
            }
        }
    }
    // A node filed under several cells arrives several times; sorting by plotSerial brings the
    // repeats together, as std::unique drops neighbours only.
    std::sort(out.begin(), out.end(),
              [](const SprtNode* a, const SprtNode* b) { return a->plotSerial < b->plotSerial; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}
