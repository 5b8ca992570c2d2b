/*
 * Ties the fuzzer's seed files to the real writer and reader. The first test runs with the suite
 * and feeds the stored exports to the import reader; the second is disabled and, when asked for by
 * name, writes them anew from maps in the editor. Both find the files by the export_ prefix or
 * create them with it.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "hierarchy/HierarchyImport.h"
#include "tests/hierarchy/HierarchyEditorTest.h"

namespace {

using SeedCorpusTest = HierarchyEditorTest;

// Lies in the source tree, so the writing test changes the sources themselves.
std::filesystem::path corpusDir() {
    return std::filesystem::path(IW_SOURCE_DIR) / "fuzz" / "corpus";
}

// The fuzzer's seeds named export_* are real exports and stay readable.
TEST_F(SeedCorpusTest, SeedExportsAreAccepted) {
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpusDir())) {
        if (!entry.path().filename().string().starts_with("export_")) continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const HierarchyImport read = parseCSVString(bytes.str());
        EXPECT_TRUE(read.accepted());
        EXPECT_FALSE(read.records.empty());
        ++seen;
    }
    // Without this, a folder with no export_ files would pass unnoticed.
    EXPECT_GT(seen, 0);
}

// Writes the seeds again from the writer:
//   tests_hierarchy --gtest_also_run_disabled_tests --gtest_filter='SeedCorpusTest.DISABLED_WriteSeedExports'
TEST_F(SeedCorpusTest, DISABLED_WriteSeedExports) {
    const auto save = [](const std::string& name, const std::string& text) {
        // Opening the stream for writing empties an existing file, so a seed is replaced as a
        // whole.
        std::ofstream(corpusDir() / name, std::ios::binary) << text;
    };
    save("export_sample_map_1280x720.csv", exportText(openMap(1)));

    const int map = addMapWith("Trip, 2024", "pack, go", "http://x.org/?a=1,2");
    addFull(map, 1, 0, 1, "Plan, do", "note, with, commas", "http://a.b/?q=1,2", 3);
    addFull(map, 2, 1, 2, "typed ~!# code", "two\nlines", "", -1);
    addFull(map, 3, 0, 1, "Quotes \"x\" and\ttabs", "", "", 13);
    addFull(map, 4, 3, 2, "Deep", "", "", 0);
    addFull(map, 5, 4, 3, "Deeper", "", "", 12);
    save("export_small_map_1280x720.csv", exportText(openMap(map)));

    // The window changes only after the first two exports, which are made at the size the fixture
    // starts with.
    setUpWindow(1136, 640);
    save("export_sample_map_1136x640.csv", exportText(openMap(1)));
}

}  // namespace
