/*
 * Checks how the editor draws connecting lines and how themes colour nodes, lines and the
 * background. Tests build a small map, open it, change the line type or theme, and then read the
 * result from the draw node's dots and segments or from the sprites' textures and colours. A
 * node's own colour, the colour a theme displays and the texture colour in use are separate
 * values, and lines take theirs from the last. Textures are compared by pointer with those held by
 * the app, so a match means the very same texture.
 */
#include <cmath>
#include <string>

#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/TextureCache.h"
#include "tests/editor/EditorFixture.h"
#include "theme/LineColors.h"
#include "theme/ThemeTable.h"

namespace {

namespace lc = line_colors;
namespace tt = theme_table;

eng::Color4F rgb(int r, int g, int b) {
    // The casts are needed because narrowing a non-constant int inside braces does not compile.
    return eng::Color4F(
        eng::Color3B{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)});
}

class LinesThemesTest : public EditorTest {
protected:
    // The texture arrays are shifted by one so that colour -1 has a place: -1 is at index 0, 0 at
    // 1 and 12 at 13. Anything below -1 would turn into a huge index. The three helpers below
    // count the same way.
    eng::Texture2D* fill(int color) {
        return app()->textures.nodeFillTextures[static_cast<size_t>(color + 1)].get();
    }
    eng::Texture2D* outline(int color) {
        return app()->textures.nodeTextures[static_cast<size_t>(color + 1)].get();
    }
    eng::Texture2D* capFill(int color) {
        return app()->textures.halfCircleFillTextures[static_cast<size_t>(color + 1)].get();
    }
    eng::Texture2D* capOutline(int color) {
        return app()->textures.halfCircleTextures[static_cast<size_t>(color + 1)].get();
    }

    // A root with one child at the given offset from it.
    HelloWorld* openPair(float dx, float dy, int color = 3) {
        // Each call adds a map of its own, so it can be used in a loop; the child has id 1 in
        // every one.
        const int map = addMap("Pair");
        addNode(map, 1, 0, 1, centre().x + dx, centre().y + dy, "child", color);
        return openMap(map);
    }
};

TEST_F(LinesThemesTest, LineColourTableCoversEveryColourId) {
    struct Case {
        int id;
        eng::Color3B colour;
    };
    // Only 1 to 11 have a colour of their own. The ids -1, 0 and 12, and those past the table,
    // give the same grey.
    const Case cases[] = {
        {-1, {200, 200, 200}}, {0, {200, 200, 200}},  {1, {95, 190, 95}},    {2, {250, 150, 76}},
        {3, {85, 180, 230}},   {4, {230, 230, 97}},   {5, {95, 124, 236}},   {6, {245, 90, 95}},
        {7, {85, 230, 150}},   {8, {170, 100, 230}},  {9, {240, 94, 150}},   {10, {240, 115, 240}},
        {11, {130, 75, 75}},   {12, {200, 200, 200}}, {13, {200, 200, 200}}, {99, {200, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(lc::lineColorFor(c.id), c.colour);
    }
}

TEST_F(LinesThemesTest, LinesTakeTheChildsTextureColourAndADraggedNodeIsGrey) {
    HelloWorld* editor = openPair(300, 0, 3);
    // Dots carry their colour, so a dotted line lets the line colour be read back from the draw
    // node.
    editor->changeLineType(lc::kDotted);
    ASSERT_FALSE(editor->linesDrawNode->getDots().empty());
    for (const auto& d : editor->linesDrawNode->getDots()) EXPECT_EQ(d.color, rgb(85, 180, 230));

    SprtNode* child = editor->getNodeWithID(1);
    child->lock();
    EXPECT_EQ(child->textureColorId, tt::kLockedColor);
    EXPECT_EQ(child->titleLabel->getColor(), eng::Color3B::white());
    // The dots on the draw node are those of the last drawing, so the line is drawn again before
    // its colour is compared with the locked one.
    editor->drawLines();
    for (const auto& d : editor->linesDrawNode->getDots()) EXPECT_EQ(d.color, rgb(200, 200, 200));
    child->unlock();
    EXPECT_EQ(child->textureColorId, 3);
    EXPECT_EQ(child->titleLabel->getColor(), eng::Color3B::black());
}

TEST_F(LinesThemesTest, StraightLineIsOneSegmentFromParentToChild) {
    HelloWorld* editor = openPair(300, 100);
    editor->changeLineType(lc::kStraight);
    const auto& segments = editor->linesDrawNode->getSegments();
    // One segment and no dots shows that the earlier drawing was replaced, not added to.
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_TRUE(editor->linesDrawNode->getDots().empty());
    EXPECT_EQ(segments[0].from, editor->rootNode->getPosition());
    EXPECT_EQ(segments[0].to, editor->getNodeWithID(1)->getPosition());
    EXPECT_FLOAT_EQ(segments[0].radius, 2.0f);
    // The line type is also saved, under one key for all maps; -9 is what a missing key would
    // give.
    EXPECT_EQ(settings()->getIntegerForKey("CURRENT_LINE_TYPE", -9), lc::kStraight);
}

TEST_F(LinesThemesTest, DottedAndCurvedRowsFollowTheChildDistance) {
    struct Case {
        int lineType;
        float distance;
        int dots;
        float radius;
    };
    // 40 dots per child distance (320 on a phone); closer than 320 / 40 gives none.
    const Case cases[] = {
        {lc::kCurved, 400, 50, 3.2f}, {lc::kDotted, 400, 50, 2.6f}, {lc::kCurved, 8, 1, 3.2f},
        {lc::kCurved, 7, 0, 3.2f},    {lc::kDotted, 7, 0, 2.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.lineType << " distance " << c.distance);
        HelloWorld* editor = openPair(c.distance, 0);
        // The dot counts in the table hold only for this child distance.
        ASSERT_FLOAT_EQ(editor->childDistance, 320);
        editor->changeLineType(c.lineType);
        const auto& dots = editor->linesDrawNode->getDots();
        // The count is cut to a whole number: 400 * 40 / 320 = 50, 8 * 40 / 320 = 1, and 7 * 40 /
        // 320 = 0.875 gives 0.
        ASSERT_EQ(static_cast<int>(dots.size()), c.dots);
        const eng::Vec2 from = editor->rootNode->getPosition();
        const eng::Vec2 to = editor->getNodeWithID(1)->getPosition();
        // With no dots there is nothing to divide by, and the loop below does not run.
        const float step = c.dots ? c.distance / c.dots : 0;
        for (int i = 0; i < c.dots; ++i) {
            const auto& d = dots[static_cast<size_t>(i)];
            // Dot 0 sits on the parent's centre. At distance 400 the step is 8, so dot 49, the
            // last, is at 392.
            EXPECT_NEAR(d.centre.x, from.x + step * i, 1e-3);
            // The phase follows the dot's index, not its distance, so the wave starts at zero on
            // the parent and first peaks near dot 12 (0.13 * 12 = 1.56).
            const float wave = c.lineType == lc::kCurved ? 10 * std::sin(0.13f * i) : 0.0f;
            EXPECT_NEAR(d.centre.y, from.y + wave, 1e-3);
            EXPECT_FLOAT_EQ(d.radius, c.radius);
        }
        // The row stops one step short of the child.
        if (c.dots > 0) {
            EXPECT_NEAR(dots.back().centre.x, to.x - step, 1e-3);
        }
    }
}

TEST_F(LinesThemesTest, CurvedWaveIsVerticalWhateverTheDirection) {
    HelloWorld* editor = openPair(-240, -240);
    editor->changeLineType(lc::kCurved);
    const auto& dots = editor->linesDrawNode->getDots();
    const eng::Vec2 from = editor->rootNode->getPosition();
    // The diagonal is about 339.4 long, and 339.4 * 40 / 320 = 42.4 is cut to 42 dots.
    const int count = static_cast<int>(std::sqrt(2.0) * 240 * 40 / 320);
    ASSERT_EQ(static_cast<int>(dots.size()), count);
    const double step = std::sqrt(2.0) * 240 / count;
    for (int i = 0; i < count; ++i) {
        // The share of the distance on one axis, about 5.7 per dot. The wave is added to y alone,
        // so x stays on the straight line even though this line is diagonal.
        const double along = step * i / std::sqrt(2.0);
        EXPECT_NEAR(dots[static_cast<size_t>(i)].centre.x, from.x - along, 1e-2);
        EXPECT_NEAR(dots[static_cast<size_t>(i)].centre.y, from.y - along + 10 * std::sin(0.13 * i), 1e-2);
    }
}

TEST_F(LinesThemesTest, FollowColorCountsBranchesAndWrapsAfterTwelve) {
    const int map = addMap("Branches");
    const eng::Vec2 c = centre();
    for (int i = 1; i <= 14; ++i) {
        const double a = i * 2 * M_PI / 14;
        // Every node is stored with colour 5, so apart from branch 5 a matching colour can only
        // have come from the theme.
        addNode(map, i, 0, 1, c.x + 300 * static_cast<float>(std::cos(a)),
                c.y + 300 * static_cast<float>(std::sin(a)), numbered("b", i), 5);
    }
    // Second-level nodes take the colour of their branch: node 15 gets 0 from branch 13, and node
    // 16 gets 1 from branch 1.
    addNode(map, 15, 13, 2, c.x + 50, c.y + 50, "under13", 5);
    addNode(map, 16, 1, 2, c.x - 50, c.y - 50, "under1", 5);
    HelloWorld* editor = openMap(map);
    editor->changeTheme(tt::kFollowColor);

    // The cycle has thirteen values, as 0 follows 12: branch 13 gets 0 and branch 14 starts again
    // at 1.
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 1};
    for (int i = 1; i <= 14; ++i) {
        SCOPED_TRACE(i);
        SprtNode* n = editor->getNodeWithID(i);
        EXPECT_EQ(n->displayColorId, expected[i - 1]);
        EXPECT_EQ(n->textureColorId, expected[i - 1]);
        EXPECT_EQ(n->body->getTexture(), fill(expected[i - 1]));
        EXPECT_EQ(n->rightCap->getTexture(), capFill(expected[i - 1]));
    }
    EXPECT_EQ(editor->getNodeWithID(15)->displayColorId, 0);
    EXPECT_EQ(editor->getNodeWithID(16)->displayColorId, 1);
    EXPECT_EQ(editor->getLineColor(editor->getNodeWithID(13)), rgb(200, 200, 200));
    EXPECT_EQ(editor->rootNode->displayColorId, 0);
    EXPECT_EQ(editor->rootNode->body->getTexture(), fill(0));

    // A chosen colour shows at once, the next theme change gives the branch colour back, and
    // "No Theme" keeps the choice.
    SprtNode* second = editor->getNodeWithID(2);
    second->changeNodeColor(7);
    EXPECT_EQ(second->textureColorId, 7);
    editor->changeTheme(tt::kFollowColor);
    EXPECT_EQ(second->textureColorId, 2);
    editor->changeTheme(tt::kNoTheme);
    EXPECT_EQ(second->textureColorId, 7);
    // "No Theme" draws with the outline textures, where the colour-following theme used the filled
    // ones, so the body and caps change texture as well as colour.
    EXPECT_EQ(second->body->getTexture(), outline(7));
    EXPECT_EQ(second->leftCap->getTexture(), capOutline(7));
}

TEST_F(LinesThemesTest, LevelColorWrapsAboveTwelve) {
    const int map = addMap("Deep");
    const eng::Vec2 c = centre();
    for (int level = 1; level <= 13; ++level) {
        // A single chain in which each node is the child of the one before, so ids and levels are
        // the same numbers.
        addNode(map, level, level - 1, level, c.x + 20 * level, c.y + 20 * level, numbered("l", level), 5);
    }
    HelloWorld* editor = openMap(map);
    editor->changeTheme(tt::kLevelColor);
    for (int level = 1; level <= 13; ++level) {
        SCOPED_TRACE(level);
        // Unlike the branch colours, this cycle skips 0: level 13 goes straight back to 1.
        const int colour = level > 12 ? level - 12 : level;
        EXPECT_EQ(editor->getNodeWithID(level)->displayColorId, colour);
        EXPECT_EQ(editor->getNodeWithID(level)->body->getTexture(), fill(colour));
    }
}

TEST_F(LinesThemesTest, OnlyNightModeChangesTheBackground) {
    HelloWorld* editor = openPair(300, 0);
    // Differs from every background colour expected below, so finding it afterwards means the
    // theme change left the background alone.
    const eng::Color3B marker{1, 2, 3};
    struct Case {
        int from, to;
        bool expectMarker;
        eng::Color3B colour;
    };
    // Entering night mode, even from itself, paints black, and leaving it paints the light grey.
    // Between other themes the background is not touched.
    const Case cases[] = {
        {tt::kFollowColor, tt::kLevelColor, true, marker},
        {tt::kGrayScale, tt::kNoBorder, true, marker},
        {tt::kNoTheme, tt::kNightMode, false, {0, 0, 0}},
        {tt::kNightMode, tt::kNoTheme, false, {230, 230, 230}},
        {tt::kNightMode, tt::kNightMode, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // The starting theme is set directly, without applying it. The marker must go on before
        // changeTheme, or it would hide what the change painted.
        editor->currentTheme = c.from;
        editor->backgroundLayer->setColor(marker);
        editor->changeTheme(c.to);
        EXPECT_EQ(editor->backgroundLayer->getColor(), c.colour);
    }
}

TEST_F(LinesThemesTest, RootAndNodeLookPerTheme) {
    HelloWorld* editor = openPair(300, 0, 3);
    SprtNode* root = editor->rootNode;
    SprtNode* child = editor->getNodeWithID(1);
    // The cache hands back the same texture for the same image, which is what makes the pointer
    // comparison below work.
    eng::Texture2D* gray = eng::TextureCache::getInstance()->addImage(app()->getImg("oval_node_0_GRAY"));
    ASSERT_NE(gray, nullptr);
    struct Case {
        int theme;
        eng::Texture2D* rootBody;
        eng::Color3B rootTitle;
        int childColour;
        bool childFilled;
    };
    // The child is the first branch and on level 1, so both colour themes give it 1. Its stored 3
    // returns only in the last row, after five other themes, which shows that themes do not
    // overwrite the stored colour.
    const Case cases[] = {
        {tt::kFollowColor, fill(0), {255, 255, 255}, 1, true},
        {tt::kLevelColor, fill(0), {255, 255, 255}, 1, true},
        {tt::kGrayScale, gray, {255, 255, 255}, 12, false},
        {tt::kNightMode, gray, {255, 255, 255}, 12, false},
        {tt::kNoBorder, fill(-1), {255, 0, 0}, -1, false},
        {tt::kNoTheme, fill(0), {255, 255, 255}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        editor->changeTheme(c.theme);
        // The root's display colour stays 0 even where its body uses the grey texture or the one
        // for -1.
        EXPECT_EQ(root->displayColorId, 0);
        EXPECT_EQ(root->body->getTexture(), c.rootBody);
        EXPECT_EQ(root->titleLabel->getColor(), c.rootTitle);
        EXPECT_EQ(child->displayColorId, c.childColour);
        EXPECT_EQ(child->body->getTexture(), c.childFilled ? fill(c.childColour) : outline(c.childColour));
        EXPECT_EQ(child->titleLabel->getColor(), eng::Color3B::black());
        // The theme is saved per map, so the key carries the current map's id.
        EXPECT_EQ(settings()->getIntegerForKey(
                      AppManager::keyWithId("CURRENT_THEME_%d", app()->session.currentMapId), -9),
                  c.theme);
    }
}

TEST_F(LinesThemesTest, NewMapStartsWithNoThemeAndExistingMapsWithTheirOwn) {
    const int map = addMap("Stored theme");
    // Both settings must be in place before the map is opened, because the editor takes its theme
    // and line type from them then.
    settings()->setIntegerForKey(AppManager::keyWithId("CURRENT_THEME_%d", map), tt::kGrayScale);
    settings()->setIntegerForKey("CURRENT_LINE_TYPE", lc::kDotted);
    HelloWorld* editor = openMap(map);
    EXPECT_EQ(editor->currentTheme, tt::kGrayScale);
    EXPECT_EQ(editor->lineType, lc::kDotted);
    EXPECT_EQ(editor->rootNode->body->getTexture(),
              eng::TextureCache::getInstance()->addImage(app()->getImg("oval_node_0_GRAY")));

    // A map without a stored theme, and a brand-new map, start with "No Theme".
    EXPECT_EQ(openMap(addMap("Unthemed"))->currentTheme, tt::kNoTheme);
    // This map still has the grey theme stored, so getting "No Theme" shows that the flag outranks
    // the stored value. Opening also clears the flag, so the next map opened is not taken for a
    // new one.
    app()->session.newMapFlag = true;
    app()->session.currentMapId = map;
    editor = openMap(map);
    EXPECT_EQ(editor->currentTheme, tt::kNoTheme);
    EXPECT_FALSE(app()->session.newMapFlag);
    // The new map's type is stored as -1; the fallback of -9 tells that apart from a key that was
    // never written.
    EXPECT_EQ(settings()->getIntegerForKey(AppManager::keyWithId("MAP_TYPE_%d", editor->nextMapId), -9), -1);
}

}  // namespace
