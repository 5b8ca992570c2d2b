/*
 * Checks that CSV text as spreadsheets save it comes back as the right hierarchy records. Tests of
 * the whole import push a text or a fixture file through parseCSVString and compare records and
 * counts. Two go beneath it: to readCsvRows for the quoting rules and to recoverHierarchyIds for
 * ids that lost digits. The guard test starts from the writing side, then has the import give back
 * the text as typed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hierarchy/CsvTable.h"
#include "hierarchy/HierarchyIdRecovery.h"
#include "hierarchy/HierarchyImport.h"
#include "hierarchy/SpreadsheetGuard.h"

namespace {

// Binary mode hands the bytes over as saved, so CRLF and lone CR breaks reach the reader
// untouched. A file that cannot be opened fails the test by name, but the caller goes on with an
// empty string.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(IW_SOURCE_DIR) + "/tests/hierarchy/fixtures/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A record as "id|title|note|link|color|x|y" (an empty colour as "-").
std::string describe(const HierarchyRecord& r) {
    // %g drops trailing zeros, so 512.0 prints as 512 while 384.25 stays as it is. It rounds to
    // six significant digits, so finer differences would compare as equal.
    char pos[64];
    std::snprintf(pos, sizeof pos, "%g|%g", r.posX, r.posY);
    return r.id + "|" + r.title + "|" + r.note + "|" + r.link + "|" +
           (r.color ? std::to_string(*r.color) : std::string("-")) + "|" + pos;
}

// Files as spreadsheets and CSV libraries save them, each read into the records it was made from.
TEST(SpreadsheetCsvTest, FilesSavedBySpreadsheetsImportTheirTrees) {
    struct Case {
        const char* file;
        char separator;
        std::vector<std::string> records;
    };
    // A colour of -1 is a value of its own, while "-" means no colour: record 1.1 of sep-line.csv
    // has none, and its position reads 0|0.
    const Case cases[] = {
        {"quoted-crlf.csv",
         ',',
         {"1|Research, 2027|Where we stand||0|512|384",
          "1.1|\"Quoted\" start|First line\nsecond line|https://example.org/?a=1,2|3|600|400",
          "1.1.1|Ask \"Sam\", then go|||-1|650|420", "1.2|Budget|||5|700|300"}},
        {"quote-all.csv", ',', {"1|Root|||0|512|384", "1.1|One, two|Note \"x\"||2|600|400"}},
        {"semicolon-bom.csv", ';', {"1|Plan, kurz|||0|512.5|384.25", "1.1|Äpfel; Birnen|a, b||4|600.75|400"}},
        {"tabs.tsv", '\t', {"1|Root|||0|512|384", "1.1|With, comma|tab-free||1|600|400"}},
        {"sep-line.csv", ',', {"1|Root|||0|512|384", "1.1|Short|||-|0|0", "1.2|Long|n|l|2|600|400"}},
        {"lone-cr.csv", ',', {"1|Old mac|||0|512|384", "1.1|Quoted\nnote|||1|600|400"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const HierarchyImport read = parseCSVString(fixture(c.file));
        ASSERT_TRUE(read.accepted()) << read.reason;
        EXPECT_EQ(read.separator, c.separator);
        std::vector<std::string> got;
        for (const HierarchyRecord& r : read.records) got.push_back(describe(r));
        EXPECT_EQ(got, c.records);
        EXPECT_EQ(read.unplacedRecords, 0u);
        // The lines handed on read back to the same records.
        ASSERT_EQ(read.lines.size(), read.records.size());
        for (size_t i = 0; i < read.lines.size(); ++i)
            EXPECT_EQ(describe(parseRecord(read.lines[i])), got[i]);
    }
}

// Read as a number, 1.10 becomes 1.1; its place after 1.9 shows that 1.10 was meant.
TEST(SpreadsheetCsvTest, IdsShortenedByASpreadsheetArePutRightFromTheOrder) {
    const HierarchyImport read = parseCSVString(fixture("numeric-ids.csv"));
    ASSERT_TRUE(read.accepted()) << read.reason;
    std::vector<std::string> ids;
    for (const HierarchyRecord& r : read.records) ids.push_back(r.id + " " + r.title);
    // The child of 1.10 takes index 11, so 1.20 sits at 21 and not at 20. Record 1.30.1 has no
    // 1.30 above it, keeps its id and is the one counted as unplaced.
    EXPECT_EQ(ids[10], "1.10 N10");
    EXPECT_EQ(ids[11], "1.10.1 Under N10");
    EXPECT_EQ(ids[21], "1.20 N20");
    EXPECT_EQ(ids[22], "1.30.1 Lost");
    EXPECT_EQ(read.recoveredIds, 2u);
    EXPECT_EQ(read.unplacedRecords, 1u);
    // The apostrophes of guarded fields come off.
    const HierarchyRecord& guarded = read.records.back();
    EXPECT_EQ(guarded.title, "=1+1");
    EXPECT_EQ(guarded.note, "@home");
    EXPECT_EQ(guarded.link, "-x");
}

TEST(SpreadsheetCsvTest, IdRecoveryChangesOnlyIdsThatCannotBeRight) {
    struct Case {
        const char* name;
        std::vector<std::string> ids, want;
        size_t recovered, unplaced;
    };
    const Case cases[] = {
        {"writer order kept", {"1", "1.1", "1.1.1", "1.2"}, {"1", "1.1", "1.1.1", "1.2"}, 0, 0},
        // A spreadsheet's sort puts 1.10 before 1.2: ids that are free stay as they are.
        {"sorted as text", {"1", "1.1", "1.10", "1.2"}, {"1", "1.1", "1.10", "1.2"}, 0, 0},
        {"1.100 as 1.1",
         [] {
             std::vector<std::string> v{"1"};
             for (int i = 1; i <= 99; ++i) v.push_back("1." + std::to_string(i));
             v.push_back("1.1");
             return v;
         }(),
         [] {
             std::vector<std::string> v{"1"};
             for (int i = 1; i <= 100; ++i) v.push_back("1." + std::to_string(i));
             return v;
         }(),
         1, 0},
        {"a decimal comma", {"1", "1,1", "1,2"}, {"1", "1.1", "1.2"}, 0, 0},
        {"a repeated id that is no shortening", {"1", "1.1", "1.1"}, {"1", "1.1", "1.1"}, 0, 0},
        {"parents missing", {"1", "1.5.1", "1.5.1.1", "2"}, {"1", "1.5.1", "1.5.1.1", "2"}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, since recoverHierarchyIds rewrites the list in place and the cases are const.
        std::vector<std::string> ids = c.ids;
        const IdRecovery r = recoverHierarchyIds(ids);
        EXPECT_EQ(ids, c.want);
        EXPECT_EQ(r.recovered, c.recovered);
        EXPECT_EQ(r.unplaced, c.unplaced);
    }
}

TEST(SpreadsheetCsvTest, QuotedFieldsFollowTheRulesAndMalformedOnesStayText) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::vector<std::string>> rows;
    };
    // Quote marks enclose a field if the closing one is followed by a separator, a line break or
    // the end. Otherwise they stay as text and a comma inside splits as usual, so "open,x gives
    // two fields. A row of empty fields is dropped however many commas it has, but one filled
    // field keeps the empty ones before it.
    const Case cases[] = {
        {"doubled quotes and breaks", "a,\"b \"\"c\"\"\nd\",e\r\nf", {{"a", "b \"c\"\nd", "e"}, {"f"}}},
        {"quote inside an unquoted field", "a \"b\" c,d", {{"a \"b\" c", "d"}}},
        {"text after the closing quote", "\"Hi\" there,x\n2", {{"\"Hi\" there", "x"}, {"2"}}},
        {"never closed", "\"open,x\ny,z", {{"\"open", "x"}, {"y", "z"}}},
        {"empty quoted fields", "\"\",\"\",x\n", {{"", "", "x"}}},
        {"blank rows dropped", "\n,,\r\n\r\na\n", {{"a"}}},
        {"a blank row after a wider one", "a,b,c\n,\n\"\"\nd\n", {{"a", "b", "c"}, {"d"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<std::string>> got;
        for (const CsvRow& row : readCsvRows(c.text, ',')) got.push_back(row.fields);
        EXPECT_EQ(got, c.rows);
        // Kept up to a most, the rest counted as the same rows.
        for (size_t most = 0; most <= c.rows.size(); ++most) {
            size_t count = 0;
            got.clear();
            for (const CsvRow& row : readCsvRows(c.text, ',', 1, most, &count)) got.push_back(row.fields);
            EXPECT_EQ(got, std::vector(c.rows.begin(), c.rows.begin() + static_cast<std::ptrdiff_t>(most)));
            EXPECT_EQ(count, c.rows.size());
        }
    }
}

TEST(SpreadsheetCsvTest, AQuotedIdWithALineBreakOrACommaStaysOneRecordOnOneLine) {
    const HierarchyImport read = parseCSVString(
        "ID,Items,Notes,Link,Color,PosX,PosY\n1,Root,,,0,480,320\n\"1.\n1\",A,,,2,10,10\n"
        "\"1,2\",B,,,3,20,20\n");
    ASSERT_TRUE(read.accepted());
    ASSERT_EQ(read.records.size(), 3u);
    // Line breaks and commas are taken out of a quoted id, so "1,2" reads as 12.
    EXPECT_EQ(read.records[1].id, "1.1");
    EXPECT_EQ(read.records[1].title, "A");
    EXPECT_EQ(read.records[2].id, "12");
    EXPECT_EQ(read.records[2].title, "B");
    for (const std::string& line : read.lines)
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
}

TEST(SpreadsheetCsvTest, GuardedFieldsReadBackAsTyped) {
    namespace sg = spreadsheet_guard;
    struct Case {
        const char* typed;
        const char* written;
    };
    // A leading apostrophe is guarded as well, or reading 'tis back would strip a character the
    // user typed. A leading quote mark is covered by CSV quoting with doubled quotes, and an =
    // further in needs nothing.
    const Case cases[] = {
        {"=1+1", "'=1+1"},
        {"=cmd|' /c calc'!A0", "'=cmd|' /c calc'!A0"},
        {"+1", "'+1"},
        {"-x", "'-x"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"'tis", "''tis"},
        {"''", "'''"},
        {"\"Quoted\" start", "\"\"\"Quoted\"\" start\""},
        {"plain = text", "plain = text"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(sg::guardField(c.typed), c.written);
        // As the import reads it back: a field of its own, then the apostrophe off.
        const std::string text = std::string("ID,Items,Notes,Link,Color,PosX,PosY\n1,") +
                                 sg::guardField(c.typed) + ",,,0,512,384\n";
        const HierarchyImport read = parseCSVString(text);
        ASSERT_TRUE(read.accepted());
        EXPECT_EQ(read.records.front().title, c.typed);
    }
    // A whole text: only title, note and link are guarded; numbers and the header stay.
    EXPECT_EQ(sg::guardText("ID,Items,Notes,Link,Color,PosX,PosY\n1,=A,+B,@C,-1,-5.000000,1.000000\n"
                            "1.1,\"x,,,0,1.000000,1.000000"),
              "ID,Items,Notes,Link,Color,PosX,PosY\n1,'=A,'+B,'@C,-1,-5.000000,1.000000\n"
              "1.1,\"\"\"x\",,,0,1.000000,1.000000");
}

}  // namespace
