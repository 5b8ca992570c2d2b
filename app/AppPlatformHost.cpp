/*
 * Turns calls from the platform side into reads of AppManager's state, stored settings or a new
 * editor scene. An imported text passes through a row of checks, and the first that fails ends the
 * import. What passes is left in the shared import state, and the editor scene is then started.
 */
#include "app/AppPlatformHost.h"

#include <utility>

#include "editor/HelloWorld.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/SettingsStore.h"
#include "hierarchy/HierarchyImport.h"
#include "hierarchy/HierarchyImportLimits.h"
#include "hierarchy/MapFileImport.h"
#include "shell/AppManager.h"
#include "shell/StoreAvailability.h"

std::string AppPlatformHost::openMapName() const {
    return AppManager::sharedAppManager()->session.homeMapName;
}

int AppPlatformHost::lastExportKind() const {
    const HelloWorld* editor = AppManager::sharedAppManager()->screens.editor;
    // With no editor open the answer falls back to the image kind.
    return editor ? editor->exportType : HelloWorld::kExportImage;
}

void AppPlatformHost::userLoggedIn(int userId) {
    AppManager::sharedAppManager()->userLoggedInToIWCloud();
    eng::SettingsStore::getInstance()->setIntegerForKey(settings_keys::kCloudUserId, userId);
    // Flushed at once, so the id does not wait for a later write of the settings.
    eng::SettingsStore::getInstance()->flush();
}

void AppPlatformHost::importHierarchyText(const std::string& text) {
    AppManager* app = AppManager::sharedAppManager();
    if (app->isImportUnderWay()) {
        eng::Log::info("import: another import is under way; this text is not imported");
        return;
    }
    if (StoreAvailability::refuseNewMap()) return;
    // A 1200 x 670 window gives the centre (600, 335). Metrics that are still zero give the
    // default centre instead.
    const ScreenCentre centre{app->metrics.windowWidth / 2.0f, app->metrics.windowHeight / 2.0f};
    HierarchyImport parsed = parseMapFile(text, centre.x > 0 && centre.y > 0 ? centre : ScreenCentre{});
    // Cleared before the verdict on the new text, so a refusal leaves no records of an earlier
    // import behind.
    app->imports.importedRecords.clear();
    app->imports.importedExtras.clear();
    if (parsed.status != HierarchyImport::Status::NoLine) {
        eng::Log::info("str_header_--> %s", parsed.firstLine.c_str());
    }
    if (!parsed.accepted()) {
        eng::Log::info("import: refused: %s", parsed.reason.c_str());
        eng::MessageBox::show(parsed.refusalMessage(), HierarchyImport::kInvalidFormatTitle);
        return;
    }
    if (const auto broken = hierarchy_import_limits::firstBrokenLimit(parsed)) {
        eng::Log::info("import: refused, %s", broken->c_str());
        eng::MessageBox::show(*broken, hierarchy_import_limits::kTitle);
        return;
    }
    if (parsed.recoveredIds > 0) {
        eng::Log::info("import: %zu ids shortened by a spreadsheet were put right", parsed.recoveredIds);
    }
    if (parsed.unplacedRecords > 0) {
        eng::MessageBox::show(HierarchyImport::unplacedMessage(parsed.unplacedRecords),
                              HierarchyImport::kUnplacedTitle);
    }
    // The lines are moved out of the parse result, so this has to follow every check that reads
    // it.
    app->imports.importedRecords = std::move(parsed.lines);
    app->imports.importedExtras = std::move(parsed.extras);
    // Set before createScene runs, so the editor is built with the import already marked.
    app->imports.importing = true;
    eng::Director::getInstance()->replaceScene(HelloWorld::createScene());
}

void AppPlatformHost::refuseImport() {
    eng::MessageBox::show(HierarchyImport::kInvalidFormatMessage, HierarchyImport::kInvalidFormatTitle);
}
