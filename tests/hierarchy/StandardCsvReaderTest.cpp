#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/hierarchy/HierarchyEditorTest.h"

namespace {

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
    std::string writeExport() {
        const int map = addMapWith("Plans, 2027", "A note, with commas", "https://example.org/?a=1,2");
        addFull(map, 1, 0, 1, "Travel, maybe", "Pack: tent, stove", "", 3);
        addFull(map, 2, 1, 2, "Ask \"Sam\" first", "", "https://example.org/x,y", -1);
        addFull(map, 3, 0, 1, "Budget", "Line one\nline two", "", 5);
        HelloWorld* editor = openMap(map);
        const std::string path = dir_ + "/export.csv";
        std::ofstream(path, std::ios::binary) << exportText(editor);
        return path;
    }
};

TEST_F(StandardCsvReaderTest, PythonsCsvModuleReadsSevenColumnsPerRecord) {
    if (!haveProgram("python3")) GTEST_SKIP() << "python3 is not installed";
    const std::string csv = writeExport();
    const std::string out = dir_ + "/columns.txt";
    const std::string script = dir_ + "/read.py";
    std::ofstream(script) << "import csv, sys\n"
                             "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                             "    rows = list(csv.reader(f))\n"
                             "with open(sys.argv[2], 'w', encoding='utf-8') as o:\n"
                             "    for r in rows:\n"
                             "        o.write('%d|%s|%s\\n' % (len(r), r[0], r[1]))\n";
    ASSERT_EQ(std::system(("python3 '" + script + "' '" + csv + "' '" + out + "'").c_str()), 0);
    EXPECT_EQ(readAll(out),
              "7|ID|Items\n"
              "7|1|Plans~!# 2027\n"
              "7|1.1|Travel~!# maybe\n"
              "7|1.1.1|Ask \"Sam\" first\n"
              "7|1.2|Budget\n");
}

TEST_F(StandardCsvReaderTest, ASpreadsheetConvertsItToSevenColumns) {
    if (!haveProgram("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    if (!haveProgram("python3")) GTEST_SKIP() << "python3 is not installed";
    const std::string csv = writeExport();
    const std::string outDir = dir_ + "/converted";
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
    EXPECT_EQ(readAll(out), "7 7 7 7 7");
}

}  // namespace
