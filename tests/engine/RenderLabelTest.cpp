/*
 * Builds text labels, measures them and draws them onto a Canvas, then reads the pixels back to
 * check placement, wrapping, colour and opacity. Layout reuse is checked through a build counter
 * that must rise once for a changed input and stay put for an unchanged one. The font tests ask
 * FontResolver for a Pango context and description and look at the face Pango really loads, so
 * their results depend on the fonts installed. The platform language is application-wide state,
 * which the Han test switches and finally sets to en.
 */
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>

#include "RenderTestSupport.h"
#include "engine/Application.h"
#include "engine/FontResolver.h"
#include "engine/Label.h"

using namespace eng;
using rendertest::Canvas;

namespace {

class RenderLabelTest : public rendertest::EngineTest {};

constexpr const char* kFont = "fonts/arial.ttf";

// Anchoring at the lower left corner while the position stays at its default puts the box at the
// canvas origin, so box coordinates can be read as canvas pixels. A zero in the box leaves that
// side to the text.
RefPtr<Label> boxed(const std::string& text, Size box, TextHAlignment h, TextVAlignment v) {
    auto label = Label::createWithTTF(text, kFont, 20, box, h, v);
    label->setAnchorPoint({0, 0});
    label->setColor(Color3B::black());
    return label;
}

TEST_F(RenderLabelTest, ContentSizeIsTheBoxOrTheText) {
    auto inBox = Label::createWithSystemFont("Hello", "Arial", 20, {200, 100});
    EXPECT_EQ(inBox->getContentSize(), Size(200, 100));

    auto free = Label::createWithSystemFont("Hello", "Arial", 20);
    // This single-line size at 20 pixels is the yardstick for the checks below, so the label must
    // not be changed before it is read.
    const Size one = free->getContentSize();
    EXPECT_GT(one.width, 20);
    EXPECT_LT(one.width, 100);
    EXPECT_GT(one.height, 18);  // a line of 20-pixel text
    EXPECT_LT(one.height, 30);

    // Width only: the box's width, the text's height.
    auto widthOnly = Label::createWithSystemFont("Hello", "Arial", 20, {200, 0});
    EXPECT_EQ(widthOnly->getContentSize(), Size(200, one.height));

    // Doubling the size roughly doubles the extent; two lines double the height.
    free->setSystemFontSize(40);
    EXPECT_NEAR(free->getContentSize().width, 2 * one.width, 3);
    // The size goes back to 20 first, so that only the number of lines differs from the measured
    // yardstick.
    free->setSystemFontSize(20);
    free->setString("Hello\nHello");
    EXPECT_NEAR(free->getContentSize().height, 2 * one.height, 3);
}

TEST_F(RenderLabelTest, AlignmentPlacesTheInkInTheBox) {
    const Size box(300, 150);
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
    };
    for (TextHAlignment h : {TextHAlignment::LEFT, TextHAlignment::CENTER, TextHAlignment::RIGHT}) {
        for (TextVAlignment v : {TextVAlignment::TOP, TextVAlignment::CENTER, TextVAlignment::BOTTOM}) {
            // The canvas is as large as the box, so the ink's distance from a canvas edge is its
            // distance from the box edge. Canvas counts y upwards, so TOP means a large y: above
            // 140 of 150.
            Canvas canvas(300, 150);
            auto label = boxed("Mind map", box, h, v);
            ASSERT_EQ(label->getContentSize(), box);
            canvas.draw(label.get());
            const Rect ink = canvas.inkBounds();
            // Without real ink the bounds checked below would say nothing about alignment, so a
            // blank drawing has to stop the test here.
            ASSERT_GT(ink.size.width, 40);
            const std::string where = "h " + std::to_string(int(h)) + " v " + std::to_string(int(v));
            switch (h) {
                case TextHAlignment::LEFT:
                    EXPECT_LT(ink.getMinX(), 5) << where;
                    break;
                case TextHAlignment::CENTER:
                    EXPECT_NEAR(ink.getMidX(), 150, 3) << where;
                    break;
                case TextHAlignment::RIGHT:
                    EXPECT_GT(ink.getMaxX(), 294) << where;
                    break;
            }
            switch (v) {
                case TextVAlignment::TOP:
                    EXPECT_GT(ink.getMaxY(), 140) << where;
                    break;
                case TextVAlignment::CENTER:
                    // The line is centred, not its ink, and letters do not fill a line evenly
                    // above and below. That needs a looser margin than the horizontal 3 pixels.
                    EXPECT_NEAR(ink.getMidY(), 75, 5) << where;
                    break;
                case TextVAlignment::BOTTOM:
                    EXPECT_LT(ink.getMinY(), 10) << where;
                    break;
            }
        }
    }
}

TEST_F(RenderLabelTest, BoxedTextWrapsWordsAndBreaksOverlongOnes) {
    auto line = Label::createWithSystemFont("x", kFont, 20);
    // The same font and size as boxed() uses, so the wrapped heights below can be counted in these
    // lines.
    const float lineHeight = line->getContentSize().height;
    const char* texts[] = {"the quick brown fox jumps over the lazy dog",
                           "Pneumonoultramicroscopicsilicovolcanoconiosis"};
    for (const char* text : texts) {
        Canvas canvas(200, 400);
        auto label = boxed(text, {100, 0}, TextHAlignment::LEFT, TextVAlignment::TOP);
        EXPECT_EQ(label->getContentSize().width, 100);
        // More than 2.5 line heights means at least three lines. The second text has no blank to
        // wrap at, so it can only get there by being broken inside the word.
        EXPECT_GT(label->getContentSize().height, 2.5f * lineHeight) << text;
        canvas.draw(label.get());
        // The canvas is twice as wide as the box, so text running past x = 100 would show up here;
        // one pixel is left for soft glyph edges.
        EXPECT_LE(canvas.inkBounds().getMaxX(), 101) << text;
    }
    // Text taller than its box is not clipped: it runs out below the box.
    Canvas canvas(200, 400);
    auto tall = boxed(texts[0], {100, 30}, TextHAlignment::LEFT, TextVAlignment::TOP);
    // The box spans y 300 to 330 and the text starts at its top. With lines of, say, 23 pixels,
    // two lines end at 330 - 46 = 284, while the ink has to go below 300 - 23 = 277, so a third
    // line must have been drawn outside the box.
    tall->setPosition(0, 300);
    canvas.draw(tall.get());
    EXPECT_LT(canvas.inkBounds().getMinY(), 300 - lineHeight);
}

TEST_F(RenderLabelTest, LayoutIsRebuiltOnlyWhenItsInputsChange) {
    Canvas canvas(200, 100);
    auto label = Label::createWithSystemFont("Title", "HelveticaNeue", 18, {150, 40}, TextHAlignment::CENTER);
    // The count is already 1 before the first draw, and the draws that follow must not add to it.
    EXPECT_EQ(label->getLayoutBuilds(), 1);
    // Drawing, moving, recolouring and setting the same values again leave the layout alone.
    for (int frame = 0; frame < 3; ++frame) canvas.draw(label.get());
    label->setPosition(30, 20);
    label->setColor({10, 20, 30});
    label->setOpacity(100);
    label->setString("Title");
    label->setSystemFontName("HelveticaNeue");
    label->setSystemFontSize(18);
    label->setDimensions(150, 40);
    // The label was created with a horizontal alignment only. This call counts as unchanged
    // because TOP is the vertical default.
    label->setAlignment(TextHAlignment::CENTER, TextVAlignment::TOP);
    canvas.draw(label.get());
    EXPECT_EQ(label->getLayoutBuilds(), 1);

    int builds = 1;
    const std::function<void()> changes[] = {
        [&] { label->setString("Other"); },
        [&] { label->setSystemFontName("Arial"); },
        [&] { label->setSystemFontSize(19); },
        [&] { label->setDimensions(120, 40); },
        [&] { label->setHorizontalAlignment(TextHAlignment::RIGHT); },
        [&] { label->setVerticalAlignment(TextVAlignment::BOTTOM); },
    };
    // The changes pile up on one label, each altering a single input, so the count runs from 2
    // after the first to 7 after the last. Nothing is drawn in between: a new build has to show in
    // the counter without waiting for a frame.
    for (const auto& change : changes) {
        change();
        EXPECT_EQ(label->getLayoutBuilds(), ++builds);
    }
}

// Labels of the same text share its layout, and each still draws, sizes and changes on its own.
TEST_F(RenderLabelTest, LabelsOfTheSameTextLookAlikeAndChangeAlone) {
    auto a = boxed("Shared title", {}, TextHAlignment::LEFT, TextVAlignment::TOP);
    auto b = boxed("Shared title", {}, TextHAlignment::LEFT, TextVAlignment::TOP);
    EXPECT_EQ(a->getContentSize(), b->getContentSize());
    EXPECT_GT(a->getContentSize().width, 50);
    // If b wrote its new text into the layout it shares with a, the size and string of a would
    // change too.
    b->setString("Another, longer title");
    EXPECT_GT(b->getContentSize().width, a->getContentSize().width);
    EXPECT_EQ(a->getString(), "Shared title");
    Canvas one(300, 40), two(300, 40);
    // Colour must stay out of the shared layout. Here a turns red and is drawn before c, a black
    // label of the same text, is even created, so a leaked colour would reach c.
    a->setColor({200, 0, 0});
    one.draw(a.get());
    auto c = boxed("Shared title", {}, TextHAlignment::LEFT, TextVAlignment::TOP);
    two.draw(c.get());
    // The same ink, each in its own colour.
    int inkA = 0, inkC = 0, redC = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x) {
            // Alpha does not depend on the text colour, so the counts of pixels more than half
            // covered must match exactly between the red and the black label.
            inkA += one.at(x, y).a > 128;
            inkC += two.at(x, y).a > 128;
            redC += two.at(x, y).a > 128 && two.at(x, y).r > 150;
        }
    EXPECT_GT(inkA, 50);
    EXPECT_EQ(inkA, inkC);
    EXPECT_EQ(redC, 0);
}

TEST_F(RenderLabelTest, TextColourAndOwnOpacity) {
    Canvas canvas(200, 60);
    // Parent and child have the same text, box and origin. If the parent were drawn, its black
    // would darken the edges of the red letters and be counted under other; if its opacity reached
    // the child, there would be no red at all.
    auto parent = boxed("WWWW", {200, 60}, TextHAlignment::CENTER, TextVAlignment::CENTER);
    parent->setOpacity(0);
    auto label = boxed("WWWW", {200, 60}, TextHAlignment::CENTER, TextVAlignment::CENTER);
    label->setTextColor({200, 0, 0, 255});
    parent->addChild(label.get());
    canvas.draw(parent.get());
    // Only the child's red text: the transparent parent hides neither itself nor passes it on.
    int red = 0, other = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const Color4B c = canvas.at(x, y);
            // Soft edge pixels are skipped, so only nearly opaque ink is sorted into red or other.
            if (c.a < 200) continue;
            (c.r > 180 && c.g < 20 && c.b < 20 ? red : other)++;
        }
    EXPECT_GT(red, 50);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(label->getColor(), Color3B({200, 0, 0}));
}

TEST_F(RenderLabelTest, OddTextIsShownWithoutCrashing) {
    // Two entries pass an explicit length; for the one with the embedded NUL this is essential,
    // since a plain literal would end at the NUL and lose the b.
    const std::string texts[] = {
        std::string("abc\xff\xfe def"),  // invalid UTF-8
        std::string("\xe2\x82", 2),      // cut inside a character
        std::string("a\0b", 3),          // embedded NUL
        "",                              // empty
        "Grüße, 思维导图, ✓",            // valid, several scripts
        std::string(5000, 'x'),          // very long, boxed below
    };
    for (const std::string& text : texts) {
        Canvas canvas(100, 100);
        auto label = Label::createWithSystemFont(text, "Arial", 14, {100, 0});
        EXPECT_EQ(label->getString(), text);  // kept as given
        label->setPosition(50, 50);
        canvas.draw(label.get());
        EXPECT_EQ(label->getContentSize().width, 100);
    }
    // With no box the width comes from the text alone, so this shows that the valid letters
    // survive next to a bad byte.
    auto odd = Label::createWithSystemFont("abc\xff", "Arial", 14);
    EXPECT_GT(odd->getContentSize().width, 10);
}

TEST_F(RenderLabelTest, FontNamesResolveToInstalledFaces) {
    struct Case {
        const char* name;
        const char* family;  // the face fontconfig must pick
        PangoWeight weight;
    };
    const Case cases[] = {
        {"fonts/arial.ttf", "Liberation Sans", PANGO_WEIGHT_NORMAL},
        {"Arial", "Liberation Sans", PANGO_WEIGHT_NORMAL},
        {"HelveticaNeue", "Liberation Sans", PANGO_WEIGHT_NORMAL},
        {"HelveticaNeue-Medium", "Liberation Sans", PANGO_WEIGHT_BOLD},
        {"Liberation Serif", "Liberation Serif", PANGO_WEIGHT_NORMAL},  // other names go to fontconfig
        {"fonts/LiberationMono.ttf", "Liberation Mono", PANGO_WEIGHT_NORMAL},
    };
    PangoContext* context = FontResolver::context();
    for (const Case& c : cases) {
        FontDescriptionPtr desc = FontResolver::describe(c.name, 20);
        // The family and weight are read from the font Pango loads, not from the request, since a
        // description may name a face that is not installed. The loaded font is a reference the
        // caller owns, released once it has been described.
        PangoFont* font = pango_font_map_load_font(pango_context_get_font_map(context), context, desc.get());
        ASSERT_NE(font, nullptr) << c.name;
        FontDescriptionPtr got(pango_font_describe(font));
        g_object_unref(font);
        EXPECT_STREQ(pango_font_description_get_family(got.get()), c.family) << c.name;
        EXPECT_EQ(pango_font_description_get_weight(got.get()), c.weight) << c.name;
    }
    // An unknown family still gives a usable face.
    EXPECT_GT(Label::createWithSystemFont("abc", "No Such Font Family", 20)->getContentSize().width, 10);
    // The medium face is heavier: same text, more ink.
    auto inkOf = [](const char* font) {
        Canvas canvas(300, 60);
        auto l = Label::createWithSystemFont("Heavier text", font, 24);
        l->setColor(Color3B::black());
        l->setPosition(150, 30);
        canvas.draw(l.get());
        int n = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 300; ++x) n += canvas.at(x, y).a > 128;
        return n;
    };
    // Multiplying before dividing keeps the integer arithmetic exact enough: if the plain face
    // covers 1000 pixels, the medium one must cover more than 1200.
    EXPECT_GT(inkOf("HelveticaNeue-Medium"), inkOf("HelveticaNeue") * 6 / 5);
}

}  // namespace

namespace {

TEST_F(RenderLabelTest, EveryScriptAndEmojiFindsAFont) {
    const char* texts[] = {
        "欢迎来到思维导图",                 // Chinese (simplified)
        "歡迎使用心智圖",                   // Chinese (traditional)
        "マインドマップへようこそ",         // Japanese kana and kanji
        "마인드맵에 오신 것을 환영합니다",  // Korean
        "Plan 🚀 done ✅ 😀👍🏽",  // emoji, one with a skin tone
        "Ünïcødé – Будьте креативными",     // Latin and Cyrillic, the base face's own
    };
    // The unknown family is in the list because fallback has to find glyphs for each script even
    // when the requested face does not exist.
    for (const char* font :
         {"fonts/arial.ttf", "Arial", "HelveticaNeue", "HelveticaNeue-Medium", "No Such Font Family"}) {
        for (const char* text : texts)
            EXPECT_EQ(rendertest::unknownGlyphs(text, font), 0) << font << ": " << text;
    }
}

TEST_F(RenderLabelTest, HanTextTakesTheFormsOfThePlatformLanguage) {
    // The family of the face pango picked for the text's first run.
    auto familyOf = [](const char* text) {
        // The context is fetched on each call, after the language was set, so that the layout is
        // made under the current language.
        PangoLayoutPtr layout(pango_layout_new(FontResolver::context()));
        FontDescriptionPtr desc = FontResolver::describe(kFont, 20);
        pango_layout_set_font_description(layout.get(), desc.get());
        pango_layout_set_text(layout.get(), text, -1);
        // The line belongs to the layout, and its runs and their fonts are only borrowed. The
        // family name is therefore copied into a string before the layout is released.
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout.get(), 0);
        if (!line || !line->runs) return std::string();
        const PangoGlyphItem* run = static_cast<const PangoGlyphItem*>(line->runs->data);
        FontDescriptionPtr got(pango_font_describe(run->item->analysis.font));
        return std::string(pango_font_description_get_family(got.get()));
    };
    struct Case {
        const char* language;
        const char* family;
    };
    for (const Case& c : {Case{"zh-Hans", "Noto Sans CJK SC"}, Case{"zh-Hant", "Noto Sans CJK TC"},
                          Case{"ja", "Noto Sans CJK JP"}}) {
        Application::setLanguageCode(c.language);
        // The text is the same for each language, so a different family can only come from the
        // language code.
        EXPECT_EQ(familyOf("欢迎来到"), c.family) << c.language;
    }
    Application::setLanguageCode("en");
    EXPECT_EQ(familyOf("Hello"), "Liberation Sans");
}

TEST_F(RenderLabelTest, EmojiAreDrawnInColour) {
    // Black text: any saturated pixel comes from the colour emoji face.
    auto colouredPixels = [](const std::string& text) {
        Canvas canvas(200, 60);
        auto l = Label::createWithSystemFont(text, kFont, 32);
        l->setColor(Color3B::black());
        l->setPosition(100, 30);
        canvas.draw(l.get());
        int n = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x) {
                const Color4B c = canvas.at(x, y);
                // Grey and black have equal channels, so their spread is 0 however soft the edge;
                // a yellow such as 255, 200, 40 has a spread of 215 and counts.
                n += c.a > 128 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 60;
            }
        return n;
    };
    EXPECT_EQ(colouredPixels("Plain"), 0);
    EXPECT_GT(colouredPixels("😀🚀"), 100);
}

}  // namespace
