/*
 * Checks what startup leaves behind for a headless and a desktop host: the data directory, the
 * language, and the two bridge methods that open an address. The bridge, language and paths are
 * process-wide, so the tests clean up what startup registered before the next one runs. The
 * launcher tests make a temporary directory the whole PATH and put a small shell script named
 * xdg-open in it. That script writes what it was given to a file beside itself, which the test
 * reads once the child process has been reaped.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "hosts/HeadlessHost.h"
#include "hosts/HostStartup.h"
#include "platform/BrowserLauncher.h"
#include "platform/JavaBridge.h"
#include "tests/hosts/HostTestSupport.h"

namespace {

constexpr const char* kClass = "HostActivity";
constexpr const char* kWebView = "callWebView";
constexpr const char* kStringVoid = "(Ljava/lang/String;)V";
constexpr const char* kLogin = "login";
constexpr const char* kVoid = "()V";
// On the cloud service's host, beside its registration page.
constexpr const char* kSignInPage = "https://cloud.ideaweave.app/viewLoginMobile.php";

// The lookup handed to the parser answers null for every name, so the environment of the machine
// running the tests cannot change the options. A parse failure is recorded with its message, but
// the options are still returned and the test goes on.
HostOptions optionsFor(const std::string& dataDir) {
    const auto r = HostOptions::parse({"--data-dir", dataDir, "--lang", "de", "--seed", "3"},
                                      [](const char*) -> const char* { return nullptr; });
    EXPECT_TRUE(r.ok) << r.error;
    return r.options;
}

class HostStartupTest : public ::testing::Test {
protected:
    // Startup fills the shared bridge and switches the language to "de"; without this, later tests
    // in the same process would begin with both.
    void TearDown() override {
        JavaBridge::instance().unregisterAll();
        eng::Director::reset();
        eng::Application::setLanguageCode("en");
    }
};

TEST_F(HostStartupTest, PrepareMakesTheDataDirectoryAndRegistersTheHeadlessWebView) {
    hosttest::TempDir dir;
    // None of the three levels exists yet, so startup has to create the parents as well as the
    // last directory.
    const std::string data = dir.file("a/b/ideaweave");
    std::string error;
    ASSERT_TRUE(HostStartup::prepare(optionsFor(data), HostStartup::Kind::HEADLESS, &error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(data));
    EXPECT_EQ(eng::FileUtils::getInstance()->getWritablePath(), data + "/");
    EXPECT_EQ(eng::Application::getLanguageCode(), "de");

    const JavaBridge::StaticMethod* web =
        JavaBridge::instance().findStaticMethod(kClass, kWebView, kStringVoid);
    // Fatal, because the method is dereferenced below.
    ASSERT_NE(web, nullptr);
    testing::internal::CaptureStdout();
    // The line break in the address must come out as a backslash and an n, so that one opened
    // address stays one line of output.
    JavaBridge::callStaticVoidMethod(*web, "http://example.org/x?a=1\nb");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "open-url: http://example.org/x?a=1\\nb\n");
    // The login opens the cloud service's sign-in page, reported like every address.
    const JavaBridge::StaticMethod* login = JavaBridge::instance().findStaticMethod(kClass, kLogin, kVoid);
    ASSERT_NE(login, nullptr);
    testing::internal::CaptureStdout();
    JavaBridge::callStaticVoidMethod(*login);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("open-url: ") + kSignInPage + "\n");
}

TEST_F(HostStartupTest, HeadlessMessageBoxIsOneLine) {
    testing::internal::CaptureStdout();
    HeadlessHost::printMessageBox("File does not exists.", "Error");
    HeadlessHost::printMessageBox("The node you are trying to search\nis not available.", "No Match Found");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "message-box: Error: File does not exists.\n"
              "message-box: No Match Found: The node you are trying to search\\nis not available.\n");
}

TEST_F(HostStartupTest, PrepareRefusesADataDirectoryThatIsAFile) {
    hosttest::TempDir dir;
    // The temporary stream closes at the end of the statement, so a regular file is already in
    // place when startup tries to use that path as a directory.
    std::ofstream(dir.file("taken")) << "x";
    std::string error;
    EXPECT_FALSE(HostStartup::prepare(optionsFor(dir.file("taken")), HostStartup::Kind::HEADLESS, &error));
    // The error must name the offending path and fit on one line.
    EXPECT_NE(error.find("taken"), std::string::npos);
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST_F(HostStartupTest, AssetRootFromTheEnvironmentFirst) {
    // The std::string is only for comparing; the returned pointer is to a literal and stays valid
    // after the call.
    EXPECT_EQ(HostStartup::findAssetRoot([](const char* n) -> const char* {
                  return std::string(n) == "IDEAWEAVE_ASSETS" ? "/opt/iw/assets" : nullptr;
              }),
              "/opt/iw/assets");
    const std::string fallback =
        HostStartup::findAssetRoot([](const char*) -> const char* { return nullptr; });
    // With no variable set, only the presence of some path is checked, not which one.
    EXPECT_FALSE(fallback.empty());
}

// The desktop opener: xdg-open found on PATH, started without a shell, the address its one argument.
class BrowserLauncherTest : public ::testing::Test {
protected:
    // With PATH reduced to the temporary directory, a real xdg-open on the machine cannot be
    // started by a test. The old value is copied first because setenv may invalidate the pointer
    // getenv returned.
    void SetUp() override {
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        ::setenv("PATH", dir_.path().c_str(), 1);
        eng::Log::setSink([this](const std::string& line) { log_ += line + "\n"; });
    }
    void TearDown() override {
        ::setenv("PATH", oldPath_.c_str(), 1);
        // The sink captured this fixture, so it must be gone before the fixture is destroyed.
        eng::Log::setSink(nullptr);
    }
    // Installs the fake opener. The stream is a temporary, so the file is closed before it is run;
    // Linux refuses to execute a file still open for writing. The interpreter is given by absolute
    // path and so does not depend on the changed PATH.
    void writeOpener(const std::string& body) {
        const std::string p = dir_.file("xdg-open");
        std::ofstream(p) << "#!/bin/sh\n" << body;
        std::filesystem::permissions(p, std::filesystem::perms::owner_all);
    }
    // Reaps until every opener has ended.
    void waitForOpeners() {
        // At most 500 rounds of 10 ms, about five seconds; an opener that hangs then fails the
        // check below instead of blocking the run.
        for (int i = 0; i < 500 && BrowserLauncher::pendingCount() > 0; ++i) {
            BrowserLauncher::reapFinished();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(BrowserLauncher::pendingCount(), 0u);
    }
    static std::string readAll(const std::string& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    hosttest::TempDir dir_;
    std::string oldPath_, log_;
};

TEST_F(BrowserLauncherTest, AddressIsOneArgumentAndNeverShellCode) {
    // Only shell built-ins: PATH holds nothing but the fake opener.
    writeOpener("printf '%s\\n' \"$#\" \"$1\" > \"${0%/*}/args.txt\"\n");
    // A shell would split this at the spaces and the semicolon and expand $(id) and the backticks.
    // Passed directly, it arrives as a count of 1 followed by the same characters.
    const std::string address = "http://example.org/?q=a b;touch " + dir_.file("pwned") + "&x=$(id)`id`";
    ASSERT_TRUE(BrowserLauncher::open(address));
    waitForOpeners();
    EXPECT_EQ(readAll(dir_.file("args.txt")), "1\n" + address + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.file("pwned")));
    EXPECT_EQ(log_, "");
}

TEST_F(BrowserLauncherTest, FailuresAreLogged) {
    // No opener on PATH.
    EXPECT_FALSE(BrowserLauncher::open("http://example.org/"));
    EXPECT_NE(log_.find("cannot start xdg-open"), std::string::npos) << log_;
    // An opener that finds no browser.
    log_.clear();
    writeOpener("exit 3\n");
    // The result only says that the opener was started. Its exit status 3 becomes known when it is
    // reaped, so the log is checked after the wait.
    ASSERT_TRUE(BrowserLauncher::open("http://example.org/"));
    waitForOpeners();
    EXPECT_NE(log_.find("no browser could open http://example.org/"), std::string::npos) << log_;
    // What the opener would take for an option is not passed on.
    log_.clear();
    EXPECT_FALSE(BrowserLauncher::open("--version"));
    EXPECT_FALSE(BrowserLauncher::open(""));
    // Refused addresses leave no child process behind to reap.
    EXPECT_EQ(BrowserLauncher::pendingCount(), 0u);
    EXPECT_NE(log_.find("not opening"), std::string::npos);
}

TEST_F(BrowserLauncherTest, DesktopWebViewAndLoginOpenTheBrowser) {
    // Appends, so that the addresses of both calls below end up in one file.
    writeOpener("printf '%s\\n' \"$1\" >> \"${0%/*}/opened.txt\"\n");
    std::string error;
    ASSERT_TRUE(HostStartup::prepare(optionsFor(dir_.file("data")), HostStartup::Kind::DESKTOP, &error))
        << error;
    const JavaBridge& bridge = JavaBridge::instance();
    const JavaBridge::StaticMethod* web = bridge.findStaticMethod(kClass, kWebView, kStringVoid);
    const JavaBridge::StaticMethod* login = bridge.findStaticMethod(kClass, kLogin, kVoid);
    ASSERT_NE(web, nullptr);
    ASSERT_NE(login, nullptr);
    JavaBridge::callStaticVoidMethod(*web, "https://example.org/a");
    // Waiting between the two calls fixes the order of the lines; two openers running at once
    // could append either way round.
    waitForOpeners();
    JavaBridge::callStaticVoidMethod(*login);
    waitForOpeners();
    EXPECT_EQ(readAll(dir_.file("opened.txt")), std::string("https://example.org/a\n") + kSignInPage + "\n");
    EXPECT_EQ(log_, "");
    // This fixture's TearDown restores only PATH and the log sink, so what startup changed is
    // undone here.
    JavaBridge::instance().unregisterAll();
    eng::Director::reset();
    eng::Application::setLanguageCode("en");
}

}  // namespace
