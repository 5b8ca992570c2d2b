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
#include "hierarchy/HierarchyText.h"

namespace {

TEST(PdfCjkTextTest, AnOutlineOfCjkTitlesIsWritten) {
    char pattern[] = "/tmp/iw-pdf-cjk-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    std::string text = std::string(hierarchy_text::kHeader) + "\n";
    text += "1,思维导图,,,0,640,360\n1.1,準備する,メモ,,1,700,400\n1.2,한국어 제목,,,2,600,300\n";
    const std::string pdf = dir + "/map.pdf";
    EXPECT_GE(MapPdfWriter::write(pdf, "", "思维导图", text), 1);
    std::ifstream in(pdf, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str().rfind("%PDF-", 0), 0u);
    std::filesystem::remove_all(dir);
}

}  // namespace
