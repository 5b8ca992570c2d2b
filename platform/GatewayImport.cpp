#include <sys/stat.h>

#include <string>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "platform/Gateway.h"
#include "platform/PlatformHost.h"

namespace {
constexpr const char* kFileMissingMessage = "File does not exists.";
constexpr const char* kFileMissingTitle = "Error";
// A hierarchy text of a million nodes is far below this; anything larger is not one.
constexpr off_t kMaxImportBytes = off_t{256} << 20;

// A plain file name: no directory part, so it cannot name anything outside the directory.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

bool isRegularFile(const std::string& path, off_t* size) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    *size = st.st_size;
    return true;
}
}  // namespace

// --- CSV import ---

void Gateway::parseCSVFile(const std::string& fileName) {
    if (!isPlainFileName(fileName)) {
        eng::Log::info("import: \"%s\" is not a file name of the writable directory", fileName.c_str());
        eng::MessageBox::show(kFileMissingMessage, kFileMissingTitle);
        return;
    }
    // The writable directory ends with "/".
    importCSVFileAt(eng::FileUtils::getInstance()->getWritablePath() + fileName);
}

void Gateway::importCSVFileAt(const std::string& path) {
    off_t size = 0;
    if (!isRegularFile(path, &size)) {
        eng::MessageBox::show(kFileMissingMessage, kFileMissingTitle);
        return;
    }
    if (size > kMaxImportBytes) {
        eng::Log::info("import: %s is too large for a hierarchy text", path.c_str());
        if (PlatformHost* host = PlatformHost::current()) host->refuseImport();
        return;
    }
    // Read as given: a relative path is the user's, from the current directory.
    std::string bytes;
    if (!eng::FileUtils::readFile(path, bytes)) {
        eng::MessageBox::show(kFileMissingMessage, kFileMissingTitle);
        return;
    }
    parseCSVStringAndPlotMap(bytes);
}

void Gateway::parseCSVStringAndPlotMap(const std::string& text) {
    if (PlatformHost* host = PlatformHost::current()) host->importHierarchyText(text);
}
