#pragma once

#include <optional>
#include <string>
#include <vector>

// A map as the outline formats carry it: its nodes in pre-order, root first, each with its
// parent's index. The neutral form between the editor and the OPML and mind-map XML files.
struct OutlineNode {
    int parent = -1;  // index of the parent node; -1 for the root
    std::string title, note, link;
    std::optional<int> color;  // a node colour id; empty when the file gives none
    int icon = 0;              // a built-in icon number; 0 for none
    bool folded = false;
    bool hasPosition = false;
    float x = 0, y = 0;            // the stored position, where the file has one
    std::vector<int> linkTargets;  // indices of the nodes this one is cross-linked to
};

struct MapOutline {
    std::string name;  // the map's name (the root's title when the file names nothing else)
    std::vector<OutlineNode> nodes;
};

// What reading an outline file gave: the outline, or why the file is refused.
struct OutlineRead {
    bool ok = false;
    std::string reason;
    MapOutline outline;
};

// Limits every outline reader keeps, so that a hostile file is refused rather than read.
inline constexpr size_t kMaxOutlineBytes = size_t{64} << 20;
inline constexpr size_t kMaxOutlineDepth = 1000;
inline constexpr size_t kMaxOutlineNodes = 1000000;
