/*
 * Checks the log, message boxes, file access and the bridge that finds callbacks by name. All of
 * them keep process-wide state, so each test installs its own sink, handler, paths or methods and
 * takes them out again before its locals go away. Log lines are gathered by a capture object, and
 * the redirection lasts as long as that object lives.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "platform/JavaBridge.h"
#include "tests/hosts/HostTestSupport.h"

namespace {

// Collects log lines for the length of a test.
class LogCapture {
public:
    // The sink holds a pointer to this object, so the destructor has to remove it before the lines
    // are destroyed.
    LogCapture() {
        eng::Log::setSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { eng::Log::setSink(nullptr); }
    std::vector<std::string> lines;
};

TEST(Log, OneLinePerCallWithTag) {
    LogCapture log;
    eng::Log::info("plain %d", 7);
    // The line break inside the message is written as a backslash and an n, which keeps one call
    // to one log line.
    eng::Log::tagged("main", "two\nlines %s", "here");
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "plain 7");
    EXPECT_EQ(log.lines[1], "main: two\\nlines here");
}

TEST(MessageBox, DefaultLogsAndHandlerReplacesIt) {
    LogCapture log;
    // With no handler set, the box ends up in the log as title, colon, text.
    eng::MessageBox::show("File does not exists.", "Error");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Error: File does not exists."), std::string::npos);

    std::vector<std::pair<std::string, std::string>> shown;
    eng::MessageBox::setHandler(
        [&](const std::string& text, const std::string& title) { shown.emplace_back(title, text); });
    eng::MessageBox::show("No text", "Title");
    // The handler refers to the local vector, so it must be removed before the test returns.
    eng::MessageBox::setHandler(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (std::pair<std::string, std::string>{"Title", "No text"}));
    // Still the one line from the first box: a handled box is not logged as well.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(FileUtils, PathsAndReading) {
    hosttest::TempDir dir;
    eng::FileUtils* files = eng::FileUtils::getInstance();
    // The file utilities are shared by the whole process; both paths are put back at the end.
    const std::string oldWritable = files->getWritablePath(), oldAssets = files->getAssetRoot();
    files->setWritablePath(dir.path());
    files->setAssetRoot(dir.path());
    EXPECT_EQ(files->getWritablePath(), dir.path() + "/");
    // An absolute name comes back unchanged, while a relative one is joined to the asset root even
    // though no such file exists there.
    EXPECT_EQ(files->fullPathForFilename("/abs/x.png"), "/abs/x.png");
    EXPECT_EQ(files->fullPathForFilename("iPhoneRetina/x_IPR.png"), dir.path() + "/iPhoneRetina/x_IPR.png");

    // The length 6 is given because the data holds a zero byte: a, comma, b, line break, zero, c.
    // Built from the literal alone, the string would stop after four bytes, and the test would not
    // show that reading continues past the zero.
    std::ofstream(dir.file("data.csv"), std::ios::binary) << std::string("a,b\n\0c", 6);
    EXPECT_TRUE(files->isFileExist(dir.file("data.csv")));
    EXPECT_TRUE(files->isFileExist("data.csv"));  // under the asset root
    EXPECT_EQ(files->getStringFromFile(dir.file("data.csv")), std::string("a,b\n\0c", 6));
    // Missing files and directories read as nothing.
    EXPECT_FALSE(files->isFileExist(dir.file("missing.csv")));
    EXPECT_EQ(files->getStringFromFile(dir.file("missing.csv")), "");
    // A directory exists on disk but does not count as a file.
    EXPECT_FALSE(files->isFileExist(dir.path()));
    EXPECT_EQ(files->getStringFromFile(dir.path()), "");
    EXPECT_FALSE(files->isFileExist(""));

    files->setWritablePath(oldWritable);
    files->setAssetRoot(oldAssets);
}

TEST(JavaBridge, LooksUpByClassNameAndSignature) {
    JavaBridge& bridge = JavaBridge::instance();
    bridge.unregisterAll();
    std::vector<std::string> calls;
    bridge.registerStaticMethod("HostActivity", "callWebView", "(Ljava/lang/String;)V",
                                [&](const std::string* a) { calls.push_back(a ? *a : "<none>"); });
    bridge.registerStaticMethod("HostActivity", "login", "()V",
                                [&](const std::string* a) { calls.push_back(a ? *a : "<none>"); });

    const JavaBridge::StaticMethod* web =
        bridge.findStaticMethod("HostActivity", "callWebView", "(Ljava/lang/String;)V");
    ASSERT_NE(web, nullptr);
    JavaBridge::callStaticVoidMethod(*web, "http://example.org/a b");
    const JavaBridge::StaticMethod* login = bridge.findStaticMethod("HostActivity", "login", "()V");
    ASSERT_NE(login, nullptr);
    JavaBridge::callStaticVoidMethod(*login);
    EXPECT_EQ(calls, (std::vector<std::string>{"http://example.org/a b", "<none>"}));

    // Any part different: not found.
    EXPECT_EQ(bridge.findStaticMethod("HostActivity", "callWebView", "()V"), nullptr);
    EXPECT_EQ(bridge.findStaticMethod("Other", "callWebView", "(Ljava/lang/String;)V"), nullptr);
    // The lookup is case-sensitive.
    EXPECT_EQ(bridge.findStaticMethod("HostActivity", "callwebview", "(Ljava/lang/String;)V"), nullptr);

    std::vector<std::string> got;
    bridge.registerNative("sendLoginData",
                          [&](const std::string& a, const std::string& b, const std::string& c) {
                              got = {a, b, c};
                          });
    EXPECT_TRUE(bridge.invokeNative("sendLoginData", "x", "42", "z"));
    EXPECT_EQ(got, (std::vector<std::string>{"x", "42", "z"}));
    // Invoking an unregistered name reports false.
    EXPECT_FALSE(bridge.invokeNative("sendOther", "", "", ""));

    // Clears static methods and natives alike. The callbacks refer to local vectors, so none may
    // stay registered after the test.
    bridge.unregisterAll();
    EXPECT_EQ(bridge.findStaticMethod("HostActivity", "login", "()V"), nullptr);
    EXPECT_FALSE(bridge.invokeNative("sendLoginData", "", "", ""));
}

}  // namespace
