/*
 * Exports a map from the editor and has other programs read the file, to show that its columns
 * hold outside the app. Both tests start from writeExport, which builds the map, exports it and
 * copies the result into the test's directory. One then runs Python's csv module over it; the
 * other converts it with LibreOffice first and counts the columns of the result. They talk to
 * these programs through files and exit codes, and skip themselves where a needed program is
 * absent.
 */
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ExportFiles.h"
#include "tests/hierarchy/HierarchyEditorTest.h"

namespace {

// The shell's command -v ends with status 0 when it finds the program and with another status when
// it does not.
bool haveProgram(const char* name) {
    const std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// An export read by other programs' CSV readers: every record is seven columns, and a comma in
// a title, note or link is the comma code, never a column break.
class StandardCsvReaderTest : public HierarchyEditorTest {
protected:
    HelloWorld* editor_ = nullptr;

    // With the root, the map gives seven records: node 2 lies under node 1 as 1.1.1, and the
    // others are the children 1.1 to 1.5. Their texts hold commas, quotes, a line break and the
    // characters that start a formula.
    std::string writeExport() {
        const int map = addMapWith("Plans, 2027", "A note, with commas", "https://example.org/?a=1,2");
        addFull(map, 1, 0, 1, "Travel, maybe", "Pack: tent, stove", "", 3);
        addFull(map, 2, 1, 2, "Ask \"Sam\" first", "", "https://example.org/x,y", -1);
        addFull(map, 3, 0, 1, "Budget", "Line one\nline two", "", 5);
        addFull(map, 4, 0, 1, "=1+1", "=HYPERLINK(\"http://x.example\")", "@SUM(A1)", 1);
        addFull(map, 5, 0, 1, "\"Quoted\" start", "-2", "+3", 1);
        addFull(map, 6, 0, 1, "=cmd|' /c calc'!A0", "'tis", "", 1);
        editor_ = openMap(map);
        const std::string path = dir_ + "/export.csv";
        editor_->exportMap(HelloWorld::kExportCsv);
        const std::string written = ExportFiles::exportPath("Plans, 2027", ExportFiles::kCsvExtension);
        // Copied to a fixed name, so the tests can build later paths without knowing the exported
        // file's name. The temporary stream closes at the end of the statement, so the file is
        // complete when its path is returned.
        std::ofstream(path, std::ios::binary) << readAll(written);
        return path;
    }
};

TEST_F(StandardCsvReaderTest, PythonsCsvModuleReadsSevenColumnsPerRecord) {
    if (!haveProgram("python3")) GTEST_SKIP() << "python3 is not installed";
    const std::string csv = writeExport();
    const std::string out = dir_ + "/columns.txt";
    const std::string script = dir_ + "/read.py";
    // Each output line starts with the column count. A row of fewer than four columns makes r[3]
    // raise an error, which fails the test through the exit status. newline='' leaves line breaks
    // to the csv module.
    std::ofstream(script) << "import csv, sys\n"
                             "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                             "    rows = list(csv.reader(f))\n"
                             "with open(sys.argv[2], 'w', encoding='utf-8') as o:\n"
                             "    for r in rows:\n"
                             "        o.write('%d|%s|%s|%s|%s\\n' % (len(r), r[0], r[1], r[2], r[3]))\n";
    ASSERT_EQ(std::system(("python3 '" + script + "' '" + csv + "' '" + out + "'").c_str()), 0);
    // Every record has seven columns, and no text field starts a formula.
    EXPECT_EQ(readAll(out),
              "7|ID|Items|Notes|Link\n"
              "7|1|Plans~!# 2027|A note~!# with commas|https://example.org/?a=1~!#2\n"
              "7|1.1|Travel~!# maybe|Pack: tent~!# stove|\n"
              "7|1.1.1|Ask \"Sam\" first||https://example.org/x~!#y\n"
              "7|1.2|Budget|Line one line two|\n"
              "7|1.3|'=1+1|'=HYPERLINK(\"http://x.example\")|'@SUM(A1)\n"
              "7|1.4|\"Quoted\" start|'-2|'+3\n"
              "7|1.5|'=cmd|' /c calc'!A0|''tis|\n");
    // And the app reads its own file back as typed.
    const HierarchyImport read = parseCSVString(readAll(csv));
    ASSERT_TRUE(read.accepted());
    // The header is not a record, and the root is index 0, so index 4 is 1.3, 5 is 1.4 and 6 is
    // 1.5.
    ASSERT_EQ(read.records.size(), 7u);
    EXPECT_EQ(read.records[4].title, "=1+1");
    EXPECT_EQ(read.records[4].note, "=HYPERLINK(\"http://x.example\")");
    EXPECT_EQ(read.records[5].title, "\"Quoted\" start");
    EXPECT_EQ(read.records[5].link, "+3");
    EXPECT_EQ(read.records[6].note, "'tis");
}

TEST_F(StandardCsvReaderTest, ASpreadsheetConvertsItToSevenColumns) {
    if (!haveProgram("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    if (!haveProgram("python3")) GTEST_SKIP() << "python3 is not installed";
    const std::string csv = writeExport();
    const std::string outDir = dir_ + "/converted";
    // HOME points into the test's directory, so LibreOffice keeps its profile there and leaves the
    // user's own alone.
    const std::string cmd =
        "HOME='" + dir_ +
        "' soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' --outdir '" + outDir +
        "' '" + csv + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string out = dir_ + "/counts.txt";
    const std::string script = dir_ + "/count.py";
    std::ofstream(script) << "import csv, sys\n"
                             "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                             "    rows = list(csv.reader(f))\n"
                             "open(sys.argv[2], 'w').write(' '.join(str(len(r)) for r in rows))\n";
    ASSERT_EQ(std::system(("python3 '" + script + "' '" + outDir + "/export.csv' '" + out + "'").c_str()), 0);
    // The header and seven records make eight rows.
    EXPECT_EQ(readAll(out), "7 7 7 7 7 7 7 7");
    // The spreadsheet kept the guarded fields as text: no formula was worked out.
    const std::string converted = readAll(outDir + "/export.csv");
    // A formula =1+1 would have been saved as its result, 2, so finding the typed text shows that
    // it was not calculated.
    EXPECT_NE(converted.find("=1+1"), std::string::npos) << converted;
    EXPECT_NE(converted.find("=cmd|"), std::string::npos) << converted;
    EXPECT_NE(converted.find("\"\"\"Quoted\"\" start\""), std::string::npos) << converted;
}

}  // namespace
