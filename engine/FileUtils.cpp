/*
 * Resolves resource names against an asset root and reads whole files. Lookups through the
 * singleton place a relative path under the asset root, while the static readFile takes it from
 * the current directory. Both stored directories end with a slash, so paths are joined by plain
 * concatenation.
 */
#include "FileUtils.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace eng {

namespace {

std::string withTrailingSlash(const std::string& dir) {
    // Adding a slash to an empty name would give the file system root, so it means the current
    // directory instead.
    if (dir.empty()) return "./";
    return dir.back() == '/' ? dir : dir + "/";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = withTrailingSlash(dir);
}

void FileUtils::setAssetRoot(const std::string& dir) {
    assetRoot_ = withTrailingSlash(dir);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (!name.empty() && name.front() == '/') return name;
    return assetRoot_ + name;
}

bool FileUtils::isFileExist(const std::string& path) const {
    if (path.empty()) return false;
    struct stat st {};
    return ::stat(fullPathForFilename(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    // A missing file, a directory and a read error all give the same result as an empty file.
    if (!isFileExist(path)) return {};
    std::ifstream in(fullPathForFilename(path), std::ios::binary);
    if (!in) return {};
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return {};
    return out.str();
}

bool FileUtils::readFile(const std::string& path, std::string& out) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Read straight into the string (a big file is held once, not copied out of a stream);
    // whatever the file gained since it was measured is read on.
    std::string data(static_cast<size_t>(st.st_size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    // If the file shrank after stat, this drops the unread zero padding.
    data.resize(static_cast<size_t>(in.gcount()));
    char more[1 << 16];
    while (in.read(more, sizeof more) || in.gcount() > 0) data.append(more, static_cast<size_t>(in.gcount()));
    if (in.bad()) return false;
    // Assigned only after a complete read, so a failed call leaves the caller's string unchanged.
    out = std::move(data);
    return true;
}

}  // namespace eng
