/*
 * Checks the geometry and colour rules as plain functions, without an editor. The placement tests
 * feed findFreeSpot a source of angles and a test for taken points, then compare the spot and the
 * state left in Search with worked numbers or with a simple walk written out in the test. The
 * colour tests cover displayColorFor and the counter it advances through a reference, and the last
 * test covers clipping a segment in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/ChildPlacement.h"
#include "editor/SegmentClip.h"
#include "theme/ThemeTable.h"

namespace cp = child_placement;
namespace tt = theme_table;

// The last two arguments are half sizes: 40 and 10 around (100, 50) give x from 60 to 140 and y
// from 40 to 60, with the borders themselves outside.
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
    // 51 failures at 320 plus one success at 410; the spot is then x = 10 + 410 = 420.
    EXPECT_EQ(calls, 52);
    EXPECT_FLOAT_EQ(search.distance, 410);
    EXPECT_FLOAT_EQ(spot.x, 420);
    EXPECT_FLOAT_EQ(spot.y, 20);
}

TEST(ChildPlacementTest, RememberedDirectionsLandWhereAPlainWalkLands) {
    // The search remembers directions found taken on a ring; it must draw the same angles and
    // return the same point as trying every candidate afresh, and ask once per direction and ring.
    // Crowded: a field of boxes around the parent, so rings fail and widen.
    std::vector<eng::Vec2> boxes;
    // A fixed seed and plain modulo give the same field on every platform, which the standard
    // distributions do not promise.
    std::mt19937 field(7);
    for (int i = 0; i < 400; ++i) {
        boxes.emplace_back(static_cast<float>(field() % 1600) - 800,
                           static_cast<float>(field() % 1600) - 800);
    }
    const auto isTaken = [&](eng::Vec2 p) {
        return std::any_of(boxes.begin(), boxes.end(), [&](eng::Vec2 b) {
            return cp::boxesOverlap(p, eng::Size(60, 20), b, eng::Size(60, 20));
        });
    };
    struct Case {
        const char* name;
        int directions;  // how many different angles the draws take
        float base;
    };
    for (const Case& c : {Case{"branch spread", 70, 12.34f}, Case{"around the root", 360, 0},
                          Case{"more than the table keeps", 5000, 0.5f}}) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            // Equal seeds give both walks the same sequence of angles, so a difference must come
            // from the search.
            std::mt19937 a(seed), b(seed);
            const auto angle = [&c](std::mt19937& g) {
                // With 5000 directions the step is 0.07, so the angles run from 0.5 to about 350.4
                // and stay within one turn without repeating a direction.
                return c.base + static_cast<float>(g() % static_cast<uint32_t>(c.directions)) *
                                    (c.directions > 360 ? 0.07f : 1.0f);
            };
            // Starting with some tries already used checks that a search can go on partway through
            // a ring: seed 20 leaves 31 tries on the first one.
            cp::Search plain{eng::Vec2(3, -4), 120, 90, 50, static_cast<int>(seed % 40)};
            eng::Vec2 expected;
            // Ends because the boxes fill a bounded field and the ring grows until it leaves it.
            for (;;) {  // the rule without memory
                ++plain.attempts;
                const eng::Vec2 candidate = cp::pointOnRing(plain.parent, angle(a), plain.distance);
                if (!isTaken(candidate)) {
                    expected = candidate;
                    break;
                }
                // The count is raised before this test, so a ring started at 0 widens after its
                // 51st failure, not its 50th.
                if (plain.attempts > plain.attemptsPerRing) {
                    plain.attempts = 0;
                    plain.distance += plain.ringGrowth;
                }
            }
            cp::Search search{eng::Vec2(3, -4), 120, 90, 50, static_cast<int>(seed % 40)};
            std::set<std::pair<float, float>> asked;
            bool askedTwice = false;
            const eng::Vec2 spot = cp::findFreeSpot(
                search, [&] { return angle(b); },
                [&](eng::Vec2 p) {
                    // emplace reports false for a point already in the set; the same angle and
                    // distance give exactly the same floats, so exact keys work.
                    askedTwice |= !asked.emplace(p.x, p.y).second;
                    return isTaken(p);
                });
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            // Compared exactly, since both sides should do the same arithmetic on the same angle.
            EXPECT_EQ(spot.x, expected.x);
            EXPECT_EQ(spot.y, expected.y);
            EXPECT_EQ(search.attempts, plain.attempts);
            EXPECT_EQ(search.distance, plain.distance);
            // One more draw from each generator matches when both have advanced equally far;
            // skipping the draw for a remembered direction would break this.
            EXPECT_EQ(a(), b());  // as many angles drawn
            // With 5000 directions a repeated question is allowed, but the result must still
            // match.
            if (c.directions <= 360) {
                EXPECT_FALSE(askedTwice);
            }
        }
    }
}

TEST(ChildPlacementTest, PointOnRingFollowsTheAngle) {
    const eng::Vec2 p = cp::pointOnRing(eng::Vec2(0, 0), 90, 250);
    // The angle is in degrees; the cosine of 90 degrees is not exactly 0 in floating point, hence
    // the tolerance.
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_FLOAT_EQ(p.y, 250);
}

TEST(ThemeColorRuleTest, EachRuleGivesItsColour) {
    const int parentColor = 7;
    struct Case {
        tt::NodeColorRule rule;
        int level;
        // A pointer, so that null can stand for having no parent colour.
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
        // Set afresh for each case; none of them is a first-level Branch node, so the counter must
        // come back as 4.
        int counter = 4;
        EXPECT_EQ(tt::displayColorFor(c.rule, c.level, tt::kLevelColorCount, 9, c.parent, counter),
                  c.expected);
        EXPECT_EQ(counter, 4);
    }
}

TEST(ThemeColorRuleTest, FirstLevelNodesCountThroughTheBranchColoursAndWrap) {
    // The colour returned is the counter's value before it moves on: 11, then 12, then back to 0,
    // so 0 to 12 are all used.
    int counter = 11;
    EXPECT_EQ(tt::displayColorFor(tt::NodeColorRule::Branch, 1, 12, 5, nullptr, counter), 11);
    EXPECT_EQ(tt::displayColorFor(tt::NodeColorRule::Branch, 1, 12, 5, nullptr, counter), 12);
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(tt::displayColorFor(tt::NodeColorRule::Branch, 1, 12, 5, nullptr, counter), 0);
}

TEST(SegmentClipTest, KeepsThePartInsideTheBox) {
    struct Case {
        eng::Vec2 a, b;
        bool kept;
        eng::Vec2 ca, cb;
    };
    // The fourth case lies on y = x + 150, which is already at 150 when x reaches 0, so it passes
    // the top left corner although the bounding boxes overlap.
    const Case cases[] = {
        {{10, 10}, {20, 20}, true, {10, 10}, {20, 20}},          // wholly inside
        {{-50, 50}, {150, 50}, true, {0, 50}, {100, 50}},        // across, both ends cut
        {{-50, -10}, {150, -10}, false, {}, {}},                 // below, parallel
        {{-100, 50}, {50, 200}, false, {}, {}},                  // its box meets the box, the line does not
        {{50, 50}, {50, 300}, true, {50, 50}, {50, 100}},        // vertical, one end out
        {{100, 100}, {200, 200}, true, {100, 100}, {100, 100}},  // touching a corner
    };
    for (const Case& c : cases) {
        // The call moves the ends it is given, so it works on copies and the case stays intact for
        // the failure message.
        eng::Vec2 a = c.a, b = c.b;
        ASSERT_EQ(clipSegmentToBox(a, b, 0, 0, 100, 100), c.kept) << c.a.x << "," << c.a.y;
        // For a rejected segment the ends are left unchecked, so callers should not rely on them.
        if (!c.kept) continue;
        EXPECT_NEAR(a.x, c.ca.x, 1e-3);
        EXPECT_NEAR(a.y, c.ca.y, 1e-3);
        EXPECT_NEAR(b.x, c.cb.x, 1e-3);
        EXPECT_NEAR(b.y, c.cb.y, 1e-3);
    }
}
