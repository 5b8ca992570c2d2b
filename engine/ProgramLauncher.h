#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

// Starts a desktop program (xdg-open, xdg-email) with an argument vector, looked up in PATH and
// started directly, never through a shell. Nobody waits for it: ended programs are collected
// by reapFinished (the host's frame loop calls it, and every start does) and their failures
// logged, or handed to the caller's onFailure.
class ProgramLauncher {
public:
    // Replaces the real start (tests): gets the argument vector, returns whether it started and
    // otherwise sets the reason.
    using Hook = std::function<bool(const std::vector<std::string>& argv, std::string& error)>;
    static Hook hook;
    // How a started program failed: its exit status (0 when a signal ended it) and the signal.
    using FailureHandler = std::function<void(int exitStatus, int signal)>;

    // False, with the reason in error, when the program could not be started (not installed).
    static bool start(const std::vector<std::string>& argv, std::string& error,
                      FailureHandler onFailure = nullptr);
    // Collects programs that have ended and reports those that failed. Never blocks.
    static void reapFinished();
    static size_t runningCount();
};

}  // namespace eng
