// The sample map's titles in every language must find a font: a glyph no installed font has is
// drawn as a hex box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "shell/AppManager.h"
#include "store/SampleMaps.h"
#include "tests/engine/RenderTestSupport.h"

namespace {

constexpr const char* kLanguages[] = {"ru", "nl", "zh-Hans", "es", "pt", "ja", "it", "de", "fr", "en"};

class SampleMapGlyphTest : public apptest::AppFixture {
protected:
    // Home screen rows and node labels use the primary font, a few editor labels the secondary.
    std::vector<std::string> appFonts() {
        return {app()->textures.primaryFont, app()->textures.secondaryFont};
    }
};

TEST_F(SampleMapGlyphTest, TitlesOfEveryLanguageHaveNoUnknownGlyphs) {
    for (const std::string& font : appFonts()) {
        for (const char* code : kLanguages) {
            const SampleMaps::Language& lang = SampleMaps::languageFor(code);
            EXPECT_EQ(rendertest::unknownGlyphs(lang.mapTitle, font), 0) << code << ": " << lang.mapTitle;
            for (const char* title : lang.titles)
                EXPECT_EQ(rendertest::unknownGlyphs(title, font), 0) << code << ": " << title;
        }
    }
}

TEST_F(SampleMapGlyphTest, TypedTitlesWithEmojiOrHangulHaveNoUnknownGlyphs) {
    for (const std::string& font : appFonts())
        for (const char* title :
             {"Ideas 💡 for 2025 🎉", "회의 준비", "✈️ 旅行の計画", "👨‍👩‍👧 Family"})
            EXPECT_EQ(rendertest::unknownGlyphs(title, font), 0) << title;
}

}  // namespace
