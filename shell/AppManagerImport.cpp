#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "hierarchy/HierarchyImport.h"
#include "hierarchy/HierarchyImportLimits.h"
#include "hierarchy/HierarchyRecord.h"
#include "shell/AppManager.h"
#include "shell/ScreenFlow.h"

// --- import entry points of the platform ---

void AppManager::feedImportedDataToArray(const std::string& record) {
    imports.importedRecords.push_back(record);
}

void AppManager::addAndShowImportedMap() {
    if (imports.importedRecords.empty()) return;
    if (isImportUnderWay()) {
        eng::Log::info("import: another import is under way; these records are not imported");
        return;
    }
    // The root's position gives the scale of the whole map: without one there is nothing to
    // place the other records by.
    const HierarchyRecord root = parseRecord(imports.importedRecords.front());
    if (!hasUsableRootPosition(root)) {
        imports.importedRecords.clear();
        eng::MessageBox::show(HierarchyImport::kInvalidFormatMessage, HierarchyImport::kInvalidFormatTitle);
        return;
    }
    {
        std::vector<HierarchyRecord> records;
        records.reserve(imports.importedRecords.size());
        for (const std::string& line : imports.importedRecords) records.push_back(parseRecord(line));
        if (const auto broken = hierarchy_import_limits::firstBrokenLimit(records)) {
            imports.importedRecords.clear();
            eng::MessageBox::show(*broken, hierarchy_import_limits::kTitle);
            return;
        }
    }
    imports.importing = true;
    session.plotTarget = 1;
    if (ScreenFlow* flow = ScreenFlow::current()) flow->showImportingEditor();
}

void AppManager::feedImportedMapName(const std::string& name) {
    imports.importedMapNames.push_back(name);
}

void AppManager::showImportedMapNamesFromDropBox() {
    if (imports.importedMapNames.empty()) return;
    if (onHomeScreen) return;
    if (ScreenFlow* flow = ScreenFlow::current()) flow->showImportedMapNames();
}

bool AppManager::isImportUnderWay() const {
    if (imports.importing) return true;
    const ScreenFlow* flow = ScreenFlow::current();
    return !onHomeScreen && flow && flow->editorImporting();
}

bool AppManager::canTakeDocument() const {
    if (isImportUnderWay()) return false;
    // The home screen, or an editor that is up and idle: no text box, popup, export or Star Tree.
    const ScreenFlow* flow = ScreenFlow::current();
    return flow && flow->screenCanTakeDocument();
}
