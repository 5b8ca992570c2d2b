#pragma once

#include <memory>
#include <string>

#include "hosts/HostOptions.h"
#include "hosts/ScriptParser.h"

namespace eng {
class Application;
}

// What both hosts do before their frame loop: files and folders, language, random seed, the host
// methods the core may call, the view, and the app's launch.
class HostStartup {
public:
    enum class Kind { DESKTOP, HEADLESS };

    // Creates the data directory, points the file utilities at it and at the images, sets the
    // language and the seed, installs the host methods (the web view, and a login that opens the
    // cloud service's sign-in page). On failure returns false with a one-line reason.
    static bool prepare(const HostOptions& options, Kind kind, std::string* error);
    // IDEAWEAVE_ASSETS, else assets/ next to the executable (build tree), else the installed folder
    // (the configured one, or share/ideaweave/assets beside the executable's bin/).
    static std::string findAssetRoot(const HostOptions::EnvLookup& env);
    // Creates the view and hands it to the director, then creates and launches the app.
    static std::unique_ptr<eng::Application> launch(const HostOptions& options);
    // Reads and parses a script file (relative to the current directory). When it cannot be read
    // or has a bad line, prints one line naming the file (and line) and returns false.
    static bool loadScript(const std::string& path, ScriptParser::Result& out);
    // A line of host output on standard output, with line breaks shown as \n; flushed at once.
    static void printLine(const std::string& prefix, const std::string& text);
};
