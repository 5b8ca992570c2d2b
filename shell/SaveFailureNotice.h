#pragma once

#include <string>

// Tells the user, in one message box, that a change could not be saved and why ("The change
// could not be saved: the disk is full."). Failures that follow within a few seconds of a
// message are logged only, so that a run of refused writes gives one message, not one each.
// The clock is the engine's frame time (virtual in the headless host).
class SaveFailureNotice {
public:
    static constexpr const char* kTitle = "Not saved";
    static constexpr const char* kPattern = "The change could not be saved: %s.";
    static constexpr double kQuietSeconds = 5.0;

    // Shows the message for reason unless one was shown less than kQuietSeconds ago.
    // Returns whether it was shown.
    static bool tell(const std::string& reason);
    // Another message about a change that was not saved was just shown: the next few seconds
    // stay quiet as after one of these.
    static void noteShown();
    // A settings write failed with this errno.
    static bool tellSettingsError(int error);
    // The reason for a settings write that failed with this errno.
    static std::string settingsReason(int error);
    // Forgets when the last message was shown (tests).
    static void resetForTests();
};
