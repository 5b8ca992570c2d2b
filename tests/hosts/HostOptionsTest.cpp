/*
 * Checks how a command line and the environment turn into HostOptions. The environment is a lookup
 * function passed to parse, so the tests work on made-up variables and leave the real ones alone.
 * Good command lines are compared option by option, while bad ones must come back with ok false
 * and an error of a single line. The locale rules are checked on the language functions directly,
 * then once through parse.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "hosts/HostOptions.h"

namespace {

// The lookup owns the map, so the pointers it returns stay valid as long as it lives. A name that
// is not in the map gives null, as getenv does; one set to "" gives an empty string, which is a
// case of its own.
HostOptions::EnvLookup envOf(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

// No locale variable is set here, so the language falls back to en.
const HostOptions::EnvLookup kHomeOnly = envOf({{"HOME", "/home/ann"}});

TEST(HostOptions, DefaultsComeFromTheEnvironment) {
    const auto r = HostOptions::parse({}, envOf({{"HOME", "/home/ann"}, {"LANG", "de_DE.UTF-8"}}));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.dataDir, "/home/ann/.local/share/ideaweave/");
    EXPECT_EQ(r.options.width, 1200);
    EXPECT_EQ(r.options.height, 670);
    EXPECT_EQ(r.options.language, "de");
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_FALSE(r.options.headless);
    EXPECT_TRUE(r.options.scriptPath.empty());

    const auto xdg = HostOptions::parse({}, envOf({{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data"}}));
    // XDG_DATA_HOME takes the place of .local/share under HOME, and the app's folder is added to
    // it.
    EXPECT_EQ(xdg.options.dataDir, "/data/ideaweave/");
    // A relative XDG_DATA_HOME is not a base directory.
    const auto rel = HostOptions::parse({}, envOf({{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "data"}}));
    EXPECT_EQ(rel.options.dataDir, "/home/ann/.local/share/ideaweave/");
}

TEST(HostOptions, GoodCommandLines) {
    struct Case {
        std::vector<std::string> args;
        std::string dataDir;
        int w, h;
        std::string lang;
        long long seed;  // -1: unset
        std::string script;
        bool headless;
    };
    // A value may be the next argument or follow an =. The data directory ends in one slash
    // whether or not it was typed, and the x in a window size may be a capital. 4294967295 is the
    // largest 32-bit seed. An empty dataDir leaves the directory unchecked.
    const Case cases[] = {
        {{"--data-dir", "/tmp/x"}, "/tmp/x/", 1200, 670, "en", -1, "", false},
        {{"--data-dir=/tmp/y/"}, "/tmp/y/", 1200, 670, "en", -1, "", false},
        {{"--window", "2048x1536", "--lang", "zh-Hant"}, "", 2048, 1536, "zh-Hant", -1, "", false},
        {{"--window=800X600"}, "", 800, 600, "en", -1, "", false},
        {{"--seed", "0"}, "", 1200, 670, "en", 0, "", false},
        {{"--seed", "4294967295"}, "", 1200, 670, "en", 4294967295LL, "", false},
        {{"--headless", "--script", "s.txt"}, "", 1200, 670, "en", -1, "s.txt", true},
        {{"--script", "s.txt", "--headless", "--seed=7"}, "", 1200, 670, "en", 7, "s.txt", true},
    };
    for (const Case& c : cases) {
        const auto r = HostOptions::parse(c.args, kHomeOnly);
        ASSERT_TRUE(r.ok) << c.args[0] << ": " << r.error;
        if (!c.dataDir.empty()) {
            EXPECT_EQ(r.options.dataDir, c.dataDir);
        }
        EXPECT_EQ(r.options.width, c.w) << c.args[0];
        EXPECT_EQ(r.options.height, c.h) << c.args[0];
        EXPECT_EQ(r.options.language, c.lang) << c.args[0];
        // Seed 0 counts as given, so what matters is whether a value is present, not whether it
        // differs from zero.
        EXPECT_EQ(r.options.seed.has_value(), c.seed >= 0) << c.args[0];
        if (c.seed >= 0) {
            EXPECT_EQ(*r.options.seed, static_cast<uint32_t>(c.seed));
        }
        EXPECT_EQ(r.options.scriptPath, c.script);
        EXPECT_EQ(r.options.headless, c.headless);
    }
    EXPECT_EQ(HostOptions::parse({"--import", "my map.csv"}, kHomeOnly).options.importPath, "my map.csv");
    EXPECT_EQ(HostOptions::parse({"--import=a.csv"}, kHomeOnly).options.importPath, "a.csv");
    EXPECT_FALSE(HostOptions::parse({"--import"}, kHomeOnly).ok);
    EXPECT_TRUE(HostOptions::parse({"--help"}, kHomeOnly).options.help);
    // --help wins over a missing script.
    EXPECT_TRUE(HostOptions::parse({"--headless", "--help"}, kHomeOnly).ok);
}

TEST(HostOptions, BadCommandLinesGiveOneLine) {
    // Several are near misses of good lines: 4294967296 is one past the largest 32-bit seed, and
    // 0x670 has a width of zero. --headless needs a script beside it and takes no value of its
    // own.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"stray"},
        {"--window"},
        {"--window", "1200"},
        {"--window", "0x670"},
        {"--window", "1200x-5"},
        {"--window", "12ooX670"},
        {"--window", "99999x10"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--seed", "abc"},
        {"--seed"},
        {"--data-dir"},
        {"--data-dir="},
        {"--lang", ""},
        {"--script"},
        {"--headless"},
        {"--headless=yes", "--script", "s"},
    };
    for (const auto& args : cases) {
        const auto r = HostOptions::parse(args, kHomeOnly);
        EXPECT_FALSE(r.ok) << args[0];
        EXPECT_FALSE(r.error.empty()) << args[0];
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

TEST(HostOptions, LanguageFromLocale) {
    // The encoding and the @ part are cut off. Chinese is split by region: CN, SG or no region
    // give zh-Hans, TW and HK give zh-Hant. Locales that name no language, such as C, POSIX, an
    // empty string or digits, give en.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de"},
        {"en_US.UTF-8", "en"},
        {"fr_FR@euro", "fr"},
        {"pt_BR", "pt"},
        {"zh_CN.UTF-8", "zh-Hans"},
        {"zh_SG", "zh-Hans"},
        {"zh", "zh-Hans"},
        {"zh_TW.UTF-8", "zh-Hant"},
        {"zh_HK", "zh-Hant"},
        {"C", "en"},
        {"C.UTF-8", "en"},
        {"POSIX", "en"},
        {"", "en"},
        {"1234", "en"},
        {"ja_JP.eucJP", "ja"},
    };
    for (const auto& [locale, code] : cases)
        EXPECT_EQ(HostOptions::languageFromLocale(locale), code) << locale;

    // LC_ALL overrides LC_MESSAGES, which overrides LANG; empty values do not count.
    EXPECT_EQ(HostOptions::languageFromEnvironment(envOf({{"LANG", "de_DE"}, {"LC_ALL", "zh_TW"}})),
              "zh-Hant");
    EXPECT_EQ(HostOptions::languageFromEnvironment(envOf({{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}})),
              "fr");
    // The empty LC_ALL is passed over and LANG decides; if it counted, the result would be en.
    EXPECT_EQ(HostOptions::languageFromEnvironment(envOf({{"LANG", "de_DE"}, {"LC_ALL", ""}})), "de");
    EXPECT_EQ(HostOptions::languageFromEnvironment(envOf({})), "en");
    // An explicit --lang wins.
    EXPECT_EQ(HostOptions::parse({"--lang", "es"}, envOf({{"LANG", "de_DE"}})).options.language, "es");
}

}  // namespace
