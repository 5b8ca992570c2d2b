#pragma once

#include <string>

// Opens web addresses in the user's browser through xdg-open, started directly (no shell) with
// the address as its one argument. The host does not wait for it; finished children are reaped
// by reapFinished(), which the frame loop calls.
class BrowserLauncher {
public:
    // Returns false (and logs) when the opener could not be started.
    static bool open(const std::string& address);
    // Collects openers that have ended and logs those that failed. Never blocks.
    static void reapFinished();
    // Number of openers still running (tests).
    static size_t pendingCount();
};
