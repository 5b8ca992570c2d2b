/*
 * Opens the sample map once, then applies each theme in turn and, under each theme, each line
 * style. Node colours are compared with a separate calculation of the expected index, and that
 * index also picks the texture a node's body must have. The drawn lines are then matched to the
 * nodes by position in the draw lists, so the check depends on lines being emitted in the order of
 * allNodes.
 */
#include <cmath>
#include <vector>

#include "engine/DrawNode.h"
#include "engine/LayerColor.h"
#include "tests/editor/EditorFixture.h"
#include "theme/LineColors.h"
#include "theme/ThemeTable.h"

namespace {

namespace lc = line_colors;
namespace tt = theme_table;

// The sample map of a fresh data directory, switched through every theme and line style.
class ThemeScenarioTest : public EditorTest {};

// Call this once per node in allNodes order, with a counter that starts at 1 for each theme,
// because first-level nodes take their colours from it in turn.
int expectedColour(int theme, const SprtNode* n, int& branchCounter) {
    if (n->isRoot) return 0;
    switch (theme) {
        case tt::kFollowColor:
            if (n->level == 1) {
                const int c = branchCounter++;
                // The twelfth branch gets 12, the thirteenth gets 0 and the fourteenth gets 1.
                // Deeper nodes leave the counter alone.
                if (branchCounter == 13) branchCounter = 0;
                return c;
            }
            return n->parent->displayColorId;
        case tt::kLevelColor:
            // Level 12 stays 12 and level 13 becomes 1.
            return n->level > 12 ? n->level - 12 : n->level;
        case tt::kGrayScale:
        case tt::kNightMode:
            return 12;
        case tt::kNoBorder:
            return -1;
        default:
            return n->colorId;
    }
}

TEST_F(ThemeScenarioTest, EveryThemeAndLineStyleUsesTheTables) {
    const int sample = db()->getLastRowID_MAP();
    ASSERT_GE(sample, 1);
    HelloWorld* editor = openMap(sample);
    ASSERT_EQ(editor->allNodes.size(), 26u);
    EXPECT_EQ(editor->currentTheme, tt::kNoTheme);
    EXPECT_EQ(editor->lineType, lc::kCurved);
    editor->cullLinesToWindow = false;  // check every line, on screen or not

    for (const tt::Theme& theme : tt::kThemes) {
        SCOPED_TRACE(theme.name);
        editor->changeTheme(theme.id);
        EXPECT_EQ(editor->backgroundLayer->getColor(), theme.background);
        int counter = 1;
        for (const auto& n : editor->allNodes) {
            const int c = expectedColour(theme.id, n.get(), counter);
            EXPECT_EQ(n->displayColorId, c) << n->title;
            EXPECT_EQ(n->textureColorId, c) << n->title;
            if (!n->isRoot) {
                // A node off screen takes the theme's texture when its look is built later.
                n->ensureVisuals();
                const auto& list =
                    theme.filledNodes ? app()->textures.nodeFillTextures : app()->textures.nodeTextures;
                // The lists are offset by one, so the borderless theme's -1 reads entry 0 and
                // colour 12 reads entry 13.
                EXPECT_EQ(n->body->getTexture(), list[static_cast<size_t>(c + 1)].get()) << n->title;
            }
        }

        for (const lc::LineStyle& style : lc::kLineStyles) {
            SCOPED_TRACE(style.name);
            editor->changeLineType(style.id);
            const auto& segments = editor->linesDrawNode->getSegments();
            const auto& dots = editor->linesDrawNode->getDots();
            size_t line = 0, dot = 0;
            for (const auto& n : editor->allNodes) {
                if (n->isRoot) continue;
                const eng::Color4F colour(lc::lineColorFor(n->textureColorId));
                if (style.id == lc::kStraight) {
                    ASSERT_LT(line, segments.size());
                    EXPECT_EQ(segments[line].to, n->getPosition());
                    EXPECT_EQ(segments[line].color, colour) << n->title;
                    ++line;
                } else {
                    const float length = n->parent->getPosition().distance(n->getPosition());
                    // A line as long as childDistance has 40 dots and one half as long has 20.
                    // Fractions are cut off, and coincident nodes give none.
                    const size_t count =
                        static_cast<size_t>(static_cast<double>(length) * 40 / editor->childDistance);
                    for (size_t i = 0; i < count; ++i, ++dot) {
                        ASSERT_LT(dot, dots.size());
                        EXPECT_EQ(dots[dot].color, colour) << n->title;
                    }
                }
            }
            // Both totals must match exactly, so leftover lines fail too: a straight style may
            // leave no dots, and the others no segments.
            EXPECT_EQ(line, segments.size());
            EXPECT_EQ(dot, dots.size());
        }
    }
}

}  // namespace
