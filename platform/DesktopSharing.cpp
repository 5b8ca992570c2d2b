/*
 * Passes the last export on to the pictures folder, a mail program or the default viewer. Mail and
 * viewer first get a file from exportedFile(), then either report it or start a program. When a
 * reporter is set it takes the place of that last step.
 */
#include "platform/DesktopSharing.h"

#include "engine/MessageBox.h"
#include "engine/ProgramLauncher.h"
#include "platform/ExportFiles.h"
#include "platform/Gateway.h"
#include "platform/PlatformHost.h"

namespace {
constexpr const char* kPictureSavedText = "The picture of the map was saved as ";
constexpr const char* kPictureNotSavedText = "The picture of the map could not be saved in ";
constexpr const char* kNoExportText = "The exported map could not be found. Please export it again.";
constexpr const char* kCannotStartText = "A program this needs could not be started: ";

void tell(const std::string& text) {
    Gateway gateway;
    eng::MessageBox::show(text, gateway.getAppName());
}

std::string localized(const char* text) {
    return Gateway().getLocalizedString(text);
}

std::string mapName() {
    const PlatformHost* host = PlatformHost::current();
    return host ? host->openMapName() : std::string();
}
}  // namespace

void DesktopSharing::saveToPictures() {
    // Reports before anything is read or copied, so the path named here may not exist.
    if (reporter_) {
        reporter_("gallery", ExportFiles::picturePath());
        return;
    }
    const std::string folder = ExportFiles::picturesFolder();
    const std::string saved = ExportFiles::copyWithoutOverwrite(
        ExportFiles::picturePath(), folder, ExportFiles::safeFileName(mapName()), ExportFiles::kPngExtension);
    // An empty path means the copy failed; the message then names the folder instead of the file.
    tell(saved.empty() ? localized(kPictureNotSavedText) + folder : localized(kPictureSavedText) + saved);
}

std::string DesktopSharing::exportedFile() {
    const std::string file = ExportFiles::sharedFile(ExportFiles::lastExportKind(), mapName());
    // The user is told here, so callers just return on an empty path.
    if (file.empty()) tell(localized(kNoExportText));
    return file;
}

void DesktopSharing::mailExport() {
    const std::string file = exportedFile();
    if (file.empty()) return;
    // The reporter comes after the lookup, so even a reported run makes the named picture copy in
    // the writable directory.
    if (reporter_) return reporter_("mail", file);
    start({kMailProgram, "--attach", file, "--subject", ExportFiles::plainName(mapName())});
}

void DesktopSharing::openExport() {
    const std::string file = exportedFile();
    if (file.empty()) return;
    if (reporter_) return reporter_("open", file);
    start({kOpenProgram, file});
}

void DesktopSharing::start(const std::vector<std::string>& argv) {
    std::string error;
    if (!eng::ProgramLauncher::start(argv, error)) tell(localized(kCannotStartText) + error + ".");
}
