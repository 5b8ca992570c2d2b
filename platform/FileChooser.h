#pragma once

#include <functional>
#include <string>
#include <vector>

// The desktop's file chooser for a picture: zenity or kdialog, whichever is installed, started
// with an argument vector (never through a shell) while the app keeps running. poll() (the
// desktop host's frame loop calls it) reads its answer and hands the chosen path on.
class FileChooser {
public:
    using Chosen = std::function<void(const std::string& path)>;
    // Replaces the real chooser (tests): gets the argument vector it would start and returns the
    // path the user would choose, empty for a cancel.
    using Hook = std::function<std::string(const std::vector<std::string>& argv)>;
    static Hook hook;

    // Whether a chooser may be started at all (the desktop host allows it; scripted runs and
    // tests without a hook never start one).
    static void setAllowed(bool allowed);
    // Starts the chooser; onChosen gets the path unless the user cancels. False when no chooser
    // is installed or allowed. While one is open, another start only returns true.
    static bool choosePicture(Chosen onChosen);
    // Reads what the open chooser wrote; once it has ended, hands the path on. Never blocks.
    static void poll();
    static bool isOpen();
    // The argument vector for the first of the known choosers found in PATH; empty when none.
    static std::vector<std::string> chooserCommand(const std::string& path);
};
