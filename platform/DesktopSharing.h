#pragma once

#include <functional>
#include <string>
#include <vector>

// The desktop's saving and sharing targets for the open map's last export (ExportFiles):
// the pictures folder, the mail client (xdg-email) and the default application (xdg-open).
// Results and failures are told in the native message box.
class DesktopSharing {
public:
    static constexpr const char* kMailProgram = "xdg-email";
    static constexpr const char* kOpenProgram = "xdg-open";

    // Copies the exported picture into the pictures folder as "<map name>.png" (" (2)" and so on
    // when taken) and tells where it went.
    static void saveToPictures();
    // Opens a new mail with the exported file attached and the map's name as subject.
    static void mailExport();
    // Opens the exported file with the desktop's default application.
    static void openExport();

    // Instead of acting, each target hands what it would do to this reporter: "gallery", "mail"
    // or "open" and the file (a scripted run starts no program and writes nothing outside its
    // data directory). Empty: the targets act.
    using Reporter = std::function<void(const std::string& target, const std::string& file)>;
    static void setReporter(Reporter reporter) { reporter_ = std::move(reporter); }

private:
    static std::string exportedFile();
    static void start(const std::vector<std::string>& argv);
    static inline Reporter reporter_;
};
