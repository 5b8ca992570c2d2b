#include <string>
#include <unordered_map>
#include <vector>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Log.h"
#include "hierarchy/MindMapXml.h"
#include "hierarchy/OpmlFormat.h"
#include "platform/ExportFiles.h"
#include "shell/AppManager.h"
#include "ui/ExportPopup.h"

// --- the map as an outline (OPML, mind-map XML) ---

MapOutline HelloWorld::mapOutline() const {
    MapOutline outline;
    outline.name = AppManager::sharedAppManager()->session.homeMapName;
    if (!rootNode) return outline;
    // Children in node-list order, as the hierarchy text has them.
    std::unordered_map<int, std::vector<SprtNode*>> childrenOf;
    for (const auto& n : allNodes) {
        if (n.get() != rootNode && !n->isRoot) childrenOf[n->parentId].push_back(n.get());
    }
    std::unordered_map<const SprtNode*, int> indexOf;
    std::vector<const SprtNode*> order;
    struct Pending {
        SprtNode* node;
        int parent;
    };
    std::vector<Pending> stack{{rootNode, -1}};
    while (!stack.empty()) {
        const Pending at = stack.back();
        stack.pop_back();
        if (indexOf.count(at.node)) continue;  // repeated ids never loop
        const int index = static_cast<int>(outline.nodes.size());
        indexOf.emplace(at.node, index);
        order.push_back(at.node);
        OutlineNode o;
        o.parent = at.parent;
        o.title = at.node->title;
        o.note = at.node->note;
        o.link = at.node->link;
        o.color = at.node->colorId;
        o.icon = at.node->iconId;
        o.folded = at.node->isCollapsed;
        o.hasPosition = true;
        o.x = at.node->storedX;
        o.y = at.node->storedY;
        outline.nodes.push_back(std::move(o));
        const auto kids = childrenOf.find(at.node->nodeId);
        if (kids == childrenOf.end()) continue;
        for (auto it = kids->second.rbegin(); it != kids->second.rend(); ++it) stack.push_back({*it, index});
    }
    for (size_t i = 0; i < order.size(); ++i) {
        for (const SprtNode* other : order[i]->linkedNodes) {
            if (const auto it = indexOf.find(other); it != indexOf.end())
                outline.nodes[i].linkTargets.push_back(it->second);
        }
    }
    return outline;
}

void HelloWorld::createMap_Outline(int kind) {
    const MapOutline outline = mapOutline();
    const bool opml = kind == kExportOpml;
    const std::string text = opml ? opml_format::write(outline) : mind_map_xml::write(outline);
    const std::string path = ExportFiles::exportPath(
        outline.name, opml ? ExportFiles::kOpmlExtension : ExportFiles::kMindMapExtension);
    exportFileWritten = ExportFiles::writeFileAtomically(path, text);
    if (!exportFileWritten) {
        eng::Log::info("export: the %s of the map could not be written", opml ? "OPML" : "mind-map XML");
    }
    if (exportPopup) exportPopup->showSavingOptions();
}
