#pragma once

#include <functional>
#include <string>
#include <vector>

// Starts a desktop program (xdg-open, xdg-email) with an argument vector, looked up in PATH and
// started directly, never through a shell. The app does not wait for it: ended programs are
// collected on the next start (or by reapFinished) and their failures logged.
class ProgramLauncher {
public:
    // Replaces the real start (tests): gets the argument vector, returns whether it started and
    // otherwise sets the reason.
    using Hook = std::function<bool(const std::vector<std::string>& argv, std::string& error)>;
    static Hook hook;

    // False, with the reason in error, when the program could not be started (not installed).
    static bool start(const std::vector<std::string>& argv, std::string& error);
    // Collects programs that have ended, logs those that failed. Never blocks.
    static void reapFinished();
    static size_t runningCount();
};
