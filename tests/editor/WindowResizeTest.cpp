// A window that resizes: the open screen is built again at the new size, with the phone layout
// up to 1600 wide and the tablet one above; in the editor the point of the map at the window's
// centre stays there and the map keeps its shape, the zoom is kept and a title being typed is
// committed first.
#include <string>

#include "app/Splash.h"
#include "app/WindowResize.h"
#include "engine/View.h"
#include "tests/editor/TouchFixture.h"

namespace {

class WindowResizeTest : public TouchTest {
protected:
    static bool resize(int w, int h) {
        return WindowResize::apply(eng::Size(static_cast<float>(w), static_cast<float>(h)));
    }
};

TEST_F(WindowResizeTest, TheEditorIsBuiltAgainWithItsCentreKept) {
    struct Case {
        int fromW, fromH, toW, toH;
        bool phoneAfter;
    };
    const Case cases[] = {
        {1200, 670, 1500, 900, true},    // phone to phone
        {1200, 670, 1920, 1080, false},  // across the 1600 boundary
        {1920, 1080, 1280, 720, true},   // and back
        {1600, 900, 1601, 900, false},   // 1600 is the widest phone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.toW) + "x" + std::to_string(c.toH));
        setUpWindow(c.fromW, c.fromH);
        const int map = addMap("Resize");
        addNode(map, 1, 0, 1, centre().x + 250, centre().y + 80, "A");
        HelloWorld* editor = openMap(map);
        editor->scrollCanvas(eng::Vec2(-120, 45));
        editor->zoomAround(eng::Vec2(300, 200), 0.6f);
        const eng::Vec2 kept = editor->centreOnStoredMap();
        const eng::Vec2 fromCentre = editor->toWindow(byTitle(editor, "A")->getPosition()) - centre();
        const eng::Vec2 rootFromCentre = editor->toWindow(editor->rootNode->getPosition()) - centre();
        // A title being typed.
        SprtNode* a = byTitle(editor, "A");
        editor->selectedNode = a;
        editor->open_keyboard_for_id(HelloWorld::kEditNodeTitle);
        ASSERT_TRUE(editor->isTextBoxOpen());
        editor->textBox->setText("A typed");
        editor->textBoxChanged("A typed");

        ASSERT_TRUE(resize(c.toW, c.toH));
        advance(1.0f);
        HelloWorld* rebuilt = app()->screens.editor;
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_NE(rebuilt, editor);
        EXPECT_EQ(rebuilt->screenWidth, c.toW);
        EXPECT_EQ(rebuilt->screenHeight, c.toH);
        EXPECT_EQ(app()->metrics.isPhone, c.phoneAfter);
        EXPECT_FLOAT_EQ(rebuilt->scaleX, c.phoneAfter ? 1.0f : 2.0f);
        EXPECT_FLOAT_EQ(rebuilt->canvasScale, 0.6f);
        EXPECT_NEAR(rebuilt->centreOnStoredMap().x, kept.x, 0.05f);
        EXPECT_NEAR(rebuilt->centreOnStoredMap().y, kept.y, 0.05f);
        // The nodes around the centre stay where they were from it.
        SprtNode* typed = byTitle(rebuilt, "A typed");
        ASSERT_NE(typed, nullptr);
        const eng::Vec2 nowFromCentre = rebuilt->toWindow(typed->getPosition()) - centre();
        EXPECT_NEAR(nowFromCentre.x, fromCentre.x, 0.05f);
        EXPECT_NEAR(nowFromCentre.y, fromCentre.y, 0.05f);
        const eng::Vec2 rootNowFromCentre = rebuilt->toWindow(rebuilt->rootNode->getPosition()) - centre();
        EXPECT_NEAR(rootNowFromCentre.x, rootFromCentre.x, 0.05f);
        EXPECT_NEAR(rootNowFromCentre.y, rootFromCentre.y, 0.05f);
        EXPECT_EQ(rows(map).at(1).title, "A typed");
        // The centre-map button still brings the root to the middle, at 100 %.
        rebuilt->reset(nullptr);
        advance(0.5f);
        EXPECT_EQ(rebuilt->toWindow(rebuilt->rootNode->getPosition()), centre());
        const auto last = WindowResize::lastSize();
        ASSERT_TRUE(last.has_value());
        EXPECT_EQ(last->first, c.toW);
        EXPECT_EQ(last->second, c.toH);
    }
}

TEST_F(WindowResizeTest, TheHomeScreenIsBuiltAgainAndTheWindowIsNeverTooSmall) {
    app()->session.plotTarget = 1;
    eng::Director::getInstance()->runWithScene(Splash::createScene());
    advance(0.5f);
    Splash* before = app()->screens.homeScreen;
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(resize(500, 300));
    advance(0.5f);
    EXPECT_NE(app()->screens.homeScreen, before);
    EXPECT_EQ(eng::Director::getInstance()->getWinSize(), eng::Size(800, 480));
    EXPECT_EQ(app()->metrics.windowWidth, 800);
    EXPECT_EQ(app()->metrics.windowHeight, 480);
    // A kept size that cannot be used is ignored at the next start.
    settings()->setStringForKey(WindowResize::kLastSizeKey, "20x10");
    EXPECT_FALSE(WindowResize::lastSize().has_value());
    settings()->setStringForKey(WindowResize::kLastSizeKey, "1300x700junk");
    EXPECT_FALSE(WindowResize::lastSize().has_value());
}

}  // namespace
