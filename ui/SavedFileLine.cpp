/*
 * Builds the line that reports an export's result. text splits the path at its last slash, then
 * passes the folder to shownFolder to shorten the home part.
 */
#include "ui/SavedFileLine.h"

#include <string_view>

#include "platform/Gateway.h"

std::string SavedFileLine::shownFolder(const std::string& folder, const std::string& home) {
    const std::string_view f(folder);
    // A home of "/" is left out, as it would match every absolute path. With home "/home/an",
    // "/home/an/maps" becomes "~/maps" and the home folder itself "~".
    if (home.empty() || home == "/" || !f.starts_with(home)) return folder;
    const std::string_view rest = f.substr(home.size());
    if (!rest.empty() && rest.front() != '/') return folder;  // "/home/ann" is not in "/home/an"
    std::string shown(1, '~');
    shown.append(rest);
    return shown;
}

std::string SavedFileLine::text(const std::string& path, const std::string& home) {
    Gateway gateway;
    if (path.empty()) return gateway.getLocalizedString(kNotWritten);
    const std::string_view p(path);
    const size_t slash = p.find_last_of('/');
    const std::string_view file = slash == std::string_view::npos ? p : p.substr(slash + 1);
    // "map.png" gives folder ".", "/map.png" gives "/", and "/a/map.png" gives "/a".
    const std::string_view folder = slash == std::string_view::npos ? std::string_view(".")
                                    : slash == 0                    ? std::string_view("/")
                                                                    : p.substr(0, slash);
    std::string line = gateway.getLocalizedString(kSavedAs);
    line.append(" \"").append(file).append("\" ").append(gateway.getLocalizedString(kIn)).append(" ");
    line.append(shownFolder(std::string(folder), home));
    return line;
}
