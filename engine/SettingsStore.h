#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace eng {

// Key-value settings kept as one JSON object in settings.json in the writable directory
// (booleans, integers and strings with their JSON types). Loaded on first use. flush() writes
// a temporary file and renames it over the old one. A file that cannot be parsed is renamed to
// settings.json.bad (an existing .bad is never overwritten) and the store starts empty.
class SettingsStore {
public:
    static SettingsStore* getInstance();
    // Forgets what was loaded; the next use reads the file again (tests, data-dir changes).
    static void reset();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);
    // Returns false (and logs) when the file could not be written.
    bool flush();

private:
    void load();
    nlohmann::json data_ = nlohmann::json::object();
    bool loaded_ = false;
};

}  // namespace eng
