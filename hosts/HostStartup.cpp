#include "hosts/HostStartup.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/AppEntry.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/TextBox.h"
#include "engine/View.h"
#include "platform/BrowserLauncher.h"
#include "platform/DataDirectoryLock.h"
#include "platform/DesktopSharing.h"
#include "platform/Gateway.h"
#include "platform/JavaBridge.h"

#ifndef IW_INSTALL_ASSET_DIR
#define IW_INSTALL_ASSET_DIR "/usr/local/share/ideaweave/assets"
#endif

namespace {

constexpr const char* kViewTitle = "Ideaweave";
constexpr const char* kAssetsEnv = "IDEAWEAVE_ASSETS";

std::string executableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

uint32_t clockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    return static_cast<uint32_t>(ns ^ (ns >> 32) ^ static_cast<uint64_t>(::getpid()));
}

}  // namespace

std::string HostStartup::findAssetRoot(const HostOptions::EnvLookup& env) {
    if (const char* v = env(kAssetsEnv); v && *v) return v;
    std::error_code ec;
    const std::string dir = executableDir();
    if (!dir.empty() && std::filesystem::is_directory(dir + "/assets", ec)) return dir + "/assets";
    // Installed under another prefix than the one configured: share/ beside bin/.
    const std::string installed = IW_INSTALL_ASSET_DIR;
    if (!dir.empty() && !std::filesystem::is_directory(installed, ec) &&
        std::filesystem::is_directory(dir + "/../share/ideaweave/assets", ec))
        return dir + "/../share/ideaweave/assets";
    return installed;
}

bool HostStartup::prepare(const HostOptions& options, Kind kind, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec || !std::filesystem::is_directory(options.dataDir, ec)) {
        if (error)
            *error = "cannot use data directory " + options.dataDir + ": " +
                     (ec ? ec.message() : "not a directory");
        return false;
    }
    // A second copy of the app on the same directory would hand out the same ids and race on
    // the settings file: it stops here instead.
    if (!DataDirectoryLock::acquire(options.dataDir, error)) return false;
    eng::FileUtils* files = eng::FileUtils::getInstance();
    // Absolute, so that what the app logs and hands on does not depend on the current directory.
    const std::filesystem::path absolute = std::filesystem::absolute(options.dataDir, ec);
    files->setWritablePath(ec ? options.dataDir : absolute.string());
    files->setAssetRoot(findAssetRoot([](const char* n) -> const char* { return std::getenv(n); }));
    eng::SettingsStore::reset();

    eng::Application::setLanguageCode(options.language);
    const uint32_t seed = options.seed ? *options.seed : clockSeed();
    eng::Random::seed(seed);
    if (!options.seed) eng::Log::info("host: random seed %u", seed);

    // Web pages open in the browser; scripted runs never start one and report the address.
    using Opener = void (*)(const std::string&);
    const Opener openAddress =
        kind == Kind::HEADLESS ? Opener([](const std::string& address) { printLine("open-url: ", address); })
                               : Opener([](const std::string& address) { BrowserLauncher::open(address); });
    // The same for the export's targets: no pictures folder, mail program or default
    // application is touched by a scripted run.
    if (kind == Kind::HEADLESS) {
        DesktopSharing::setReporter([](const std::string& target, const std::string& file) {
            printLine("share-file: ", target + " " + file);
        });
    } else {
        DesktopSharing::setReporter(nullptr);
    }
    JavaBridge& bridge = JavaBridge::instance();
    bridge.registerStaticMethod(Gateway::kHostClass, Gateway::kWebViewMethod, Gateway::kWebViewSignature,
                                [openAddress](const std::string* address) {
                                    if (address) openAddress(*address);
                                });
    // There is no login dialog here: signing in happens on the cloud service's own page.
    bridge.registerStaticMethod(
        Gateway::kHostClass, Gateway::kLoginMethod, Gateway::kLoginSignature,
        [openAddress](const std::string*) {
            openAddress(std::string(web_addresses::kCloudService) + web_addresses::kCloudLoginPath);
        });

    eng::Director::getInstance()->setTerminateHandler([](int status) {
        std::fflush(stdout);
        std::fflush(stderr);
        std::exit(status);
    });
    return true;
}

std::unique_ptr<eng::Application> HostStartup::launch(const HostOptions& options) {
    eng::Director* director = eng::Director::getInstance();
    director->setView(eng::View::create(
        kViewTitle, eng::Size(static_cast<float>(options.width), static_cast<float>(options.height))));
    // Both hosts take text from a hardware keyboard (scripts type what a user would).
    eng::TextBox::setHardwareKeyboard(true);
    std::unique_ptr<eng::Application> app = createLaunchDelegate();
    if (!app) return nullptr;
    app->initGLContextAttrs();
    app->applicationDidFinishLaunching();
    return app;
}

bool HostStartup::loadScript(const std::string& path, ScriptParser::Result& out) {
    std::string text;
    if (!eng::FileUtils::readFile(path, text)) {
        std::fprintf(stderr, "ideaweave: cannot read script %s\n", path.c_str());
        return false;
    }
    out = ScriptParser::parse(text);
    if (!out.ok) {
        std::fprintf(stderr, "ideaweave: %s:%d: %s\n", path.c_str(), out.errorLine, out.error.c_str());
        return false;
    }
    return true;
}

void HostStartup::printLine(const std::string& prefix, const std::string& text) {
    std::string line = prefix;
    line.reserve(prefix.size() + text.size() + 1);
    for (char c : text) {
        if (c == '\n')
            line += "\\n";
        else if (c != '\r')
            line += c;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}
