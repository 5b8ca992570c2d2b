#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What both hosts accept on the command line.
struct HostOptions {
    static constexpr int kDefaultWidth = 1200;
    static constexpr int kDefaultHeight = 670;
    static constexpr int kMaxSide = 16384;

    std::string dataDir;  // ends with "/"
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool windowGiven = false;  // --window was given: the last window size is not used
    std::string language = "en";
    std::optional<uint32_t> seed;  // unset: the host seeds from the clock
    std::string scriptPath;
    std::string importPath;  // a CSV file to import once the app has started
    bool headless = false;
    bool help = false;

    // Reads an environment variable; null when unset.
    using EnvLookup = std::function<const char*(const char*)>;

    struct ParseResult;
    // args excludes the program name. The data directory is only worked out here, not created.
    static ParseResult parse(const std::vector<std::string>& args, const EnvLookup& env);
    static ParseResult parse(int argc, char** argv);

    // The language code the platform reports for a locale name such as "de_DE.UTF-8".
    static std::string languageFromLocale(const std::string& locale);
    // LC_ALL, then LC_MESSAGES, then LANG, as the C library orders them.
    static std::string languageFromEnvironment(const EnvLookup& env);
    static std::string defaultDataDir(const EnvLookup& env);

    static std::string usage();
};

struct HostOptions::ParseResult {
    bool ok = false;
    std::string error;  // one line, when !ok
    HostOptions options;
};
