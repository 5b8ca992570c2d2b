#pragma once

#include <string_view>

#include "hierarchy/HierarchyImport.h"
#include "hierarchy/MapOutline.h"

// Reads any file the import takes: an OPML outline or a mind-map XML file (told by their root
// element) or else a hierarchy text. An outline becomes hierarchy records numbered in its
// order, with its icons, folds and cross-links as the records' extras. Mind-map XML places a
// node beside its parent only, so its root stands at centre (the centre of the window the map
// is imported into: its places are kept as they are, not scaled); so does an outline root
// without a place above 0. Nodes without a place are placed by the editor.
struct ScreenCentre {
    float x = 512, y = 384;
};
HierarchyImport parseMapFile(std::string_view text, ScreenCentre centre = {});

// An outline read into the import's records.
HierarchyImport importOutline(const MapOutline& outline, ScreenCentre centre = {});
