#include "app/AppManager.h"

// --- import entry points of the platform ---

void AppManager::feedImportedDataToArray(const std::string&) {}

void AppManager::addAndShowImportedMap() {}

void AppManager::feedImportedMapName(const std::string&) {}

void AppManager::showImportedMapNamesFromDropBox() {}
