/*
 * Turns the command line and the environment into the options a host starts with. Arguments are
 * read left to right and the first bad one ends parsing with a message. The data directory and the
 * language are settled after the loop, where the environment fills in whichever was not given.
 * Environment access goes through a lookup function passed in by the caller, so parsing can run on
 * made-up variables; only the home directory fallback asks the system directly.
 */
#include "hosts/HostOptions.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace {

struct LocaleRule {
    std::string_view prefix;  // language_TERRITORY, matched case-insensitively
    std::string_view code;
};

// Chinese is reported by script, not by language.
constexpr std::array kChineseRules = {
    LocaleRule{"zh_tw", "zh-Hant"}, LocaleRule{"zh_hk", "zh-Hant"}, LocaleRule{"zh_mo", "zh-Hant"},
    LocaleRule{"zh_cn", "zh-Hans"}, LocaleRule{"zh_sg", "zh-Hans"}, LocaleRule{"zh", "zh-Hans"},
};

// The closing slash matters: defaultDataDir returns paths ending in it, as dataDir must.
constexpr std::string_view kDataSubdir = "ideaweave/";

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // unsigned cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Accepts text only if the whole of it is a decimal number within lo to hi: "12a" fails because
// parsing stops before the end, and "+5" or " 5" because from_chars takes neither a plus nor a
// space. out may already be overwritten when the range check fails, so callers use it only on
// true.
bool parseInt(std::string_view text, long long lo, long long hi, long long& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= lo && out <= hi;
}

bool parseWindow(std::string_view text, int& w, int& h) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    // Both sides are parsed into temporaries, so w and h change only when the whole size is valid.
    // "1200x670" splits at index 4; "1200x" fails on its empty height, and "1x2x3" because "2x3"
    // is not a number.
    long long pw = 0, ph = 0;
    if (!parseInt(text.substr(0, x), 1, HostOptions::kMaxSide, pw) ||
        !parseInt(text.substr(x + 1), 1, HostOptions::kMaxSide, ph))
        return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

std::string withSlash(std::string dir) {
    // The empty test comes first because back() on an empty string is undefined.
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

// Cuts the encoding and modifier, lowers the case, tries the Chinese rules and otherwise keeps the
// part before the territory: "de_DE.UTF-8" becomes "de_DE", then "de_de", then "de". Names that
// yield no plausible code give "en".
std::string HostOptions::languageFromLocale(const std::string& locale) {
    std::string_view name = locale;
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return "en";
    const std::string l = lower(name);
    // The first match wins, so the territory rows must stay ahead of the bare "zh". A prefix
    // counts only at the end of the name or before a separator: "zh_tw" gives zh-Hant, "zh_xx"
    // falls through to zh-Hans, and "zhx" matches no row.
    for (const LocaleRule& r : kChineseRules) {
        if (l == r.prefix || (l.size() > r.prefix.size() && l.compare(0, r.prefix.size(), r.prefix) == 0 &&
                              (l[r.prefix.size()] == '_' || l[r.prefix.size()] == '-')))
            return std::string(r.code);
    }
    const std::string lang = l.substr(0, l.find_first_of("_-"));
    const bool letters = lang.size() >= 2 && lang.size() <= 3 &&
                         std::all_of(lang.begin(), lang.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    return letters ? lang : "en";
}

std::string HostOptions::languageFromEnvironment(const EnvLookup& env) {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = env(var);
        // An empty variable is passed over like an unset one, but "C" ends the search with "en"
        // even if a later variable names a language.
        if (v && *v) return languageFromLocale(v);
    }
    return "en";
}

std::string HostOptions::defaultDataDir(const EnvLookup& env) {
    // Relative values of XDG_DATA_HOME are to be ignored.
    const char* xdg = env("XDG_DATA_HOME");
    std::string dir;
    // "/data" gives "/data/ideaweave/"; an unset, empty or relative value falls through to the
    // home directory.
    if (xdg && xdg[0] == '/') {
        dir = withSlash(xdg);
        dir.append(kDataSubdir);
        return dir;
    }
    const char* home = env("HOME");
    if (!home || !*home) {
        // Without HOME the user database supplies the directory, and the current directory is the
        // last resort.
        const passwd* pw = ::getpwuid(::getuid());
        home = pw && pw->pw_dir ? pw->pw_dir : ".";
    }
    dir = withSlash(home);
    dir.append(".local/share/");
    dir.append(kDataSubdir);
    return dir;
}

HostOptions::ParseResult HostOptions::parse(const std::vector<std::string>& args, const EnvLookup& env) {
    ParseResult r;
    HostOptions& o = r.options;
    // Kept apart from the options so that the end of parsing can tell a given value from a
    // default.
    std::optional<std::string> dataDir, lang;
    // Returns a copy of the result, which still holds the options read before the error; callers
    // must check ok first.
    auto fail = [&r](std::string msg) {
        r.ok = false;
        r.error = std::move(msg);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (name.rfind("--", 0) == 0) {
            // Only the first equals sign splits, so "--script=a=b" names the file "a=b".
            if (size_t eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name.resize(eq);
            }
        }
        // Takes the inline value or else the next argument, moving i past it so the loop does not
        // read it as an option. "--script=" succeeds with an empty string, which is why callers
        // that need text also test for empty.
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        auto flagOnly = [&]() { return !inlineValue.has_value(); };
        std::string v;
        if (name == "--help" || name == "-h") {
            if (!flagOnly()) return fail("--help takes no value");
            // Parsing goes on after help, so a later bad option still fails.
            o.help = true;
        } else if (name == "--headless") {
            if (!flagOnly()) return fail("--headless takes no value");
            o.headless = true;
        } else if (name == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a directory");
            dataDir = v;
        } else if (name == "--window") {
            if (!value(v)) return fail("--window needs a size such as 1200x670");
            if (!parseWindow(v, o.width, o.height))
                return fail("--window: \"" + v + "\" is not a size such as 1200x670 (1 to 16384 each way)");
            o.windowGiven = true;
        } else if (name == "--lang") {
            if (!value(v) || v.empty()) return fail("--lang needs a language code such as en or de");
            lang = v;
        } else if (name == "--seed") {
            long long s = 0;
            if (!value(v)) return fail("--seed needs a number");
            if (!parseInt(v, 0, UINT32_MAX, s))
                return fail("--seed: \"" + v + "\" is not a number from 0 to 4294967295");
            // The range check above makes this cast lossless.
            o.seed = static_cast<uint32_t>(s);
        } else if (name == "--script") {
            if (!value(v) || v.empty()) return fail("--script needs a file");
            o.scriptPath = v;
        } else if (name == "--import") {
            if (!value(v) || v.empty()) return fail("--import needs a CSV file");
            o.importPath = v;
        } else {
            // No value was consumed on this path, so args[i] is still the option as typed,
            // including any "=value".
            return fail("unknown option \"" + args[i] + "\"");
        }
    }
    // Checked after the loop so that the two options may come in either order; asking for help
    // lifts the requirement.
    if (o.headless && o.scriptPath.empty() && !o.help) return fail("--headless needs --script FILE");
    o.dataDir = dataDir ? withSlash(*dataDir) : defaultDataDir(env);
    o.language = lang ? *lang : languageFromEnvironment(env);
    r.ok = true;
    return r;
}

HostOptions::ParseResult HostOptions::parse(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 to leave out the program name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args, [](const char* name) -> const char* { return std::getenv(name); });
}

// The default size is spelled out in this text, so a change to kDefaultWidth or kDefaultHeight has
// to be repeated here.
std::string HostOptions::usage() {
    return "Usage: ideaweave [options]\n"
           "  --data-dir DIR   where maps and settings are kept\n"
           "                   (default $XDG_DATA_HOME/ideaweave, else ~/.local/share/ideaweave)\n"
           "  --window WxH     window size in pixels (default 1200x670; wider than 1600 is the\n"
           "                   tablet layout)\n"
           "  --lang CODE      language the platform reports (default from the locale)\n"
           "  --seed N         seed of the pseudo-random numbers (default from the clock)\n"
           "  --script FILE    run the commands in FILE\n"
           "  --import FILE    import the map in the CSV file FILE as a new map\n"
           "  --headless       no window, virtual time; needs --script\n"
           "  --help           this text\n"
           "Images are read from $IDEAWEAVE_ASSETS when set.\n"
           "Keys on the map: Tab adds a child, Return a sibling, F2 edits the title, Delete deletes,\n"
           "Ctrl+X, Ctrl+C and Ctrl+V cut, copy and paste, Ctrl+Z undoes the last edit, Ctrl+Shift+Z\n"
           "or Ctrl+Y redo it, Ctrl+F searches, Home centres, the arrows walk from the selected node\n"
           "(or pan), Escape closes what is open or goes back, Ctrl+Q quits.\n";
}
