#include <string>

#include "app/AppManager.h"
#include "editor/HelloWorld.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "hierarchy/HierarchyImport.h"
#include "hierarchy/HierarchyRecord.h"
#include "ui/HUD.h"

// --- import entry points of the platform ---

void AppManager::feedImportedDataToArray(const std::string& record) {
    importedRecords.push_back(record);
}

void AppManager::addAndShowImportedMap() {
    if (importedRecords.empty()) return;
    if (isImportUnderWay()) {
        eng::Log::info("import: another import is under way; these records are not imported");
        return;
    }
    // The root's position gives the scale of the whole map: without one there is nothing to
    // place the other records by.
    const HierarchyRecord root = parseRecord(importedRecords.front());
    if (!hasUsableRootPosition(root)) {
        importedRecords.clear();
        eng::MessageBox::show(HierarchyImport::kInvalidFormatMessage, HierarchyImport::kInvalidFormatTitle);
        return;
    }
    importing = true;
    plotTarget = 1;
    eng::Director::getInstance()->replaceScene(HelloWorld::createScene());
}

void AppManager::feedImportedMapName(const std::string& name) {
    importedMapNames.push_back(name);
}

void AppManager::showImportedMapNamesFromDropBox() {
    if (importedMapNames.empty()) return;
    HUD* hud = !onHomeScreen && editor ? editor->hud : nullptr;
    if (!hud) return;
    hud->plotImportedMapNamesBtns();
}

bool AppManager::isImportUnderWay() const {
    return importing || (!onHomeScreen && editor && editor->importing);
}

bool AppManager::canTakeDocument() const {
    if (isImportUnderWay()) return false;
    if (onHomeScreen) return homeScreen != nullptr;
    // The editor takes one once it is up and idle: no text box, popup, export or Star Tree.
    return editor && editor->isRunning() && editor->hud && editor->appActive && !editor->busyShown &&
           !editor->treeViewShown && !treeShown;
}
