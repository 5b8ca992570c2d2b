/*
 * Turns a failed save into a message box or, while the quiet period lasts, a log line, timed by
 * one timestamp that noteShown also sets.
 */
#include "shell/SaveFailureNotice.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "shell/AppManager.h"

namespace {
// Empty until a first message, so a failure at time 0 still shows.
std::optional<double>& lastShown() {
    static std::optional<double> at;
    return at;
}
}  // namespace

bool SaveFailureNotice::tell(const std::string& reason) {
    const double now = eng::Director::getInstance()->getTotalTime();
    std::optional<double>& last = lastShown();
    // Shown at 10.0, a failure at 14.9 is only logged and one at 15.0 shows again; a clock that
    // went backwards ends the quiet too.
    if (last && now - *last < kQuietSeconds && now >= *last) {
        eng::Log::info("not saved (already told): %s", reason.c_str());
        return false;
    }
    last = now;
    eng::MessageBox::show(AppManager::formatted(kPattern, reason), kTitle);
    return true;
}

void SaveFailureNotice::noteShown() {
    lastShown() = eng::Director::getInstance()->getTotalTime();
}

std::string SaveFailureNotice::settingsReason(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EROFS:
        case EACCES:
        case EPERM:
            return "the data directory is read-only";
        default:
            return std::strerror(error);
    }
}

bool SaveFailureNotice::tellSettingsError(int error) {
    return tell(settingsReason(error));
}

void SaveFailureNotice::resetForTests() {
    lastShown().reset();
}
