#pragma once

#include <string>

// The line under the export sheet's saving targets: the file the export wrote and its folder,
// the home folder shown as "~", or that no file was written.
class SavedFileLine {
public:
    static constexpr const char* kSavedAs = "Saved as";
    static constexpr const char* kIn = "in";
    static constexpr const char* kNotWritten = "The file could not be written.";

    // path: the exported file, empty when the export wrote none; home: the user's home folder.
    // Texts go through the localized strings.
    static std::string text(const std::string& path, const std::string& home);
    // folder with a leading home folder written as "~".
    static std::string shownFolder(const std::string& folder, const std::string& home);
};
