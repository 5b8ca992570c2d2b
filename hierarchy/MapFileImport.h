#pragma once

#include <string_view>

#include "hierarchy/HierarchyImport.h"
#include "hierarchy/MapOutline.h"

// Reads any file the import takes: an OPML outline or a mind-map XML file (told by their root
// element) or else a hierarchy text. An outline becomes hierarchy records numbered in its
// order, with its icons, folds and cross-links as the records' extras; a root without a place
// (or with none above 0) stands at the centre of a 1024 x 768 screen, nodes without one are
// placed by the editor.
HierarchyImport parseMapFile(std::string_view text);

// An outline read into the import's records.
HierarchyImport importOutline(const MapOutline& outline);
