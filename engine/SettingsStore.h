#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

// Key-value settings kept as one JSON object in settings.json in the writable directory
// (booleans, integers and strings with their JSON types). Loaded on first use. Every set that
// changes a value is on disk when it returns: the whole file is written to a temporary file,
// synced and renamed over the old one. Setting a key to the value and type it already has
// writes nothing. A write that fails is logged; the value stays in memory and goes to disk
// with the next write. A file that cannot be parsed is renamed to settings.json.bad (an
// existing .bad is never overwritten) and the store starts empty.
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
    // Sets are written already; this retries a write that failed, leaving changes in memory
    // only. True when the file holds every change; false (and logs) when it still cannot be
    // written.
    bool flush();

    // While a SettingsBatch lives, sets (and flushes) change memory only; the last batch to end
    // writes the file once. For bulk edits that would otherwise write the file per item.
    void beginBatch();
    void endBatch();

    // Called with errno whenever a write fails (the change stays in memory and is retried with
    // the next write); installed once for the process, it outlives reset().
    using FailureHandler = std::function<void(int error)>;
    static void setFailureHandler(FailureHandler handler) { failureHandler_ = std::move(handler); }

private:
    void load();
    // Stores value under key and writes the file, unless the key already holds it.
    void set(const std::string& key, nlohmann::json value);
    bool write();
    nlohmann::json data_ = nlohmann::json::object();
    bool loaded_ = false;
    bool unwritten_ = false;  // memory holds changes the file lacks
    int batchDepth_ = 0;
    static inline FailureHandler failureHandler_;
};

}  // namespace eng
