// The desktop's saving targets: safe file names, the pictures folder, copies that never replace
// a file, and the programs started for mail and open-in (with their exact arguments).
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "platform/ExportFiles.h"
#include "platform/Gateway.h"
#include "tests/export/ExportFixture.h"

namespace {

// Follows an exported map from the writable folder to where the user sends it, through the Gateway
// calls for the gallery, mail and open-in. An export has to come first, since those calls work on
// the file it left. The tests read what the user was told from messages_ and the argument lists of
// started programs from launches_. Two tests set ProgramLauncher::hook to null, so that real
// programs are looked up through PATH instead. Environment variables and config files build up
// within a test, so the order of its steps matters.
class DesktopTargetsTest : public ExportTest {
protected:
    // An export of the open map of this kind, as the sheet would start it.
    void exportAs(int kind) {
        editor_->exportMap(kind);
        // The extra frame lets an image export put the map back before a target is used.
        advance(kFrame);
    }
    void writeFile(const std::string& path, const std::string& content) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The unnamed stream closes at the end of this statement, so the content is complete on
        // disk before a caller reads the file or runs it as a script.
        std::ofstream(path, std::ios::binary) << content;
    }
};

TEST(ExportFileNames, AreSafeShortAndNeverEmpty) {
    const std::string longName(200, 'a');
    struct Case {
        std::string name, expected;
    };
    const std::string cut = std::string(119, 'b') + "\xE2\x82\xAC";  // the euro sign would end at byte 122
    // Leading dots and blanks go, slashes turn into dashes and dots further in stay:
    // "../../etc/passwd" loses its first two dots and becomes "-..-etc-passwd". The length limit
    // counts bytes but cuts between characters, so 119 letters and a three-byte sign, 122 bytes in
    // all, shrink to 119 instead of keeping part of the sign.
    const Case cases[] = {
        {"Plan", "Plan"},
        {"Q1/Q2 goals", "Q1-Q2 goals"},
        {"../../etc/passwd", "-..-etc-passwd"},
        {".hidden", "hidden"},
        {"  . leading", "leading"},
        {"tab\there\nline", "tab here line"},
        {std::string("nul\0byte", 8), "nul byte"},
        {"del\x7F", "del"},
        {"", "Untitled"},
        {"...", "Untitled"},
        {"\n\t", "Untitled"},
        {"Καλημέρα 世界", "Καλημέρα 世界"},
        {longName, std::string(120, 'a')},
        {cut, std::string(119, 'b')},
        {"trailing   ", "trailing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string safe = ExportFiles::safeFileName(c.name);
        EXPECT_EQ(safe, c.expected);
        EXPECT_LE(safe.size(), ExportFiles::kMaxNameBytes);
        EXPECT_EQ(safe.find('/'), std::string::npos);
        EXPECT_NE(safe.front(), '.');
    }
    EXPECT_EQ(ExportFiles::plainName("a\nb"), "a b");
    EXPECT_EQ(ExportFiles::plainName(""), "Untitled");
}

TEST_F(DesktopTargetsTest, ThePicturesFolderComesFromTheUsersSettings) {
    const std::string config = home_ + "/.config/user-dirs.dirs";
    EXPECT_EQ(ExportFiles::picturesFolder(), home_ + "/Pictures");  // nothing set
    writeFile(config,
              "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
              "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(ExportFiles::picturesFolder(), home_ + "/Bilder");
    // An absolute path is taken as it stands, blanks included, and only its trailing slash is
    // dropped.
    writeFile(config, "XDG_PICTURES_DIR=\"/srv/shared pictures/\"\n");
    EXPECT_EQ(ExportFiles::picturesFolder(), "/srv/shared pictures");
    writeFile(config, "XDG_PICTURES_DIR=\"relative/path\"\n");  // not usable: the default
    EXPECT_EQ(ExportFiles::picturesFolder(), home_ + "/Pictures");
    // XDG_CONFIG_HOME moves the file; the environment variable wins over both.
    ::setenv("XDG_CONFIG_HOME", (dir_ + "/cfg").c_str(), 1);
    // The file under the home folder still holds the relative path, which leads to the default, so
    // "Fotos" can only come from this one.
    writeFile(dir_ + "/cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
    EXPECT_EQ(ExportFiles::picturesFolder(), home_ + "/Fotos");
    ::setenv("XDG_PICTURES_DIR", (dir_ + "/env-pictures").c_str(), 1);
    EXPECT_EQ(ExportFiles::picturesFolder(), dir_ + "/env-pictures");
}

TEST_F(DesktopTargetsTest, GalleryCopiesThePictureWithoutReplacingAnyFile) {
    // The slash must go because it would split the file name into a folder and a file. The colon
    // is kept.
    newMap("Trip: Rome/Paris");
    ASSERT_NE(open(), nullptr);
    exportAs(HelloWorld::kExportImage);
    const std::string picture = readAll(writable() + "Arborix");
    ASSERT_FALSE(picture.empty());
    const std::string folder = home_ + "/Pictures";
    // Makes sure that the folder found later was created by the save.
    ASSERT_FALSE(exists(folder));

    Gateway().saveMapToPhotoRoll();
    const std::string first = folder + "/Trip: Rome-Paris.png";
    EXPECT_EQ(readAll(first), picture);  // the folder was made
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].second.find(first), std::string::npos) << messages_[0].second;
    EXPECT_EQ(messages_[0].first, "Ideaweave");

    // Occupies a number ahead of the saves. The first one had the plain name, so the next takes
    // (2), and the one after must pass over (3) and use (4).
    writeFile(folder + "/Trip: Rome-Paris (3).png", "someone else's");
    Gateway().saveMapToPhotoRoll();
    Gateway().saveMapToPhotoRoll();
    EXPECT_EQ(readAll(folder + "/Trip: Rome-Paris (2).png"), picture);
    EXPECT_EQ(readAll(folder + "/Trip: Rome-Paris (3).png"), "someone else's");
    EXPECT_EQ(readAll(folder + "/Trip: Rome-Paris (4).png"), picture);
    EXPECT_EQ(readAll(first), picture);
    EXPECT_TRUE(launches_.empty());

    // A pictures "folder" that is a file: told, nothing written.
    writeFile(dir_ + "/not-a-folder", "x");
    ::setenv("XDG_PICTURES_DIR", (dir_ + "/not-a-folder").c_str(), 1);
    // The earlier saves left their own messages, which would upset the count and the index below.
    messages_.clear();
    Gateway().saveMapToPhotoRoll();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].second.find("could not be saved"), std::string::npos) << messages_[0].second;
}

TEST_F(DesktopTargetsTest, MailAndOpenInHandOnTheExportedFileOfEachKind) {
    // The title is full of characters a shell would act on. They must reach the file name and the
    // mail subject unchanged.
    newMap("Plan; rm -rf ~ $(x) `y` 'q'");
    ASSERT_NE(open(), nullptr);
    const std::string stem = writable() + "Plan; rm -rf ~ $(x) `y` 'q'";
    struct Case {
        int kind;
        std::string file;
    };
    const Case cases[] = {{HelloWorld::kExportImage, stem + ".png"},
                          {HelloWorld::kExportPdf, stem + ".pdf"},
                          {HelloWorld::kExportCsv, stem + ".csv"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        exportAs(c.kind);
        // Emptied for each kind, so that entries 0 to 2 belong to the three calls that follow.
        launches_.clear();
        Gateway().emailMap();
        Gateway().saveToCloudKit();
        Gateway().openInCall();
        ASSERT_EQ(launches_.size(), 3u);
        // Compared argument by argument: the path and the subject each remain a single entry
        // despite their spaces and quotes.
        EXPECT_EQ(launches_[0], (std::vector<std::string>{"xdg-email", "--attach", c.file, "--subject",
                                                          "Plan; rm -rf ~ $(x) `y` 'q'"}));
        EXPECT_EQ(launches_[1], (std::vector<std::string>{"xdg-open", c.file}));
        EXPECT_EQ(launches_[2], launches_[1]);
        EXPECT_TRUE(exists(c.file));
    }
    // The picture handed on is the one just captured.
    EXPECT_EQ(readAll(stem + ".png"), readAll(writable() + "Arborix"));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(DesktopTargetsTest, NothingExportedOrNoProgramIsToldAndStartsNothing) {
    newMap("Plan");
    ASSERT_NE(open(), nullptr);
    Gateway().emailMap();  // no export yet
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].second.find("could not be found"), std::string::npos);
    EXPECT_TRUE(launches_.empty());

    // The real launcher with a PATH that holds neither program.
    exportAs(HelloWorld::kExportCsv);
    eng::ProgramLauncher::hook = nullptr;
    // With an empty folder as the whole PATH, the lookup fails even on a machine that has both
    // programs installed.
    const std::string bin = dir_ + "/empty-bin";
    std::filesystem::create_directories(bin);
    ::setenv("PATH", bin.c_str(), 1);
    messages_.clear();
    Gateway().emailMap();
    Gateway().openInCall();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_NE(messages_[0].second.find("xdg-email is not installed"), std::string::npos)
        << messages_[0].second;
    EXPECT_NE(messages_[1].second.find("xdg-open is not installed"), std::string::npos)
        << messages_[1].second;
    // A start that failed must not be counted as a running program.
    EXPECT_EQ(eng::ProgramLauncher::runningCount(), 0u);
}

TEST_F(DesktopTargetsTest, TheRealLauncherPassesTheArgumentsUntouchedWithoutAShell) {
    // If a shell read this title, it would expand $HOME and run the echo after the semicolon.
    newMap("A \"quoted\" $HOME; echo hacked > x");
    ASSERT_NE(open(), nullptr);
    exportAs(HelloWorld::kExportCsv);
    eng::ProgramLauncher::hook = nullptr;
    // A stand-in xdg-email that writes each argument on a line of its own.
    const std::string bin = dir_ + "/bin", out = dir_ + "/args.txt";
    writeFile(bin + "/xdg-email",
              "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out + "'\n");
    ::chmod((bin + "/xdg-email").c_str(), 0755);
    ::setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    Gateway().emailMap();
    EXPECT_TRUE(messages_.empty());
    // The program runs on its own, so its output is complete only after it has ended. Reaping in
    // each round lets the count fall to zero, and 500 rounds of 10 ms limit the wait to about five
    // seconds.
    for (int i = 0; i < 500 && eng::ProgramLauncher::runningCount() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        eng::ProgramLauncher::reapFinished();
    }
    EXPECT_EQ(eng::ProgramLauncher::runningCount(), 0u);
    // Four arguments must give exactly four lines, with $HOME still spelled out. Splitting at a
    // blank would add lines, and expansion would change their text.
    EXPECT_EQ(readAll(out), "--attach\n" + writable() +
                                "A \"quoted\" $HOME; echo hacked > x.csv\n--subject\n" +
                                "A \"quoted\" $HOME; echo hacked > x\n");
    EXPECT_FALSE(exists(dir_ + "/x"));
}

}  // namespace
