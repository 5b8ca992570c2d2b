// A PDF whose outline is Chinese, Japanese and Korean text: written whole, and (in the
// sanitizer build) without a leak of our own; the one libcairo keeps is listed in
// tools/lsan.supp.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "export/MapPdfWriter.h"
#include "hierarchy/MapOutline.h"

namespace {

TEST(PdfCjkTextTest, AnOutlineOfCjkTitlesIsWritten) {
    char pattern[] = "/tmp/iw-pdf-cjk-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    MapOutline map;
    map.name = "思维导图";
    auto node = [&](int parent, const char* title, const char* note) {
        OutlineNode n;
        n.parent = parent;
        n.title = title;
        n.note = note;
        map.nodes.push_back(n);
    };
    node(-1, "思维导图", "");
    node(0, "準備する", "メモ");
    node(0, "한국어 제목", "");
    const std::string pdf = dir + "/map.pdf";
    EXPECT_GE(MapPdfWriter::write(pdf, "", map), 1);
    std::ifstream in(pdf, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str().rfind("%PDF-", 0), 0u);
    std::filesystem::remove_all(dir);
}

}  // namespace
