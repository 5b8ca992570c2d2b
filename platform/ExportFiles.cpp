/*
 * Turns map names into file names, finds the export and pictures folders, and writes files so that
 * a failed write leaves no half-finished result under the final name. Two ways of writing share
 * writeNewFile(): exports in the writable directory are replaced by a rename, while copies into
 * the user's folder take the first free name. Failures come back as false or an empty string, with
 * the reason in the log for most of them.
 */
#include "platform/ExportFiles.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "platform/PlatformHost.h"

namespace {

constexpr const char* kPicturesKey = "XDG_PICTURES_DIR";
constexpr const char* kUserDirsFile = "/user-dirs.dirs";
constexpr const char* kHomeVariable = "$HOME";
constexpr const char* kDefaultPictures = "/Pictures";
constexpr const char* kPartialSuffix = ".part";

// Takes an unsigned char so that UTF-8 bytes from 0x80 up are not negative, which would make them
// count as control bytes.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

bool isBlank(char c) {
    return c == ' ';
}

std::string envOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Stops at one character, so the root "/" stays as it is.
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The XDG_PICTURES_DIR line of a user-dirs.dirs file: "$HOME/..." or an absolute path, quoted.
std::string picturesFromUserDirs(const std::string& file, const std::string& home) {
    std::ifstream in(file);
    std::string line;
    std::string found;
    while (std::getline(in, line)) {
        size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] == '#') continue;
        if (line.compare(i, std::strlen(kPicturesKey), kPicturesKey) != 0) continue;
        i += std::strlen(kPicturesKey);
        // The "=" must follow the key directly, which rules out longer keys that merely begin with
        // it.
        if (i >= line.size() || line[i] != '=') continue;
        std::string value = line.substr(i + 1);
        if (value.size() >= 2 && value.front() == '"') {
            const size_t close = value.find('"', 1);
            // A value without its closing quote is skipped; whatever follows the closing quote is
            // ignored.
            if (close == std::string::npos) continue;
            value = value.substr(1, close - 1);
        }
        if (value.rfind(kHomeVariable, 0) == 0) {
            const std::string rest = value.substr(std::strlen(kHomeVariable));
            if (!rest.empty() && rest.front() != '/') continue;  // "$HOMEX" is no home folder
            value = home + rest;
        }
        if (!value.empty() && value.front() == '/') found = value;  // the last valid line counts
    }
    return found;
}

}  // namespace

std::string ExportFiles::safeFileName(std::string_view mapName) {
    std::string out;
    out.reserve(mapName.size());
    for (const char c : mapName) {
        if (isControl(static_cast<unsigned char>(c)))
            out += ' ';
        else if (c == '/')
            out += '-';
        else
            out += c;
    }
    // Keeps the name from being hidden or from being "..": "../a/b" has become "..-a-b" by now and
    // ends as "-a-b".
    const size_t start = out.find_first_not_of(". ");
    out = start == std::string::npos ? std::string() : out.substr(start);
    // With a two-byte character at bytes 119 and 120, byte 120 is a continuation byte, so the cut
    // moves back to 119 and the whole character goes. Trailing blanks are removed afterwards
    // because the cut can expose one.
    if (out.size() > kMaxNameBytes) {
        size_t cut = kMaxNameBytes;
        // Back to the first byte of the character that would be cut.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    while (!out.empty() && isBlank(out.back())) out.pop_back();
    return out.empty() ? std::string(kUntitled) : out;
}

std::string ExportFiles::plainName(std::string_view mapName) {
    std::string out(mapName);
    for (char& c : out) {
        if (isControl(static_cast<unsigned char>(c))) c = ' ';
    }
    // Slashes, dots and outer blanks stay, since this text is not used as a file name; only a name
    // of nothing but spaces is replaced.
    return out.find_first_not_of(' ') == std::string::npos ? std::string(kUntitled) : out;
}

std::string ExportFiles::homeFolder() {
    std::string home = envOrEmpty("HOME");
    if (home.empty()) {
        // Without HOME, the user's entry in the password database decides, and "/" is the last
        // resort.
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    return withoutTrailingSlashes(home.empty() ? std::string("/") : home);
}

std::string ExportFiles::picturesFolder() {
    const std::string home = homeFolder();
    const std::string fromEnv = envOrEmpty(kPicturesKey);
    if (!fromEnv.empty() && fromEnv.front() == '/') return withoutTrailingSlashes(fromEnv);
    std::string config = envOrEmpty("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is treated like an unset one.
    if (config.empty() || config.front() != '/') config = home + "/.config";
    const std::string fromFile = picturesFromUserDirs(withoutTrailingSlashes(config) + kUserDirsFile, home);
    if (!fromFile.empty()) return withoutTrailingSlashes(fromFile);
    return home + kDefaultPictures;
}

std::string ExportFiles::picturePath() {
    return eng::FileUtils::getInstance()->getWritablePath() + kPictureName;
}

std::string ExportFiles::exportPath(std::string_view mapName, const char* extension) {
    // Joined without a separator, so this relies on the writable path ending in a slash.
    return eng::FileUtils::getInstance()->getWritablePath() + safeFileName(mapName) + extension;
}

int ExportFiles::lastExportKind() {
    const PlatformHost* host = PlatformHost::current();
    return host ? host->lastExportKind() : kKindImage;
}

std::string ExportFiles::sharedFile(int kind, std::string_view mapName) {
    std::string path;
    if (kind == kKindPdf) {
        path = exportPath(mapName, kPdfExtension);
    } else if (kind == kKindCsv) {
        path = exportPath(mapName, kCsvExtension);
    } else if (kind == kKindOpml) {
        path = exportPath(mapName, kOpmlExtension);
    } else if (kind == kKindMindMap) {
        path = exportPath(mapName, kMindMapExtension);
    } else {
        // The picture under the map's name, so that a mail or a viewer shows a sensible name.
        path = exportPath(mapName, kPngExtension);
        // The copy is made afresh on each call. If it fails, the path is cleared so that a copy
        // left from an earlier export is not handed on.
        if (!copyFileAtomically(picturePath(), path)) path.clear();
    }
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        eng::Log::info("export: no exported file of kind %d to share", kind);
        return {};
    }
    return path;
}

bool ExportFiles::ensureFolder(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const size_t slash = path.find_last_of('/');
    // Parents are made first: "/a/b/c" asks for "/a/b", then "/a", where the slash at position 0
    // ends the recursion.
    if (slash != std::string::npos && slash > 0 && !ensureFolder(path.substr(0, slash))) return false;
    // EEXIST is accepted because another process may have made the folder since the check; the
    // last stat() confirms that it is a folder.
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        eng::Log::info("export: cannot create %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {
// Writes all of content to a new file; false (the file removed) on any failure.
bool writeNewFile(const std::string& path, std::string_view content, int extraFlags) {
    // The caller's flag decides about an existing file: O_TRUNC empties it, O_EXCL makes the open
    // fail.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | extraFlags, 0644);
    if (fd < 0) return false;
    const char* p = content.data();
    size_t left = content.size();
    bool ok = true;
    while (left > 0) {
        // write() may take only part of the data, so the pointer and the remaining count advance
        // by what it took.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Some file systems report a failed write only on close.
    if (::close(fd) != 0) ok = false;
    // Reached only when the open succeeded, so a file that O_EXCL refused to open is not deleted
    // here.
    if (!ok) ::unlink(path.c_str());
    return ok;
}
}  // namespace

bool ExportFiles::writeFileAtomically(const std::string& path, std::string_view content) {
    // Being in the same directory keeps the partial file on the target's file system, which
    // rename() needs to replace the target in one step.
    const std::string partial = path + kPartialSuffix;
    if (!writeNewFile(partial, content, O_TRUNC)) {
        eng::Log::info("export: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        eng::Log::info("export: cannot write %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(partial.c_str());
        return false;
    }
    return true;
}

bool ExportFiles::copyFileAtomically(const std::string& from, const std::string& to) {
    std::string content;
    if (!eng::FileUtils::readFile(from, content)) {
        eng::Log::info("export: cannot read %s", from.c_str());
        return false;
    }
    return writeFileAtomically(to, content);
}

std::string ExportFiles::copyWithoutOverwrite(const std::string& from, const std::string& folder,
                                              const std::string& stem, const char* extension) {
    // Read before the folder is made, so a missing source leaves no new folder behind.
    std::string content;
    if (!eng::FileUtils::readFile(from, content)) {
        eng::Log::info("export: cannot read %s", from.c_str());
        return {};
    }
    if (!ensureFolder(folder)) return {};
    // For the stem "Plan" the names tried are "Plan.png", "Plan (2).png", "Plan (3).png" and so
    // on.
    for (int n = 1; n <= kMaxCopyNumber; ++n) {
        const std::string name = n == 1 ? stem : stem + " (" + std::to_string(n) + ")";
        const std::string path = folder + "/" + name + extension;
        // O_EXCL: an existing file (or one made meanwhile) is never opened, so never replaced.
        if (writeNewFile(path, content, O_EXCL)) return path;
        // Only a taken name leads to the next number; any other error would most likely repeat for
        // each name.
        if (errno != EEXIST) {
            eng::Log::info("export: cannot write %s: %s", path.c_str(), std::strerror(errno));
            return {};
        }
    }
    eng::Log::info("export: every name for %s in %s is taken", stem.c_str(), folder.c_str());
    return {};
}
