#include "editor/StoredBoxes.h"

#include "editor/ChildPlacement.h"
#include "editor/SprtNode.h"

void StoredBoxes::add(SprtNode* n) {
    // A node not measured yet is filed with its widest box and measured when a candidate
    // overlaps that.
    const bool measured = n->hasVisuals();
    const Box b{n->storedX, n->storedY, (measured ? n->nodeWidth : n->widthBound()) / 2,
                n->getContentSize().height / 2, measured ? nullptr : n};
    const double x0 = cellOf(b.x - b.halfW), x1 = cellOf(b.x + b.halfW);
    const double y0 = cellOf(b.y - b.halfH), y1 = cellOf(b.y + b.halfH);
    // A box that is not a number, or spans very many cells, is tried on every candidate.
    if (!(x1 - x0 <= kMaxCellsPerSide && y1 - y0 <= kMaxCellsPerSide)) {
        oversized_.push_back(b);
        return;
    }
    for (double cx = x0; cx <= x1; ++cx) {
        for (double cy = y0; cy <= y1; ++cy) cells_[key(cx, cy)].push_back(b);
    }
    ++generation_;  // a cell that was empty may have boxes now
}

bool StoredBoxes::taken(eng::Vec2 p, eng::Size half) {
    auto overlaps = [p, half](const Box& b) {
        if (!child_placement::boxesOverlap(p, half, eng::Vec2(b.x, b.y), eng::Size(b.halfW, b.halfH)))
            return false;
        return !b.unmeasured || child_placement::boxesOverlap(p, half, eng::Vec2(b.x, b.y),
                                                              eng::Size(b.unmeasured->width() / 2, b.halfH));
    };
    // The candidates of one search circle the same parent: the boxes that turned the last
    // ones down most often turn the next one down too, and are tried before any cell.
    if (std::any_of(recent_.begin(), recent_.end(), overlaps)) return true;
    if (std::any_of(oversized_.begin(), oversized_.end(), overlaps)) return true;
    const double x0 = cellOf(p.x - half.width), x1 = cellOf(p.x + half.width);
    const double y0 = cellOf(p.y - half.height), y1 = cellOf(p.y + half.height);
    if (!(x1 - x0 <= kMaxCellsPerSide && y1 - y0 <= kMaxCellsPerSide)) {
        // A candidate too large (or not a number) for the cells: every box is looked at.
        for (const auto& [cell, boxes] : cells_) {
            if (std::any_of(boxes.begin(), boxes.end(), overlaps)) return true;
        }
        return false;
    }
    for (double cx = x0; cx <= x1; ++cx) {
        for (double cy = y0; cy <= y1; ++cy) {
            const std::vector<Box>* boxes = cell(key(cx, cy));
            if (!boxes) continue;
            auto hit = std::find_if(boxes->begin(), boxes->end(), overlaps);
            if (hit == boxes->end()) continue;
            remember(*hit);
            return true;
        }
    }
    return false;
}
