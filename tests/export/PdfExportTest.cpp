/*
 * Exports maps to PDF and judges the files with separate command-line programs run through the
 * shell, so the writer is not checked by its own code. Link encoding is tested alone, on plain
 * strings. Three tests drive the editor: rows go into the database, the map is opened and
 * exported, and the file is read back from writable(). The last test hands an outline straight to
 * the writer. A test whose programs are not installed is skipped, not failed.
 */
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "editor/SprtNode.h"
#include "export/MapPdfWriter.h"
#include "export/PdfLinkUri.h"
#include "tests/export/ExportFixture.h"

namespace {

// The shell's own command -v does the lookup, and its exit status 0 means found. The name goes
// into the line unquoted, so it must be a single plain word such as qpdf.
bool haveProgram(const char* name) {
    const std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

TEST(PdfLinkUriTest, TheAppsAddressWithEveryUnsafeByteEncoded) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://example.org/plan?a=1&b=2#top", "https://example.org/plan?a=1&b=2#top"},
        {"example.org/x", "http://example.org/x"},  // the app opens it as a web address
        {"  https://example.org/  \n", "https://example.org/"},
        {"https://example.org/a b", "https://example.org/a%20b"},
        {"https://example.org/it's(1)\\'", "https://example.org/it%27s%281%29%5C%27"},
        {"https://example.org/\"q\"<x>", "https://example.org/%22q%22%3Cx%3E"},
        {"https://example.org/100%25 and 50%", "https://example.org/100%25%20and%2050%25"},
        {"https://example.org/caf\xC3\xA9", "https://example.org/caf%C3%A9"},
        {"javascript:alert(1)", "http://javascript:alert%281%29"},
        {"", ""},
    };
    for (const auto& [link, address] : cases) {
        EXPECT_EQ(pdf_link_uri::addressFor(link), address) << link;
        // The address is wrapped in single quotes here, which is why a quote inside it has to
        // arrive as %27: a bare one would end the attribute early.
        EXPECT_EQ(pdf_link_uri::linkAttributes(link), "uri='" + address + "'") << link;
    }
}

// The PDF export of a map read back by other programs: qpdf checks the file and lists its
// bookmarks and link annotations, poppler reads its title and text.
class PdfExportTest : public ExportTest {
protected:
    // Runs command with its output in a file; the exit status and the output.
    std::pair<int, std::string> run(const std::string& command) {
        // Every run overwrites the same file, so the output is read into the result before the
        // next command can start.
        const std::string out = dir_ + "/out.txt";
        const int status = std::system((command + " > '" + out + "' 2>&1").c_str());
        return {status, readAll(out)};
    }

    // The editor keeps ownership of the node. An unknown id gives nullptr, and exportPdf uses the
    // result unchecked, so the ids it asks for must be among the rows it inserted.
    SprtNode* node(int id) const {
        for (const auto& n : editor_->allNodes)
            if (n->nodeId == id) return n.get();
        return nullptr;
    }

    // A map with emoji on both pages of entries, links that need quoting and a folded branch;
    // the first branch's title is typed in the editor with the comma code in it.
    std::string exportPdf(const std::string& mapName) {
        newMap(mapName);
        const eng::Vec2 c = centre();
        // The rows must be in the database before open() so that the editor has them to load. This
        // note holds the comma code as plain text and is expected to come out of the PDF
        // unchanged.
        db()->insertNodeToDB(1, map_, 0, 1, false, c.x + 300, c.y, "Costs", "Line one\nline two ~!#",
                             "https://example.org/it's (1)", 3, 0);
        db()->insertNodeToDB(2, map_, 1, 2, false, c.x + 500, c.y + 100, "Ask \"Sam\" \xF0\x9F\x98\x80", "",
                             "example.org/plain", 5, 0);
        db()->insertNodeToDB(3, map_, 0, 1, false, c.x - 300, c.y, "Travel \xE2\x9C\x88", "", "", 7, 0);
        // Ids 4 to 40 make 37 children of node 3, enough entries to run over from page 2 onto page
        // 3.
        for (int i = 4; i <= 40; ++i)
            db()->insertNodeToDB(i, map_, 3, 2, false, c.x - 400, c.y + 10 * i,
                                 "Stop \xF0\x9F\x9A\x97 " + std::to_string(i), "", "", 7, 0);
        // An ASSERT cannot be used in a function that returns a value, so a failure is recorded
        // here and the code goes on.
        EXPECT_NE(open(), nullptr);
        node(1)->updateTitle("Costs ~!# and, commas \xF0\x9F\x92\xB0");
        editor_->storeNodeText(node(1));
        // Folding changes only the state of the Travel bookmark to closed; its children must still
        // be written.
        node(3)->collapseNodes(nullptr);
        openSheet();
        editor_->exportMap(HelloWorld::kExportPdf);
        advance(kFrame);
        const std::string pdf = writable() + mapName + ".pdf";
        EXPECT_TRUE(exists(pdf));
        return pdf;
    }
};

TEST_F(PdfExportTest, QpdfChecksTheFileWithoutWarnings) {
    if (!haveProgram("qpdf")) GTEST_SKIP() << "qpdf is not installed";
    const std::string pdf = exportPdf("Trip \xF0\x9F\x8C\x8D plans");
    const auto [status, out] = run("qpdf --check '" + pdf + "'");
    // qpdf ends with a status other than 0 for warnings as well as errors; the output is attached
    // so that a failure shows what it found.
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
    EXPECT_NE(out.find("No syntax or stream encoding errors found"), std::string::npos) << out;
}

TEST_F(PdfExportTest, TitleTextBookmarksAndLinksReadBackAsTyped) {
    if (!haveProgram("qpdf") || !haveProgram("python3") || !haveProgram("pdfinfo") ||
        !haveProgram("pdftotext"))
        GTEST_SKIP() << "qpdf, python3 or poppler's tools are not installed";
    // Parentheses delimit text strings in a PDF, so a title containing them shows whether the
    // writer escapes them.
    const std::string pdf = exportPdf("Trip plans (2027)");

    const auto [infoStatus, info] = run("pdfinfo '" + pdf + "'");
    ASSERT_EQ(infoStatus, 0) << info;
    EXPECT_NE(info.find("Title:           Trip plans (2027)\n"), std::string::npos) << info;
    const auto [textStatus, text] = run("pdftotext '" + pdf + "' -");
    ASSERT_EQ(textStatus, 0) << text;
    EXPECT_NE(text.find("Costs ~!# and, commas"), std::string::npos) << text;
    EXPECT_NE(text.find("Line one\nline two ~!#"), std::string::npos) << text;

    // The bookmarks by depth with their page and state, then every link annotation's address.
    const std::string script = dir_ + "/read.py";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before python3 opens it. The script indents two blanks per depth and cuts
    // the two-character prefix that qpdf's JSON puts before a string.
    std::ofstream(script) << R"(import json, subprocess, sys
doc = json.loads(subprocess.run(["qpdf", "--json=2", sys.argv[1]], capture_output=True, check=True).stdout)
def walk(items, depth):
    for o in items:
        print("%s%s|%d|%s" % ("  " * depth, o["title"], o["destpageposfrom1"], "open" if o["open"] else "closed"))
        walk(o["kids"], depth + 1)
walk(doc["outlines"], 0)
for obj in doc["qpdf"][1].values():
    v = obj.get("value")
    if isinstance(v, dict) and v.get("/Subtype") == "/Link":
        print("link " + v["/A"]["/URI"][2:])
)";
    const auto [status, read] = run("python3 '" + script + "' '" + pdf + "'");
    ASSERT_EQ(status, 0) << read;
    std::string expected =
        "Trip plans (2027)|2|open\n"
        "  Costs ~!# and, commas \xF0\x9F\x92\xB0|2|open\n"
        "    Ask \"Sam\" \xF0\x9F\x98\x80|2|open\n"
        "  Travel \xE2\x9C\x88|2|closed\n";
    // Stops 4 to 35 land on page 2 and 36 to 40 on page 3. A change in the layout of the entries
    // moves this boundary.
    for (int i = 4; i <= 40; ++i)
        expected += "    Stop \xF0\x9F\x9A\x97 " + std::to_string(i) + "|" + (i < 36 ? "2" : "3") + "|open\n";
    expected +=
        "link https://example.org/it%27s%20%281%29\n"
        "link http://example.org/plain\n";
    EXPECT_EQ(read, expected);
}

// The capture goes in at the size it has on the page, not at the thousands of pixels of a wide
// map's picture file.
TEST_F(PdfExportTest, APictureWiderThanThePageGoesInAtThePagesResolution) {
    if (!haveProgram("pdfimages")) GTEST_SKIP() << "poppler's tools are not installed";
    newMap("Wide");
    const eng::Vec2 c = centre();
    // Each step is the child of the one before and sits 300 further right, so the last is 3,600
    // from the centre and the capture becomes very wide.
    for (int i = 1; i <= 12; ++i)
        db()->insertNodeToDB(i, map_, i - 1, i, false, c.x + 300 * i, c.y + (i % 2) * 60,
                             numbered("Step ", i), "", "", 1 + i % 12, 0);
    ASSERT_NE(open(), nullptr);
    openSheet();
    editor_->exportMap(HelloWorld::kExportPdf);
    advance(kFrame);
    ASSERT_TRUE(editor_->exportFileWritten);
    // Guards the premise: with a small capture, the width check below would not show that the
    // picture was scaled down.
    ASSERT_GT(editor_->captureWidth, 3000);
    const auto [status, list] = run("pdfimages -list '" + writable() + "Wide.pdf'");
    ASSERT_EQ(status, 0) << list;
    // "page num type width height ...": the picture and its alpha mask, both the page's size.
    const double boxWidth = MapPdfWriter::kPageWidth - 2 * MapPdfWriter::kMargin;
    const int expected = static_cast<int>(std::ceil(boxWidth * MapPdfWriter::kPicturePixelsPerPoint));
    std::istringstream lines(list);
    std::string line;
    int images = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        int page = 0, num = 0, width = 0;
        std::string type;
        // The table's heading and rule do not begin with a number, so reading the page fails and
        // they are skipped.
        if (!(fields >> page >> num >> type >> width)) continue;
        EXPECT_EQ(page, 1) << line;
        EXPECT_EQ(width, expected) << line;
        ++images;
    }
    // Without this, a listing with no picture at all would pass, since the checks in the loop
    // would not run.
    EXPECT_GE(images, 1) << list;
}

TEST_F(PdfExportTest, ADeepChainAndBrokenTextStillMakeASoundFile) {
    if (!haveProgram("qpdf")) GTEST_SKIP() << "qpdf is not installed";
    MapOutline map;
    // A lone FF byte, and in the notes a C3 byte followed by a blank, are not valid UTF-8.
    map.name = "Bad \xFF name";
    for (int i = 0; i < 300; ++i) {
        OutlineNode n;
        // Node 0 gets parent -1 and is the root; each later node hangs under the one before, 300
        // levels in all. Even ones have an empty title.
        n.parent = i - 1;
        n.title = i % 2 ? "Level " + std::to_string(i) : std::string();
        n.note = "broken \xC3 text";
        map.nodes.push_back(n);
    }
    const std::string pdf = dir_ + "/deep.pdf";
    EXPECT_GT(MapPdfWriter::write(pdf, dir_ + "/no-such-picture", map), 2);
    const auto [status, out] = run("qpdf --check '" + pdf + "'");
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
    // The bookmarks stop nesting at their deepest level (readers give up 50 deep): all 300 are
    // there, the last among them.
    const auto [jsonStatus, json] = run("qpdf --json=2 --json-key=outlines '" + pdf + "'");
    ASSERT_EQ(jsonStatus, 0);
    size_t titles = 0;
    // The quotes are part of the search, so only the JSON key is counted, once for each bookmark,
    // whatever the titles contain.
    for (size_t at = json.find("\"title\""); at != std::string::npos; at = json.find("\"title\"", at + 1))
        ++titles;
    EXPECT_EQ(titles, 300u);
    EXPECT_NE(json.find("Level 299"), std::string::npos);
}

}  // namespace
