// What a run may do with its data directory: one app per directory, and scripted runs that
// stay inside it (no pictures folder, mail program or default application).
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "hosts/HostStartup.h"
#include "platform/DataDirectoryLock.h"
#include "platform/DesktopSharing.h"
#include "platform/ExportFiles.h"
#include "platform/JavaBridge.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/KillAfter.h"

namespace {

namespace fs = std::filesystem;

class DataDirectoryTest : public headless::HeadlessAppTest {
protected:
    void TearDown() override {
        DataDirectoryLock::release();
        DesktopSharing::setReporter(nullptr);
        JavaBridge::instance().unregisterAll();
        eng::Director::reset();
        HeadlessAppTest::TearDown();
    }
};

// A directory another process holds is refused before anything is opened in it; once it is
// free (however the holder ended, a kill included) it is taken.
TEST_F(DataDirectoryTest, ASecondStartOnTheSameDirectoryIsRefused) {
    const std::string data = dir_ + "/data";
    fs::create_directories(data);
    // Held by this test process: the app must not open the directory.
    std::string error;
    ASSERT_TRUE(DataDirectoryLock::acquire(data, &error)) << error;
    EXPECT_EQ(runText("wait 2\nquit\n"), 1);
    EXPECT_NE(output_.find("is in use by another Ideaweave"), std::string::npos) << output_;
    EXPECT_FALSE(fs::exists(data + "/Nodes.db"));
    EXPECT_FALSE(fs::exists(data + "/settings.json"));
    DataDirectoryLock::release();

    // Held by a running app, which is then killed: its lock goes with it.
    std::ofstream(dir_ + "/long.txt") << "wait 100000\n";
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execl(IW_BINARY_DIR "/ideaweave", "ideaweave", "--headless", "--data-dir", data.c_str(), "--script",
              (dir_ + "/long.txt").c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Until the app has the lock, this process may still get it: look until it is taken.
    bool taken = false;
    for (int i = 0; i < 200 && !taken; ++i) {
        if (DataDirectoryLock::acquire(data, &error)) {
            DataDirectoryLock::release();
            usleep(10000);
        } else {
            taken = true;
        }
    }
    EXPECT_TRUE(taken);
    EXPECT_EQ(runText("quit\n"), 1) << output_;
    EXPECT_TRUE(killtest::waitKilledAfter(pid, std::chrono::microseconds(0)));
    EXPECT_EQ(runText("wait 2\nquit\n"), 0) << output_;
    EXPECT_TRUE(fs::exists(data + "/Nodes.db"));
}

// Scripted runs hand the export's targets out as lines instead of acting on them.
TEST_F(DataDirectoryTest, HeadlessSharingTargetsArePrintedNotActedOn) {
    const std::string home = dir_ + "/home";
    fs::create_directories(home);
    const std::string realHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_PICTURES_DIR", (home + "/Pictures").c_str(), 1);
    const auto r = HostOptions::parse({"--data-dir", dir_ + "/data"},
                                      [](const char*) -> const char* { return nullptr; });
    ASSERT_TRUE(r.ok);
    std::string error;
    ASSERT_TRUE(HostStartup::prepare(r.options, HostStartup::Kind::HEADLESS, &error)) << error;
    std::ofstream(ExportFiles::picturePath()) << "png";
    testing::internal::CaptureStdout();
    DesktopSharing::saveToPictures();
    DesktopSharing::mailExport();
    DesktopSharing::openExport();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("share-file: gallery " + ExportFiles::picturePath() + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("share-file: mail " + dir_ + "/data/"), std::string::npos) << out;
    EXPECT_NE(out.find("share-file: open " + dir_ + "/data/"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(home + "/Pictures"));
    unsetenv("XDG_PICTURES_DIR");
    setenv("HOME", realHome.c_str(), 1);
}

}  // namespace
