#pragma once

#include <string>

// Writes the PDF of an exported map: page one the map's name over the whole-map picture, then
// the hierarchy text as an indented outline (titles by depth, with their notes and links),
// continued on as many pages as it needs. A4 pages, drawn with cairo and pango.
class MapPdfWriter {
public:
    static constexpr double kPageWidth = 595.28, kPageHeight = 841.89;  // A4 in points
    static constexpr double kMargin = 48;
    static constexpr double kIndentPerLevel = 18;
    static constexpr int kMaxIndentLevels = 12;  // deeper levels keep this indent

    // picturePath may be empty (or unreadable): page one then shows only the name. Written
    // beside path and renamed over it. Returns the number of pages, 0 on failure.
    static int write(const std::string& path, const std::string& picturePath, const std::string& mapName,
                     const std::string& hierarchyText);
};
