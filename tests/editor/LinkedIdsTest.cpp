// The linked-ids text: lenient reading and the one written form.
#include <gtest/gtest.h>

#include "map/LinkedIds.h"

namespace {

TEST(LinkedIdsTest, ReadsEveryPieceAsItsLeadingInteger) {
    struct Case {
        const char* text;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"", {}},
        {"7,12", {7, 12}},
        {",7,,12,", {7, 12}},  // empty pieces dropped
        {",,,", {}},
        {"3,3", {3, 3}},           // repeats are the caller's to drop
        {"5,99,x", {5, 99, 0}},    // no digits: 0
        {"12abc,4 5", {12, 4}},    // the leading integer only
        {" 8,+9,-2", {8, 9, -2}},  // leading blanks and a sign, as atoi reads them
        {"99999999999999", {2147483647}},
        {"-99999999999999", {-2147483647 - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(linked_ids::parse(c.text), c.ids);
    }
}

TEST(LinkedIdsTest, WritesIdsJoinedBySingleCommasAndReadsThemBack) {
    EXPECT_EQ(linked_ids::format({}), "");
    EXPECT_EQ(linked_ids::format({7}), "7");
    EXPECT_EQ(linked_ids::format({7, 12, 0}), "7,12,0");
    for (const std::vector<int>& ids :
         {std::vector<int>{4, 9, 15}, std::vector<int>{0}, std::vector<int>{}}) {
        EXPECT_EQ(linked_ids::parse(linked_ids::format(ids)), ids);
    }
}

}  // namespace
