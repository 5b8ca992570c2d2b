#pragma once

#include "hosts/HostOptions.h"

// Runs the app in an SDL window of fixed size at 60 frames a second on real time. The left mouse
// button (or a touch screen) is the one finger; Escape is the device's back key, or cancels the
// text being typed while a text box is open.
class DesktopHost {
public:
    static constexpr double kFrameSeconds = 1.0 / 60;
    // Longest step handed to the app after a stall, so that animations do not jump.
    static constexpr double kMaxStepSeconds = 0.25;
    // Returns the process exit status.
    static int run(const HostOptions& options);
};
