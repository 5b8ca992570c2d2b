/*
 * Pins down how one line becomes a record and how its single fields are read. Parsing does not
 * fail: missing or unreadable parts turn into an empty text, no colour or position 0, so the
 * caller has to decide whether a record is usable. Each test runs a table of inputs against the
 * expected values.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "hierarchy/HierarchyRecord.h"

namespace {

TEST(HierarchyRecordTest, FieldsAreCutAtCommas) {
    struct Case {
        const char* line;
        HierarchyRecord expected;
    };
    // Quotes have no meaning at this level: a comma inside them still cuts, so "quoted, not" fills
    // both title and note. A comma within a field must be written as the comma code.
    const Case cases[] = {
        {"1.2,Title,Note,http://x.org,5,512.000000,384.000000",
         {"1.2", "Title", "Note", "http://x.org", 5, 512, 384}},
        {"1.2.3,Plan~!# do,a~!#b~!#c,,-1,-20.5,7", {"1.2.3", "Plan, do", "a,b,c", "", -1, -20.5f, 7}},
        // PosY runs to the end of the line; a CR before the LF stays in it and ends the number.
        {"1.1,T,N,L,3,10,20,extra,fields", {"1.1", "T", "N", "L", 3, 10, 20}},
        {"1.1,T,N,L,3,10,20\r", {"1.1", "T", "N", "L", 3, 10, 20}},
        {"1.1,Title\r", {"1.1", "Title\r", "", "", std::nullopt, 0, 0}},
        // Short records: what is missing reads as empty.
        {"1.4", {"1.4", "", "", "", std::nullopt, 0, 0}},
        {"", {"", "", "", "", std::nullopt, 0, 0}},
        {",,,,,,", {"", "", "", "", std::nullopt, 0, 0}},
        {"1.1,T,N,L,,1,2", {"1.1", "T", "N", "L", std::nullopt, 1, 2}},
        {"1.1,T,N,L,7", {"1.1", "T", "N", "L", 7, 0, 0}},
        {"1.1,\"quoted, not\",N", {"1.1", "\"quoted", " not\"", "N", std::nullopt, 0, 0}},
    };
    for (const Case& c : cases) {
        // PrintToString shows control characters such as CR as escapes, so the failing case can be
        // recognised in the trace.
        SCOPED_TRACE(testing::PrintToString(std::string(c.line)));
        const HierarchyRecord r = parseRecord(c.line);
        EXPECT_EQ(r.id, c.expected.id);
        EXPECT_EQ(r.title, c.expected.title);
        EXPECT_EQ(r.note, c.expected.note);
        EXPECT_EQ(r.link, c.expected.link);
        EXPECT_EQ(r.color, c.expected.color);
        EXPECT_EQ(r.posX, c.expected.posX);
        EXPECT_EQ(r.posY, c.expected.posY);
    }
}

TEST(HierarchyRecordTest, ColorReadsLikeAtoiWithinTheColourIds) {
    struct Case {
        const char* field;
        std::optional<int> color;
    };
    // An empty field means no colour, but text without leading digits reads as 0, which is a
    // colour id. Reading stops at the first character that does not fit, so 3.9 gives 3. Ids run
    // from -1 to 13; 14, -2 and numbers too large for an int give no colour.
    const Case cases[] = {
        {"", std::nullopt},
        {"0", 0},
        {"-1", -1},
        {"13", 13},
        {" 7", 7},
        {"+4", 4},
        {"5x", 5},
        {"3.9", 3},
        {"abc", 0},
        {"-", 0},
        {"+-1", 0},
        {"\r", 0},
        // Not a node colour id: the default colour.
        {"14", std::nullopt},
        {"-2", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"-99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.field)));
        EXPECT_EQ(parseColorField(c.field), c.color);
    }
}

TEST(HierarchyRecordTest, PositionsReadLikeAtofButOnlyAsFiniteFloats) {
    struct Case {
        const char* field;
        float value;
    };
    // A leading number is used and the rest ignored, so 0x10 stops at the x and gives 0. Whatever
    // does not fit a finite float also becomes 0: 3e38 fits, 1e39 does not.
    const Case cases[] = {
        {"512.000000", 512},
        {"-3.25", -3.25f},
        {"  12.5abc", 12.5f},
        {"+8", 8},
        {"1e3", 1000},
        {".5", 0.5f},
        {"", 0},
        {"abc", 0},
        {"+-1", 0},
        {"0x10", 0},  // decimal only
        {"nan", 0},
        {"-nan", 0},
        {"inf", 0},
        {"-infinity", 0},
        {"1e400", 0},
        {"1e39", 0},  // finite as a double, beyond a float
        {"-1e39", 0},
        {"3e38", 3e38f},
        {"1e-400", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.field)));
        EXPECT_EQ(parsePositionField(c.field), c.value);
    }
}

TEST(HierarchyRecordTest, ParentIdIsTheIdUpToItsLastDot) {
    struct Case {
        const char* id;
        const char* parent;
    };
    // An id without a dot is its own parent, so a caller climbing upwards must stop when the id no
    // longer changes. A trailing dot counts as the last one: 1.2. gives 1.2.
    const Case cases[] = {
        {"1", "1"}, {"1.2", "1"}, {"1.10.3", "1.10"}, {"1.2.", "1.2"}, {".", ""}, {"", ""}, {"abc", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(parentIdOf(c.id), c.parent);
    }
}

}  // namespace
