#include <string>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Log.h"
#include "export/ModelOutline.h"
#include "hierarchy/MindMapXml.h"
#include "hierarchy/OpmlFormat.h"
#include "map/MapDocument.h"
#include "platform/ExportFiles.h"
#include "shell/AppManager.h"
#include "ui/ExportPopup.h"

// --- the map as an outline (OPML, mind-map XML) ---

MapOutline HelloWorld::mapOutline() {
    const AppManager* app = AppManager::sharedAppManager();
    if (!rootNode) {
        MapOutline outline;
        outline.name = app->session.homeMapName;
        return outline;
    }
    // An import leaves the model to be read again at its first use.
    MapDocument& doc = openedDocument();
    // Titles as the nodes show them, as a reader of the file expects them.
    return ModelOutline::of(doc.model(), app->session.homeMapName, rootExtras(), ModelOutline::Titles::Shown);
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
