/*
 * Checks that SettingsStore keeps typed values in settings.json and that the file survives failed
 * writes and damage. Every test gets its own temporary directory as the writable path.
 * SettingsStore::reset plays the part of a restart: the next access has to read the file again, so
 * what a test sees after it came from disk. To start from given content, a test therefore writes
 * the file before its first call of store(). Where it matters whether a write took place at all,
 * the tests compare the file's inode number, not its content.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/SettingsBatch.h"
#include "engine/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/iw-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // The path is set before the reset, so the store created on the next access looks in this
        // test's directory.
        eng::FileUtils::getInstance()->setWritablePath(dir_.string());
        eng::SettingsStore::reset();
    }
    void TearDown() override {
        eng::SettingsStore::reset();
        std::error_code ec;
        // The read-only test may leave the directory without write permission, and then its
        // entries could not be removed. The error code overloads keep a failed clean-up from
        // throwing.
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    // Asks for the instance on every call; a pointer kept in a test would not be good after a
    // reset.
    eng::SettingsStore* store() { return eng::SettingsStore::getInstance(); }
    fs::path file() const { return dir_ / "settings.json"; }
    // What a new process would read from the file now.
    nlohmann::json onDisk() const { return nlohmann::json::parse(readAll(file()), nullptr, false); }
    // Each write renames a new file into place, so a new inode means the file was written.
    ino_t inode() const {
        struct stat st {};
        // Zero means that there is no file. It differs from the number of a real file, so a file
        // appearing also counts as a change.
        return ::stat(file().c_str(), &st) == 0 ? st.st_ino : 0;
    }
    fs::path dir_;
};

TEST_F(SettingsStoreTest, RoundTripKeepsJsonTypes) {
    store()->setBoolForKey("USER_LOGGEDIN_IWCLOUD", true);
    store()->setIntegerForKey("CURRENT_THEME_3", 5);
    store()->setIntegerForKey("NEGATIVE", -7);
    // Holds a two-byte UTF-8 character, quotes and a newline, so the value survives only if it is
    // escaped on writing and restored on reading.
    store()->setStringForKey("NAME", "K\xc3\xa4se \"quoted\"\n");
    ASSERT_TRUE(store()->flush());
    EXPECT_FALSE(fs::exists(dir_ / "settings.json.tmp"));

    const auto json = nlohmann::json::parse(readAll(file()));
    EXPECT_TRUE(json["USER_LOGGEDIN_IWCLOUD"].is_boolean());
    EXPECT_TRUE(json["CURRENT_THEME_3"].is_number_integer());
    EXPECT_TRUE(json["NAME"].is_string());

    eng::SettingsStore::reset();
    EXPECT_TRUE(store()->getBoolForKey("USER_LOGGEDIN_IWCLOUD"));
    EXPECT_EQ(store()->getIntegerForKey("CURRENT_THEME_3"), 5);
    EXPECT_EQ(store()->getIntegerForKey("NEGATIVE"), -7);
    EXPECT_EQ(store()->getStringForKey("NAME"), "K\xc3\xa4se \"quoted\"\n");
    EXPECT_EQ(store()->getIntegerForKey("MISSING", 42), 42);
    EXPECT_EQ(store()->getStringForKey("MISSING", "d"), "d");
}

TEST_F(SettingsStoreTest, WrongTypesAndOutOfRangeReadAsDefault) {
    writeAll(file(), R"({"B": 1, "I": "3", "S": true, "F": 2.5, "BIG": 9999999999, "I2": true})");
    EXPECT_TRUE(store()->getBoolForKey("B", true));
    // Asked with both defaults, the number 1 gives back each of them, which proves that it is
    // ignored and not converted to true.
    EXPECT_FALSE(store()->getBoolForKey("B", false));
    EXPECT_EQ(store()->getIntegerForKey("I", -1), -1);
    EXPECT_EQ(store()->getIntegerForKey("F", -1), -1);
    // 9999999999 is an integer in JSON but above 2147483647, the largest 32-bit int, so it reads
    // as the default instead of being cut down to some other number.
    EXPECT_EQ(store()->getIntegerForKey("BIG", -1), -1);
    EXPECT_EQ(store()->getIntegerForKey("I2", -1), -1);
    EXPECT_EQ(store()->getStringForKey("S", "dflt"), "dflt");
    // A set replaces the value and its type.
    store()->setIntegerForKey("I", 3);
    EXPECT_EQ(store()->getIntegerForKey("I", -1), 3);
}

TEST_F(SettingsStoreTest, SetsKeepWhatTheFileHeld) {
    writeAll(file(), R"({"KEEP": "me"})");
    // The first write after loading must carry over the keys already in the file, since a write
    // replaces the whole file.
    store()->setIntegerForKey("NEW", 1);
    ASSERT_TRUE(store()->flush());
    eng::SettingsStore::reset();
    EXPECT_EQ(store()->getStringForKey("KEEP"), "me");
    EXPECT_EQ(store()->getIntegerForKey("NEW"), 1);
}

TEST_F(SettingsStoreTest, EverySetIsOnDiskWhenItReturns) {
    writeAll(file(), R"({"KEEP": "me"})");
    const std::function<void()> sets[] = {
        [&] { store()->setIntegerForKey("MAP_TYPE_1", -1); },
        [&] { store()->setBoolForKey("USER_LOGGEDIN_IWCLOUD", true); },
        [&] { store()->setStringForKey("APP_VERSION", "1.9"); },
        [&] { store()->setIntegerForKey("MAP_TYPE_1", 0); },
    };
    // nlohmann reads a list of pairs that each start with a string as an object. Every entry is
    // the complete file after the set of the same index, so a lost or an extra key fails as well.
    // The last set changes MAP_TYPE_1 from -1 to 0 and leaves the rest alone.
    const nlohmann::json expected[] = {
        {{"KEEP", "me"}, {"MAP_TYPE_1", -1}},
        {{"KEEP", "me"}, {"MAP_TYPE_1", -1}, {"USER_LOGGEDIN_IWCLOUD", true}},
        {{"KEEP", "me"}, {"MAP_TYPE_1", -1}, {"USER_LOGGEDIN_IWCLOUD", true}, {"APP_VERSION", "1.9"}},
        {{"KEEP", "me"}, {"MAP_TYPE_1", 0}, {"USER_LOGGEDIN_IWCLOUD", true}, {"APP_VERSION", "1.9"}},
    };
    for (size_t i = 0; i < std::size(sets); ++i) {
        sets[i]();  // no flush
        EXPECT_EQ(onDisk(), expected[i]) << i;
        EXPECT_FALSE(fs::exists(dir_ / "settings.json.tmp")) << i;
    }
}

TEST_F(SettingsStoreTest, SettingTheValueAKeyHoldsWritesNothing) {
    writeAll(file(), R"({"I": 5, "F": 5.0, "B": true, "S": "x", "N": 1})");
    const ino_t before = inode();
    store()->setIntegerForKey("I", 5);
    store()->setBoolForKey("B", true);
    store()->setStringForKey("S", "x");
    // With nothing to write, flush still reports success; false is kept for a write that failed.
    EXPECT_TRUE(store()->flush());
    EXPECT_EQ(inode(), before);

    // Equal as numbers but not of the type asked for: written, so that it reads back.
    struct Case {
        std::function<void()> set;
        const char* key;
        nlohmann::json value;
    };
    const Case cases[] = {
        {[&] { store()->setIntegerForKey("F", 5); }, "F", 5},
        {[&] { store()->setBoolForKey("N", true); }, "N", true},
        {[&] { store()->setStringForKey("I", "5"); }, "I", "5"},
    };
    for (const Case& c : cases) {
        const ino_t old = inode();
        c.set();
        EXPECT_NE(inode(), old) << c.key;
        EXPECT_EQ(onDisk()[c.key], c.value) << c.key;
    }
    eng::SettingsStore::reset();
    // nlohmann compares numbers by value, so the check on disk cannot tell 5 from 5.0. Reading
    // with a default of -1 can: a 5 that was left as a float would not count as an integer.
    EXPECT_EQ(store()->getIntegerForKey("F", -1), 5);
    EXPECT_TRUE(store()->getBoolForKey("N", false));
}

TEST_F(SettingsStoreTest, BatchWritesOnceWhenTheOutermostEnds) {
    writeAll(file(), R"({"KEEP": "me"})");
    const ino_t before = inode();
    {
        eng::SettingsBatch outer;
        for (int i = 0; i < 50; ++i) {
            store()->setIntegerForKey("COUNT", i);
            // Inside a batch flush succeeds but puts the write off, as the unchanged inode shows
            // further down.
            EXPECT_TRUE(store()->flush());
        }
        {
            eng::SettingsBatch inner;
            store()->setBoolForKey("INNER", true);
        }
        // The inner batch has ended by now, yet the outer one is still open, so the file must be
        // untouched.
        EXPECT_EQ(inode(), before);
        EXPECT_EQ(onDisk(), (nlohmann::json{{"KEEP", "me"}}));
    }
    // One write at the end carries the last of the 50 counts, 49, together with the value set in
    // the inner batch.
    EXPECT_EQ(onDisk(), (nlohmann::json{{"KEEP", "me"}, {"COUNT", 49}, {"INNER", true}}));
    // Outside a batch every set writes again.
    const ino_t after = inode();
    // Has to differ from the 49 already stored, because setting an equal value writes nothing.
    store()->setIntegerForKey("COUNT", 50);
    EXPECT_NE(inode(), after);
}

TEST_F(SettingsStoreTest, InvalidUtf8IsWrittenNotLost) {
    store()->setStringForKey("GOOD", "ok");
    // The literal is split because a hex escape takes in all hex digits that follow, and b is one
    // of them.
    store()->setStringForKey("ODD", std::string("a\xff"
                                                "b"));
    ASSERT_TRUE(store()->flush());
    eng::SettingsStore::reset();
    EXPECT_EQ(store()->getStringForKey("GOOD"), "ok");
    // Only the first character is compared, which leaves open what becomes of the invalid byte.
    // What counts is that it costs neither this value nor the other key.
    EXPECT_EQ(store()->getStringForKey("ODD").front(), 'a');
}

TEST_F(SettingsStoreTest, FailedWriteLeavesTheOldFileIntactAndIsRetried) {
    const std::string old = R"({"A": 1})";
    writeAll(file(), old);
    // The temporary file cannot be created: a directory is in its place.
    fs::create_directory(dir_ / "settings.json.tmp");
    store()->setIntegerForKey("A", 2);
    EXPECT_FALSE(store()->flush());
    EXPECT_EQ(readAll(file()), old);
    // The value is still held in memory and written once writing works again: by the next
    // set, even one of the same value, or by a flush.
    fs::remove(dir_ / "settings.json.tmp");
    EXPECT_EQ(store()->getIntegerForKey("A"), 2);
    // Normally a set of the value already held is skipped. Here the earlier write failed, so the
    // store must remember that the file is behind and write anyway.
    store()->setIntegerForKey("A", 2);
    EXPECT_EQ(onDisk()["A"], 2);

    fs::create_directory(dir_ / "settings.json.tmp");
    store()->setIntegerForKey("A", 3);
    fs::remove(dir_ / "settings.json.tmp");
    ASSERT_TRUE(store()->flush());
    EXPECT_EQ(onDisk()["A"], 3);
    eng::SettingsStore::reset();
    EXPECT_EQ(store()->getIntegerForKey("A"), 3);
}

TEST_F(SettingsStoreTest, ReadOnlyDirectoryFailsWithoutCrashing) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    writeAll(file(), R"({"A": 1})");
    // Only the directory loses write permission. The file can still be read, but no temporary file
    // can be created beside it and nothing can be renamed over it.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    store()->setIntegerForKey("A", 2);
    EXPECT_FALSE(store()->flush());
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(readAll(file()), R"({"A": 1})");
}

TEST_F(SettingsStoreTest, CorruptFileIsMovedAsideWithoutOverwritingOlderOnes) {
    // Damage of different kinds, among them an object that breaks off and an array, which is valid
    // JSON but has no keys to look up.
    const std::string corrupt[] = {"{\"A\": 1,", "[1, 2]", "", "\xff\xfe"};
    writeAll(dir_ / "settings.json.bad", "first");
    writeAll(dir_ / "settings.json.bad.1", "second");
    int next = 2;
    for (const std::string& text : corrupt) {
        // The old instance goes before the damaged file is written, so the read below loads that
        // file and not values held in memory.
        eng::SettingsStore::reset();
        writeAll(file(), text);
        EXPECT_EQ(store()->getIntegerForKey("A", 9), 9) << text;
        EXPECT_FALSE(fs::exists(file())) << text;
        // The names without a number and with 1 are taken, so the four files must end up as 2 to
        // 5, each with its bytes unchanged.
        const fs::path kept = dir_ / ("settings.json.bad." + std::to_string(next++));
        ASSERT_TRUE(fs::exists(kept)) << kept;
        EXPECT_EQ(readAll(kept), text);
    }
    EXPECT_EQ(readAll(dir_ / "settings.json.bad"), "first");
    EXPECT_EQ(readAll(dir_ / "settings.json.bad.1"), "second");
    // The store starts empty and writes a good file again.
    store()->setBoolForKey("B", true);
    ASSERT_TRUE(store()->flush());
    eng::SettingsStore::reset();
    EXPECT_TRUE(store()->getBoolForKey("B"));
}

}  // namespace
