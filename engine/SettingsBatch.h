#pragma once

namespace eng {

class SettingsStore;

// Scope of a bulk edit: settings set while it lives reach the file in one write when it ends.
class SettingsBatch {
public:
    SettingsBatch();
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;

private:
    SettingsStore* store_;
};

}  // namespace eng
