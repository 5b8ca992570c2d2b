#pragma once

#include <string>

#include "hosts/HostOptions.h"

// Runs the app without a window on virtual time (1/60 s a frame) while a script drives it.
// Message boxes and opened addresses are written to standard output.
class HeadlessHost {
public:
    static constexpr double kFrameSeconds = 1.0 / 60;
    // Returns the process exit status.
    static int run(const HostOptions& options);
    // How a message box shows here: one line "message-box: TITLE: TEXT" on standard output.
    static void printMessageBox(const std::string& text, const std::string& title);
};
