#pragma once

#include <cairo.h>

#include <string>

#include "hierarchy/MapOutline.h"

// Writes the PDF of an exported map: page one the map's name over the whole-map picture, then
// the nodes as an indented outline (titles by depth, with their notes and links), continued on
// as many pages as it needs. A4 pages, drawn with cairo and pango. Texts print as typed; links
// are link annotations; the reader's outline (bookmarks) lists the branches; the document
// title is the map's name.
class MapPdfWriter {
public:
    static constexpr double kPageWidth = 595.28, kPageHeight = 841.89;  // A4 in points
    static constexpr double kMargin = 48;
    static constexpr double kIndentPerLevel = 18;
    static constexpr int kMaxIndentLevels = 12;   // deeper levels keep this indent
    static constexpr int kMaxBookmarkDepth = 32;  // deeper nodes are bookmarked at this depth

    // The picture goes in at this many pixels per point of the page (144 per inch), never more
    // than it has.
    static constexpr double kPicturePixelsPerPoint = 2;

    // picture may be null (or unusable): page one then shows only the name. Written beside path
    // and renamed over it. Returns the number of pages, 0 on failure.
    static int write(const std::string& path, cairo_surface_t* picture, const MapOutline& map);
    // As above with the picture read from a PNG file; picturePath may be empty (or unreadable).
    static int write(const std::string& path, const std::string& picturePath, const MapOutline& map);
};
