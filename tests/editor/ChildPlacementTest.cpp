#include <gtest/gtest.h>

#include "editor/ChildPlacement.h"
#include "editor/ThemeTable.h"

namespace cp = child_placement;
namespace tt = theme_table;

TEST(ChildPlacementTest, EdgesOfABoxAreOutside) {
    const eng::Vec2 centre(100, 50);
    struct Case {
        eng::Vec2 p;
        bool inside;
    };
    for (const Case& c : {Case{{100, 50}, true}, Case{{139.9f, 50}, true}, Case{{140, 50}, false},
                          Case{{60, 50}, false}, Case{{100, 60}, false}, Case{{100, 40.1f}, true}}) {
        EXPECT_EQ(cp::strictlyInside(c.p, centre, 40, 10), c.inside) << c.p.x << "," << c.p.y;
    }
}

TEST(ChildPlacementTest, EachRingGetsFiftyOneTriesThenWidens) {
    // Everything closer than 400 is taken: the first ring (320) fails 51 times, then the next
    // ring (320 + 90) is free at once.
    cp::Search search{eng::Vec2(10, 20), 320, 90, 50, 0};
    int calls = 0;
    const eng::Vec2 spot = cp::findFreeSpot(
        search, [&] { return ++calls, 0.0f; },
        [&](eng::Vec2 p) { return p.distance(eng::Vec2(10, 20)) < 400; });
    EXPECT_EQ(calls, 52);
    EXPECT_FLOAT_EQ(search.distance, 410);
    EXPECT_FLOAT_EQ(spot.x, 420);
    EXPECT_FLOAT_EQ(spot.y, 20);
}

TEST(ChildPlacementTest, PointOnRingFollowsTheAngle) {
    const eng::Vec2 p = cp::pointOnRing(eng::Vec2(0, 0), 90, 250);
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_FLOAT_EQ(p.y, 250);
}

TEST(ThemeColorRuleTest, EachRuleGivesItsColour) {
    const int parentColor = 7;
    struct Case {
        tt::NodeColorRule rule;
        int level;
        const int* parent;
        int expected;
    };
    const Case cases[] = {
        {tt::NodeColorRule::Level, 3, &parentColor, 3},
        {tt::NodeColorRule::Level, 14, &parentColor, 2},  // wraps above twelve
        {tt::NodeColorRule::Gray, 2, &parentColor, tt::kGrayColor},
        {tt::NodeColorRule::NoBorder, 2, &parentColor, tt::kNoBorderColor},
        {tt::NodeColorRule::Own, 2, &parentColor, 9},
        {tt::NodeColorRule::Branch, 2, &parentColor, 7},  // deeper nodes take their parent's
        {tt::NodeColorRule::Branch, 2, nullptr, 2},
    };
    for (const Case& c : cases) {
        int counter = 4;
        EXPECT_EQ(tt::displayColorFor(c.rule, c.level, tt::kLevelColorCount, 9, c.parent, counter),
                  c.expected);
        EXPECT_EQ(counter, 4);
    }
}

TEST(ThemeColorRuleTest, FirstLevelNodesCountThroughTheBranchColoursAndWrap) {
    int counter = 11;
    EXPECT_EQ(tt::displayColorFor(tt::NodeColorRule::Branch, 1, 12, 5, nullptr, counter), 11);
    EXPECT_EQ(tt::displayColorFor(tt::NodeColorRule::Branch, 1, 12, 5, nullptr, counter), 12);
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(tt::displayColorFor(tt::NodeColorRule::Branch, 1, 12, 5, nullptr, counter), 0);
}
