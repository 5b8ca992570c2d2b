// Whole files read into memory: every byte as it is on disk, whatever its size; nothing for what
// is not a readable regular file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/FileUtils.h"

namespace {

TEST(FileUtilsTest, ReadFileGivesEveryByteAndRefusesWhatIsNotAFile) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("iw-fileutils-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string big(3 * (1 << 16) + 17, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 + 7);
    for (const std::string& bytes : {std::string(), std::string("a"), std::string("x\0y\r\n", 5), big}) {
        SCOPED_TRACE(bytes.size());
        const std::string path = (dir / "f.bin").string();
        std::ofstream(path, std::ios::binary) << bytes;
        std::string out = "stale";
        ASSERT_TRUE(eng::FileUtils::readFile(path, out));
        EXPECT_EQ(out, bytes);
    }
    std::string out = "kept";
    EXPECT_FALSE(eng::FileUtils::readFile((dir / "missing").string(), out));
    EXPECT_FALSE(eng::FileUtils::readFile(dir.string(), out));  // a directory
    EXPECT_EQ(out, "kept");
    std::filesystem::remove_all(dir);
}

}  // namespace
