#pragma once

#include <string>

// Where a map's settings live (its theme, the line style). The keys are given by whoever makes
// the command, so this layer needs no knowledge of their names.
class MapSettings {
public:
    virtual ~MapSettings() = default;
    virtual int intValue(const std::string& key, int defaultValue) = 0;
    // True when the value is kept (on disk for the app's settings).
    virtual bool setIntValue(const std::string& key, int value) = 0;
};

// The app's settings file (eng::SettingsStore).
class AppMapSettings : public MapSettings {
public:
    int intValue(const std::string& key, int defaultValue) override;
    bool setIntValue(const std::string& key, int value) override;
};
