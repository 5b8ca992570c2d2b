/*
 * Keeps map settings in the app-wide settings store; each write is flushed at once, and the flush
 * decides the result.
 */
#include "map/MapSettings.h"

#include "engine/SettingsStore.h"

int AppMapSettings::intValue(const std::string& key, int defaultValue) {
    return eng::SettingsStore::getInstance()->getIntegerForKey(key, defaultValue);
}

bool AppMapSettings::setIntValue(const std::string& key, int value) {
    eng::SettingsStore* settings = eng::SettingsStore::getInstance();
    settings->setIntegerForKey(key, value);
    return settings->flush();
}
