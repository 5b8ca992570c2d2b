/*
 * Checks how the tree view looks, from colour ids and captions down to drawn pixels. The colour,
 * caption and matching functions are run through tables of inputs and expected results, while
 * trees built from short hierarchy texts are recoloured, moved or scaled and then read back
 * through their nodes' fields. Where only real drawing can tell, the whole tree is rendered off
 * screen and a single pixel is compared.
 */
#include <cairo.h>

#include <cstdint>
#include <cstring>

#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/RenderTexture.h"
#include "startree/StarTreeColors.h"
#include "startree/StarTreeText.h"
#include "tests/startree/StarTreeFixture.h"

namespace sc = star_colors;
namespace st = star_text;

namespace {

// The tree drawn into a 1280 x 720 picture: the ARGB pixel at window point (x, y), y up; 0 when
// the picture could not be made.
uint32_t pixelOfTree(StarTree* tree, int x, int y) {
    auto picture = eng::RenderTexture::create(1280, 720);
    picture->drawNode(tree);
    picture->end();
    cairo_surface_t* s = picture->getSurface();
    EXPECT_NE(s, nullptr);
    // A failed EXPECT only records the failure and carries on, so the null surface still has to be
    // turned away before its data is read.
    if (!s) return 0;
    // Cairo stores the top row first, so y is flipped: y = 300 reads row 420. Valid y runs from 1
    // to 720, as 0 would land one row past the end. The stride is used because a row may be wider
    // than its pixels.
    const unsigned char* row =
        cairo_image_surface_get_data(s) + (720 - y) * cairo_image_surface_get_stride(s);
    uint32_t px;
    // The four bytes form one native-endian word, so alpha is in the top 8 bits and blue in the
    // lowest whatever the machine's byte order.
    std::memcpy(&px, row + x * 4, 4);
    return px;
}

}  // namespace

TEST_F(StarTreeTest, ColourTable) {
    struct Case {
        int id;
        eng::Color3B rgb;
    };
    // Ids on both sides of the gaps are tried: 13, 100 and 101 have colours of their own, while
    // -1, 14 and 99 fall back to the same mid grey.
    for (const Case& c :
         {Case{0, {255, 255, 255}}, Case{1, {95, 190, 95}}, Case{6, {245, 90, 95}}, Case{12, {200, 200, 200}},
          Case{13, {255, 0, 0}}, Case{100, {244, 244, 244}}, Case{101, {30, 30, 30}},
          Case{-1, {150, 150, 150}}, Case{14, {150, 150, 150}}, Case{99, {150, 150, 150}}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(sc::getCCC3(c.id), c.rgb);
        EXPECT_EQ(sc::getColorWithID(c.id), eng::Color4F(c.rgb, 1));
    }
}

TEST_F(StarTreeTest, ThemeZeroCyclesTwelveBranchColours) {
    // Fourteen children are two more than the cycle of twelve, so the 13th and 14th show it
    // starting over at 1 and 2.
    std::vector<Rec> recs = rootWith(14);
    recs.push_back({"1.2.1", "deep"});
    StarTree* tree = treeFromText(text(recs));
    tree->changeTheme(0);
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2};
    for (int i = 0; i < 14; ++i) {
        StarTreeNode* c = named(tree, numbered("c", i + 1));
        EXPECT_EQ(c->lineColorId, expected[i]) << i;
        EXPECT_EQ(c->getColor(), sc::getCCC3(expected[i])) << i;
    }
    EXPECT_EQ(named(tree, "deep")->lineColorId, 2);  // its parent's
}

TEST_F(StarTreeTest, SixThemes) {
    // A and A1 are given colour ids 0 and 6, which show up as line colours only in theme 5; the
    // other themes replace them.
    StarTree* tree = treeFromText(text({{"1", "Root"}, {"1.1", "A", 0}, {"1.1.1", "A1", 6}}));
    StarTreeNode* a = named(tree, "A");
    StarTreeNode* a1 = named(tree, "A1");
    const eng::Color3B grey{230, 230, 230};
    struct Case {
        int theme;
        int aLine, a1Line;
        eng::Color3B aSprite, caption, background;
    };
    const Case cases[] = {
        {0, 1, 1, sc::getCCC3(1), eng::Color3B::white(), grey},
        {1, 1, 2, sc::getCCC3(1), eng::Color3B::white(), grey},
        {2, -1, -1, {150, 150, 150}, eng::Color3B::white(), grey},
        {3, -1, -1, {150, 150, 150}, eng::Color3B::white(), eng::Color3B::black()},
        {4, -1, -1, grey, eng::Color3B::black(), grey},
        {5, 0, 6, {255, 255, 255}, eng::Color3B::white(), grey},  // colour id 0: white on white
    };
    // One tree goes through the themes in turn, so each change must also undo the one before: the
    // black background of theme 3 turns grey again in theme 4, and theme 4's black captions turn
    // white in theme 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        tree->changeTheme(c.theme);
        EXPECT_EQ(tree->theme, c.theme);
        EXPECT_EQ(a->lineColorId, c.aLine);
        EXPECT_EQ(a1->lineColorId, c.a1Line);
        EXPECT_EQ(a->getColor(), c.aSprite);
        EXPECT_EQ(a->titleLabel->getColor(), c.caption);
        EXPECT_EQ(tree->backgroundLayer->getColor(), c.background);
        // The root stays red with a white caption.
        EXPECT_EQ(tree->rootNode->getColor(), sc::kRootColor);
        EXPECT_EQ(tree->rootNode->titleLabel->getColor(), eng::Color3B::white());
        // The line to A1 takes A1's line colour.
        bool found = false;
        // The line is recognised by its end point, which must equal A1's position exactly. Without
        // the found flag, a tree that drew no such line would pass.
        for (const auto& s : tree->linesDrawNode->getSegments()) {
            if (s.to == a1->getPosition()) {
                EXPECT_EQ(s.color, sc::getColorWithID(c.a1Line));
                found = true;
            }
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(StarTreeTest, LineColours) {
    struct Case {
        int theme;
        bool parentHighlighted, onPath;
        int line, expected;
    };
    // In theme 0 a highlighted parent gives 13 even on a search path, and the path alone gives
    // 100. Theme 3 gives 101 to a plain line despite its own 5. In themes 4 and 1 the highlighted
    // parent changes nothing: -1 and 3 come back as they went in.
    for (const Case& c :
         {Case{0, false, true, 5, 100}, Case{3, false, false, 5, 101}, Case{0, true, true, 5, 13},
          Case{4, true, false, -1, -1}, Case{1, true, false, 3, 3}}) {
        EXPECT_EQ(sc::lineColorIdForLine(c.theme, c.parentHighlighted, c.onPath, c.line), c.expected);
    }
}

TEST_F(StarTreeTest, CaptionsCutAtWholeCharacters) {
    const std::string ae = "\xC3\xA4";  // two bytes
    std::string nineAe;
    for (int i = 0; i < 9; ++i) nineAe += ae;
    struct Case {
        const char* name;
        std::string title, note;
        bool treeShown;
        int mapType;
        std::string expected;
    };
    // Plain captions hold at most 18 bytes: "a" plus nine two-byte characters is 19, and the ninth
    // would straddle the limit, so 17 bytes remain. With a day in front the title gets 12 bytes,
    // not counting the day: "Anniversary " is exactly 12, and "ab" plus five characters is 12 as
    // well.
    const Case cases[] = {
        {"short", "Plan", "", false, -1, "Plan"},
        {"cut to 18 bytes", "Abcdefghijklmnopqrstuvwxyz", "", false, -1, "Abcdefghijklmnopqr"},
        {"18 bytes of whole characters", nineAe + ae, "", false, -1, nineAe},
        {"a character across byte 18 is left out", "a" + nineAe, "", false, -1, "a" + nineAe.substr(0, 16)},
        {"a map of days", "Anniversary party!", "21", true, 1, "21st Anniversary "},
        {"days: a note of a space keeps the plain caption", "Party", " ", true, 1, "Party"},
        {"days only while the map opens as a Star Tree", "Party", "3", false, 1, "Party"},
        {"days only for map type 1", "Party", "3", true, 2, "Party"},
        {"a day with the 12-byte cut at a character", "ab" + nineAe, "2", true, 1,
         "2nd ab" + nineAe.substr(0, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(st::caption(c.title, c.note, c.treeShown, c.mapType), c.expected);
    }
    // The node shows the caption.
    StarTree* tree = treeFromText(text({{"1", "Root"}, {"1.1", "Abcdefghijklmnopqrstuvwxyz"}}));
    EXPECT_EQ(tree->nodes[1]->caption, "Abcdefghijklmnopqr");
}

TEST_F(StarTreeTest, OrdinalSuffixes) {
    struct Case {
        int n;
        const char* s;
    };
    // 11, 12 and 13 take "th" despite their last digit, while 21, 22 and 23 go back to following
    // it.
    for (const Case& c : {Case{0, "th"}, Case{1, "st"}, Case{2, "nd"}, Case{3, "rd"}, Case{4, "th"},
                          Case{11, "th"}, Case{12, "th"}, Case{13, "th"}, Case{21, "st"}, Case{22, "nd"},
                          Case{23, "rd"}, Case{24, "th"}, Case{31, "st"}, Case{32, "th"}}) {
        EXPECT_STREQ(st::ordinalSuffix(c.n), c.s) << c.n;
    }
    // The day and month are added for a third argument of 3; with 2, or with the Star Tree flag
    // off, the title stays bare.
    EXPECT_EQ(st::detailsTitle("Ann", "7", 3, "June", true, 1), "Ann - 7th June");
    EXPECT_EQ(st::detailsTitle("Ann", "7", 2, "June", true, 1), "Ann");
    EXPECT_EQ(st::detailsTitle("Ann", "7", 3, "June", false, 1), "Ann");
}

TEST_F(StarTreeTest, WordStartsMatchIgnoringAsciiCase) {
    struct Case {
        const char* title;
        const char* needle;
        bool match;
    };
    // A match must begin a word, so "pl" inside "Apple" does not count, while a word after two
    // spaces does. Only the needle is lowered beforehand, so "PLAN" matches because the title's
    // case is ignored inside the function.
    for (const Case& c :
         {Case{"Plan trip", "pl", true}, Case{"My plan", "pl", true}, Case{"Apple", "pl", false},
          Case{"PLAN", "pl", true}, Case{"p", "pl", false}, Case{"x  play", "pl", true},
          Case{"\xC3\x84rger", "\xC3\xA4", false},  // non-ASCII: byte for byte
          Case{"\xC3\xA4rger", "\xC3\xA4", true}}) {
        EXPECT_EQ(st::matchesWordStart(c.title, st::lowerAscii(c.needle)), c.match) << c.title;
    }
    // High bytes are not letters to lower-case.
    EXPECT_EQ(st::lowerAscii("A\xC3\x84Z\xFF"), "a\xC3\x84z\xFF");
}

// Far nodes: no marks below half of full size (their fold state is kept), and a node a few
// pixels wide is drawn as a box in its colour.
// A node partly over the window's edge is drawn; one wholly off it costs nothing and draws
// nothing (its caption and marks included).
TEST_F(StarTreeTest, NodesAtTheWindowsEdgeStillDraw) {
    StarTree* tree = treeFromText(text({{"1", "Root"}, {"1.1", "A"}, {"1.2", "B"}}));
    StarTreeNode* a = named(tree, "A");
    StarTreeNode* b = named(tree, "B");
    // With the root hidden and A raised to the top, the opaque pixel read below can only be
    // credited to A.
    tree->rootNode->setVisible(false);
    a->applyScale(1);
    a->setLocalZOrder(10000);
    // Its centre just beyond the left edge: its right half is in the window.
    const float half = a->getContentSize().width / 2;
    // With a half width of 60, A would span -90 to 30, and the pixel is read at x = 15, well
    // inside the visible part.
    a->setPosition(-half / 2, 300);
    b->setPosition(-5000, 300);
    EXPECT_GT(pixelOfTree(tree, static_cast<int>(half / 4), 300) >> 24, 200u);  // opaque: the node's body
}

TEST_F(StarTreeTest, SmallNodesDrawSimply) {
    StarTree* tree = treeFromText(text({{"1", "Root"}, {"1.1", "A"}, {"1.1.1", "A1"}}));
    StarTreeNode* a = named(tree, "A");
    // The marks are dereferenced below, so the test stops here if A, which has a child, was given
    // none.
    ASSERT_TRUE(a->hasToggleMarks);
    a->applyScale(0.2f);
    // Shrinking hides the marks' shared parent and leaves each mark's own flag alone, so the fold
    // state is back as it was once the scale returns to 1.
    EXPECT_FALSE(a->collapseMark->getParent()->isVisible());
    EXPECT_TRUE(a->collapseMark->isVisible());
    a->applyScale(1);
    EXPECT_TRUE(a->collapseMark->getParent()->isVisible());

    StarTreeNode* a1 = named(tree, "A1");
    a1->setPosition(100, 100);
    a1->applyScale(0.1f);
    a1->setLocalZOrder(10000);
    const uint32_t px = pixelOfTree(tree, 100, 100);
    const eng::Color3B expected = a1->getColor();
    // Cairo's colour channels are premultiplied by alpha, so they match the node's colour only
    // where the box is opaque; the margin of 2 absorbs rounding.
    EXPECT_NEAR(static_cast<int>((px >> 16) & 0xFF), expected.r, 2);
    EXPECT_NEAR(static_cast<int>((px >> 8) & 0xFF), expected.g, 2);
    EXPECT_NEAR(static_cast<int>(px & 0xFF), expected.b, 2);
}
