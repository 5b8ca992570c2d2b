/*
 * Copies the model's records into an outline whose nodes refer to each other by index instead of
 * by id. One walk over the model creates the nodes and a map from id to index; a second pass uses
 * the complete map for the cross-links.
 */
#include "export/ModelOutline.h"

#include <unordered_map>
#include <vector>

#include "map/MapModel.h"
#include "map/TitleSearch.h"

MapOutline ModelOutline::of(const MapModel& model, const std::string& name, const Root& root, Titles titles) {
    MapOutline outline;
    outline.name = name;
    std::unordered_map<int, int> indexOf;
    indexOf.reserve(model.size());
    std::vector<const MapRecord*> order;
    order.reserve(model.size());
    outline.nodes.reserve(model.size());
    model.forEach([&](const MapRecord& r) {
        const int index = static_cast<int>(outline.nodes.size());
        indexOf.emplace(r.id, index);
        order.push_back(&r);
        OutlineNode o;
        if (!r.isRoot()) {
            // Finds only records already visited, so the walk must reach a parent before its
            // children; otherwise the node gets -1.
            const auto parent = indexOf.find(r.parentId);
            o.parent = parent == indexOf.end() ? -1 : parent->second;
        }
        o.title = titles == Titles::Shown ? title_search::shownTitle(r.title) : r.title;
        o.note = r.note;
        o.link = r.link;
        o.color = r.isRoot() ? root.color : r.color;
        o.icon = r.icon;
        o.folded = r.collapsed;
        o.hasPosition = true;
        o.x = r.isRoot() ? root.x : r.x;
        o.y = r.isRoot() ? root.y : r.y;
        outline.nodes.push_back(std::move(o));
    });
    // A link may point to a node later in the walk, so it waits for the full map. order[i] is the
    // record behind nodes[i]; targets the walk did not meet are dropped.
    for (size_t i = 0; i < order.size(); ++i) {
        for (const int target : order[i]->linkedIds) {
            if (const auto it = indexOf.find(target); it != indexOf.end())
                outline.nodes[i].linkTargets.push_back(it->second);
        }
    }
    return outline;
}
