#pragma once

#include <string>
#include <vector>

#include "hierarchy/HierarchyImport.h"

// An import on its way from the platform to the editor that builds the map.
struct ImportState {
    bool importing = false;
    std::vector<std::string> importedRecords;
    std::vector<ImportExtra> importedExtras;  // icons, folds and cross-links, one per record, or none
    std::vector<std::string> importedMapNames;
    float importPosX = 0, importPosY = 0;  // stored position of the record being imported
};
