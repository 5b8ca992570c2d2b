#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "export/MapRootExtras.h"

class MapModel;
struct MapRecord;

// The hierarchy text written from the open map's model: records depth first from a node, each
// node before its children, siblings in the model's order, hierarchy ids numbered densely as
// they are written.
class HierarchyWriter {
public:
    using Root = MapRootExtras;
    struct Options {
        std::string_view terminator = "\n";
        bool notes = true;  // false writes every note empty
        Root root;
        // Told each node written below the start with its number among its siblings (from 1).
        std::function<void(int id, int number)> numbered;
    };

    // Appends one record: the root's colour and place from options.root.
    static void appendRecord(std::string& out, const MapRecord& record, std::string_view hierarchyId,
                             const Options& options);
    // Appends the record of node id (hierarchy id hierarchyId) and then the records of its
    // subtree. Nothing for an id the model does not hold.
    static void appendSubtree(std::string& out, const MapModel& model, int id, std::string hierarchyId,
                              const Options& options);
    // Appends the records below node id, not its own.
    static void appendChildren(std::string& out, const MapModel& model, int id, std::string hierarchyId,
                               const Options& options);
    // The whole text: the header, then the root's subtree.
    static std::string text(const MapModel& model, const Options& options);
};
