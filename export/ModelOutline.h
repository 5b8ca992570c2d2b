#pragma once

#include <string>

#include "export/MapRootExtras.h"
#include "hierarchy/MapOutline.h"

class MapModel;

// The open map's model as an outline: nodes in pre-order from the root, siblings in the model's
// order, with texts, colour, icon, fold, stored position and cross-links.
class ModelOutline {
public:
    using Root = MapRootExtras;
    // Titles as stored, or as the map shows them (the hierarchy text's comma code read as a comma).
    enum class Titles { Stored, Shown };
    static MapOutline of(const MapModel& model, const std::string& name, const Root& root,
                         Titles titles = Titles::Stored);
};
