/*
 * Translates between the app's numbers for node colours and icons and the texts that outline files
 * use for them. Both kinds of number count from 1, so a table index is the number less 1. Writing
 * is a range-checked table look-up. Reading is looser: a colour goes to the nearest one in the
 * palette, and an icon name is sought in the app's own list first and among the aliases after
 * that. No state is kept between calls.
 */
#include "hierarchy/OutlineStyle.h"

#include <array>
#include <charconv>
#include <climits>

#include "theme/LineColors.h"

namespace outline_style {

namespace {
// Our icons 1..26 in order, each by the built-in name that shows the nearest picture.
constexpr std::array<std::string_view, 26> kIconNames = {
    "bookmark", "ksmiletris", "flag",      "button_ok", "button_cancel", "help",   "yes",
    "idea",     "clock",      "calendar",  "male1",     "gohome",        "Mail",   "kaddressbook",
    "money",    "chart",      "encrypted", "password",  "wizard",        "pencil", "cloud",
    "sun",      "moon",       "music",     "camera",    "list"};

// Other built-in names and the icon nearest to each.
struct Alias {
    std::string_view name;
    int icon;
};
// Used for reading alone, so an alias does not come back out: star is read as icon 1, which is
// written as bookmark.
constexpr Alias kAliases[] = {
    {"star", 1},        {"heart", 2},      {"smiley-neutral", 2}, {"flag-black", 3},
    {"flag-blue", 3},   {"flag-green", 3}, {"flag-orange", 3},    {"flag-pink", 3},
    {"flag-yellow", 3}, {"stop-sign", 5},  {"stop", 5},           {"messagebox_warning", 7},
    {"clock2", 9},      {"hourglass", 9},  {"family", 11},        {"female1", 11},
    {"female2", 11},    {"male2", 11},     {"kmail", 13},         {"bell", 14},
    {"attach", 20},     {"edit", 20},      {"xmag", 19},          {"folder", 26},
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string colorHex(int color) {
    if (color < 1 || color > static_cast<int>(line_colors::kLineColors.size())) return {};
    const eng::Color3B c = line_colors::kLineColors[static_cast<size_t>(color - 1)];
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "#";
    for (const int v : {c.r, c.g, c.b}) {
        // The high four bits come first, so 200 gives c and then 8.
        out += kDigits[(v >> 4) & 15];
        out += kDigits[v & 15];
    }
    return out;
}

std::optional<int> colorFromHex(std::string_view hex) {
    if (hex.empty() || hex.front() != '#') return std::nullopt;
    hex.remove_prefix(1);
    int rgb[3];
    if (hex.size() == 6 || hex.size() == 3) {
        const size_t w = hex.size() / 3;
        for (size_t i = 0; i < 3; ++i) {
            int v = 0;
            for (size_t k = 0; k < w; ++k) {
                const int d = hexDigit(hex[i * w + k]);
                if (d < 0) return std::nullopt;
                v = v * 16 + d;
            }
            // A digit of the short form stands for itself doubled, and times 17 does that: a is
            // 10, and 170 is aa in hex.
            rgb[i] = w == 1 ? v * 17 : v;
        }
    } else {
        return std::nullopt;
    }
    int best = 0;
    long bestDistance = LONG_MAX;
    for (size_t i = 0; i < line_colors::kLineColors.size(); ++i) {
        const eng::Color3B c = line_colors::kLineColors[i];
        const long dr = rgb[0] - c.r, dg = rgb[1] - c.g, db = rgb[2] - c.b;
        const long d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lower colour number when two are equally near.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i) + 1;
        }
    }
    return best;
}

std::string_view iconName(int icon) {
    if (icon < 1 || icon > static_cast<int>(kIconNames.size())) return {};
    return kIconNames[static_cast<size_t>(icon - 1)];
}

int iconFromName(std::string_view name) {
    for (size_t i = 0; i < kIconNames.size(); ++i) {
        // Names match exactly, upper and lower case included, so Mail is found and mail is not.
        if (kIconNames[i] == name) return static_cast<int>(i) + 1;
    }
    for (const Alias& a : kAliases) {
        if (a.name == name) return a.icon;
    }
    return 0;
}

}  // namespace outline_style
