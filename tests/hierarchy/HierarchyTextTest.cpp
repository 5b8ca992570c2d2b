/*
 * Pins down the text rules that written and imported maps share: how a comma or line break in a
 * field is coded, how a record is laid out, how a text is cut into lines and which header is
 * accepted. The tests call free functions with tables of input and expected output, so they need
 * no fixture, keep no state and can run in any order. Two line splitters are covered, and they
 * treat empty lines differently.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hierarchy/HierarchyText.h"

namespace {
namespace ht = hierarchy_text;

// Replacement restarts at the beginning after a hit, so a match formed by joining the two sides is
// found too. Removing "xy" from "xxxyyy" goes through "xxyy" and "xy" to the empty string; a
// single pass would stop at "xxyy".
TEST(HierarchyTextTest, ReplaceStrWithSearchesAgainFromTheStart) {
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {"Plan, do, check", ",", "~!#", "Plan~!# do~!# check"},
        {",,,", ",", "~!#", "~!#~!#~!#"},
        {"a~!#b~!#", "~!#", ",", "a,b,"},
        {"no match", ",", "~!#", "no match"},
        {"", ",", "~!#", ""},
        // A replacement that completes a new match before it: a search from the start finds it.
        {"aab", "ab", "b", "b"},
        {"xxxyyy", "xy", "", ""},
        // An empty search changes nothing instead of looping.
        {"abc", "", "x", "abc"},
        // A replacement that holds the search is not searched again (that would never end).
        {"a-a", "a", "aa", "aa-aa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ht::replaceStrWith(c.text, c.search, c.replacement), c.expected);
    }
}

// Encoding turns a comma into ~!# and a line break into one space, with "\r\n" counting as a
// single break. Decoding restores commas but not breaks, so it is not an exact inverse: "a~!#b"
// comes back as "a,b".
TEST(HierarchyTextTest, FieldsKeepCommasAndStayOnOneLine) {
    struct Case {
        const char* text;
        const char* written;
        const char* readBack;
    };
    const Case cases[] = {
        {"Plan, do", "Plan~!# do", "Plan, do"},
        // Typed by the user: read back as a comma.
        {"a~!#b", "a~!#b", "a,b"},
        {"quote \" and\ttab", "quote \" and\ttab", "quote \" and\ttab"},
        {"line one\nline two", "line one line two", "line one line two"},
        {"crlf\r\nend", "crlf end", "crlf end"},
        {"cr\rend", "cr end", "cr end"},
        {"two\n\nbreaks", "two  breaks", "two  breaks"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string written = ht::encodeField(c.text);
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(ht::decodeField(written), c.readBack);
    }
}

TEST(HierarchyTextTest, RecordsUseTheFixedFormat) {
    struct Case {
        int color;
        double x, y;
        const char* expected;
    };
    const Case cases[] = {
        {5, 512, 384, "1.2,T,N,L,5,512.000000,384.000000\n"},
        {-1, -20.5, 0, "1.2,T,N,L,-1,-20.500000,0.000000\n"},
        {13, 0.1234567, 1e7, "1.2,T,N,L,13,0.123457,10000000.000000\n"},
        // A float widened to double keeps its binary value.
        {0, static_cast<double>(0.1f), 3.0e38, nullptr},
    };
    // Starting from "head\n" shows that a record is appended and the text already there is kept.
    for (const Case& c : cases) {
        std::string out = "head\n";
        ht::appendRecord(out, "1.2", "T", "N", "L", c.color, c.x, c.y, "\n");
        char expected[512];
        if (c.expected) {
            snprintf(expected, sizeof expected, "head\n%s", c.expected);
        } else {
            // The expected text is formatted here because the widened float and 3.0e38 are awkward
            // to spell out. %f prints 39 digits before the point for 3.0e38, which the 512 bytes
            // hold with room to spare.
            snprintf(expected, sizeof expected, "head\n1.2,T,N,L,%d,%f,%f\n", c.color, c.x, c.y);
        }
        EXPECT_EQ(out, expected);
    }
    // Text fields are encoded on the way in; the id is written as it is.
    std::string out;
    ht::appendRecord(out, "1.1", "a, b", "one\r\ntwo", "x,y", 2, 1, 2, "\n");
    EXPECT_EQ(out, "1.1,a~!# b,one two,x~!#y,2,1.000000,2.000000\n");
}

// Only "\n" separates lines, and empty pieces are dropped. "\r\n" therefore gives one line holding
// "\r", which is not empty.
TEST(HierarchyTextTest, ImportLinesDropEmptyLinesAndKeepCarriageReturns) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\n", {}},
        {"\n\n\n", {}},
        {"H\nA\n", {"H", "A"}},
        {"H\n\nA\n\n\nB", {"H", "A", "B"}},
        {"H\r\nA\r\n", {"H\r", "A\r"}},
        {"\r\n", {"\r"}},
        {" \n", {" "}},
    };
    for (const Case& c : cases) {
        // PrintToString escapes control characters, so a failing case shows its "\r" and "\n" in
        // the trace.
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        const auto lines = ht::splitLines(c.text);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines);
    }
}

// The end test looks at what is left of the text, not at the current line: reading ends when the
// rest is empty or exactly one space. In "H\nA\n " the rest after A is " " and is dropped, while
// in "H\n  " the rest is two spaces and becomes a line.
TEST(HierarchyTextTest, StarTreeLinesStopAtAnEmptyOrSpaceRest) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {" ", {}},
        {"H\nA\n", {"H", "A"}},
        {"H\nA", {"H", "A"}},
        {"H\nA\n ", {"H", "A"}},
        // An empty line in between is a line; two spaces are not the end.
        {"H\n\nA\n", {"H", "", "A"}},
        {"H\n  ", {"H", "  "}},
        {"\n", {""}},
        {"H\r\nA\r\n", {"H\r", "A\r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        const auto lines = ht::splitStarTreeLines(c.text);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines);
    }
}

// Three spellings of the first column are accepted and the rest must match byte for byte. A header
// that splitLines takes from a "\r\n" text keeps its "\r" and would not match.
TEST(HierarchyTextTest, ImportHeadersAreExact) {
    struct Case {
        const char* line;
        bool accepted;
    };
    const Case cases[] = {
        {"ID,Items,Notes,Link,Color,PosX,PosY", true},
        {"Id,Items,Notes,Link,Color,PosX,PosY", true},
        {"id,Items,Notes,Link,Color,PosX,PosY", true},
        {"ID,Items,Notes,Link,Color,PosX,PosY\r", false},
        {" ID,Items,Notes,Link,Color,PosX,PosY", false},
        {"ID,Items,Notes,Link,Color,PosX,PosY,", false},
        {"ID,items,Notes,Link,Color,PosX,PosY", false},
        {"iD,Items,Notes,Link,Color,PosX,PosY", false},
        {"\xEF\xBB\xBFID,Items,Notes,Link,Color,PosX,PosY", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.line)));
        EXPECT_EQ(ht::isImportHeader(c.line), c.accepted);
    }
    // The mark is removed in a step of its own, since isImportHeader refuses a line that still has
    // it. Only the complete three bytes at the very start count; a partial or later mark is left
    // in place.
    EXPECT_EQ(ht::skipByteOrderMark("\xEF\xBB\xBFID"), "ID");
    EXPECT_EQ(ht::skipByteOrderMark("ID\xEF\xBB\xBF"), "ID\xEF\xBB\xBF");
    EXPECT_EQ(ht::skipByteOrderMark("\xEF\xBB"), "\xEF\xBB");
}

}  // namespace
