// The menu bar's two layouts, the phone's side panel, enabling, the bar buttons and the Star
// Tree tooltip.
#include <string>
#include <vector>

#include "app/Splash.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "tests/ui/HudFixture.h"

namespace {

// Opens the editor at phone and tablet window sizes and compares the menu bar's nodes with
// placements worked out from their own sizes. The fixture's editor_ and hud_ are set afresh
// whenever a map is opened, so a pointer taken from one window must not be carried into the next.
// Time moves only through advance(), which lets a test look at a slide or a bob halfway and again
// at its end. The later tests call the bar's handlers or tap its buttons, then check panel flags,
// collected messages, session values and stored settings.
class HudLayoutTest : public HudTest {};

// Placement checks are built from content sizes, while edges on screen are compared through
// getWorldBoundingBox(), which also takes in where the parent stands.
float widthOf(const eng::Node* n) {
    return n->getContentSize().width;
}
float heightOf(const eng::Node* n) {
    return n->getContentSize().height;
}

// Runs the whole check once per phone window, reopening the map each time; the trace name tells
// which window a failure belongs to.
TEST_F(HudLayoutTest, PhoneShowsOnlyItsFourControlsAndTheMenuButtonSlidesThePanelInAndOut) {
    for (Window window : {kSmallPhone, kPhone}) {
        SCOPED_TRACE(window.name);
        openSmallMap(window);
        ASSERT_NE(hud_, nullptr);
        const float w = static_cast<float>(window.width), h = static_cast<float>(window.height);
        EXPECT_EQ(hud_->getParent(), editor_);
        EXPECT_EQ(hud_->getLocalZOrder(), HelloWorld::kHudZOrder);

        // The side panel waits outside the left edge, its top at the window's top.
        const float barW = widthOf(hud_->topBar), barH = heightOf(hud_->topBar);
        // Positions are the middle of the node, so a panel 200 wide waits at x = -100 with its
        // right edge exactly at 0.
        EXPECT_EQ(hud_->topBar->getPosition(), eng::Vec2(-barW / 2, h - barH / 2));
        EXPECT_LE(hud_->topBar->getWorldBoundingBox().getMaxX(), 0);
        // On screen: menu, search button, Star Tree and reset; the search box waits hidden.
        for (eng::MenuItemImage* item : {hud_->menuBtn, hud_->searchBtn, hud_->starTreeBtn, hud_->resetBtn}) {
            // These four hang on hudMenu rather than on the panel's barMenu, which is why they can
            // be on screen while the panel is still outside.
            EXPECT_EQ(item->getParent(), hud_->hudMenu);
            EXPECT_TRUE(item->isVisibleWithAncestors());
            const eng::Rect r = item->getWorldBoundingBox();
            EXPECT_TRUE(r.getMinX() >= 0 && r.getMaxX() <= w && r.getMinY() >= 0 && r.getMaxY() <= h);
        }
        EXPECT_FALSE(hud_->searchBox->isVisible());
        EXPECT_EQ(hud_->searchBox->getParent(), hud_->hudMenu);
        // The other five belong to barMenu and travel with the panel; their positions further down
        // are therefore checked against barW and barH, not against the window.
        for (eng::MenuItemImage* item :
             {hud_->homeBtn, hud_->themesBtn, hud_->lineBtn, hud_->exportBtn, hud_->helpBtn}) {
            EXPECT_EQ(item->getParent(), hud_->barMenu);
        }

        // Placement.
        const float m = 15;
        eng::MenuItemImage* menu = hud_->menuBtn;
        // Half the width plus m puts the button's left edge 15 from the window's edge. Dividing
        // the height by 1.6 instead of 2 leaves a small gap above it: a height of 80 puts the
        // centre 50 below the top, 10 of it free.
        EXPECT_EQ(menu->getPosition(), eng::Vec2(widthOf(menu) / 2 + m, h - heightOf(menu) / 1.6f));
        // The Star Tree button is placed by the help button's width, not its own, so a change to
        // the help image moves it too.
        EXPECT_FLOAT_EQ(hud_->starTreeBtn->getPositionX(), w - widthOf(hud_->helpBtn) / 2 - m);
        const eng::Rect star = hud_->starTreeBtn->getWorldBoundingBox();
        const eng::Rect search = hud_->searchBtn->getWorldBoundingBox();
        // The search button touches the Star Tree button, while the hidden search box ends 15
        // further left. The two overlap, so only one of them should be shown at a time.
        EXPECT_FLOAT_EQ(search.getMaxX(), star.getMinX());
        EXPECT_FLOAT_EQ(hud_->searchBox->getWorldBoundingBox().getMaxX(), star.getMinX() - m);
        for (eng::MenuItemImage* item : {hud_->starTreeBtn, hud_->searchBtn, hud_->searchBox}) {
            EXPECT_FLOAT_EQ(item->getPositionY(), menu->getPositionY());
        }
        // A button 130 wide has its centre 100 from the right edge, which leaves 35 free beside
        // it; the same ratio applies to its height at the bottom.
        EXPECT_EQ(hud_->resetBtn->getPosition(),
                  eng::Vec2(w - widthOf(hud_->resetBtn) / 1.3f, heightOf(hud_->resetBtn) / 1.3f));
        EXPECT_FLOAT_EQ(hud_->homeBtn->getPositionX(), barW / 2);
        // Puts the home button's top edge 8 below the panel's top.
        EXPECT_FLOAT_EQ(hud_->homeBtn->getPositionY(), barH - 8 - heightOf(hud_->homeBtn) / 2);
        const std::vector<eng::MenuItemImage*> column = {hud_->themesBtn, hud_->lineBtn, hud_->exportBtn,
                                                         hud_->helpBtn};
        for (size_t i = 0; i < column.size(); ++i) {
            EXPECT_EQ(column[i]->getPosition(),
                      hud_->homeBtn->getPosition() - eng::Vec2(0, 90.0f * static_cast<float>(i + 1)));
        }
        std::vector<float> dividers;
        // The dividers have no members of their own, so they are picked out of the bar's children
        // by being sprites with opacity 150. Another sprite with that opacity on the bar would be
        // counted as a divider.
        for (eng::Node* child : hud_->topBar->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            if (sprite && child != hud_->mapNameLabel && child->getOpacity() == 150) {
                dividers.push_back(child->getPositionY());
            }
        }
        // Five lines at the same step of 90 as the buttons. The vector keeps child order, so the
        // lines must also be added from top to bottom.
        EXPECT_EQ(dividers, (std::vector<float>{barH - 90, barH - 180, barH - 270, barH - 360, barH - 450}));
        // The map name has no place on the phone.
        EXPECT_FLOAT_EQ(hud_->mapNameLabel->getPositionY(), -50);

        // Menu: the panel slides in over 0.5 s and the menu button hides.
        tapOn(menu);
        EXPECT_FALSE(menu->isVisible());
        // Halfway through the slide only strict bounds are checked, so the test does not depend on
        // how the movement is eased.
        advance(0.25f);
        EXPECT_GT(hud_->topBar->getPositionX(), -barW / 2);
        EXPECT_LT(hud_->topBar->getPositionX(), barW / 2);
        // Brings the total to 0.55 s, just past the end of the 0.5 s slide.
        advance(0.3f);
        EXPECT_EQ(hud_->topBar->getPosition(), eng::Vec2(barW / 2, h - barH / 2));
        EXPECT_TRUE(hud_->homeBtn->isVisibleWithAncestors());

        // A touch on the canvas slides it out again and brings the menu button back.
        tapAt(emptyCanvas());
        // The menu button has to be back at once, not only when the panel has finished sliding
        // out.
        EXPECT_TRUE(menu->isVisible());
        advance(0.55f);
        EXPECT_EQ(hud_->topBar->getPosition(), eng::Vec2(-barW / 2, h - barH / 2));

        // In and straight out again: the panel ends outside.
        tapOn(menu);
        // After 0.1 s the panel is still on its way in when it is told to close. If the first
        // slide kept running, it could leave the panel at barW / 2 with the menu button already
        // back.
        advance(0.1f);
        hud_->checkForOpenMenus();
        advance(0.6f);
        EXPECT_EQ(hud_->topBar->getPosition(), eng::Vec2(-barW / 2, h - barH / 2));
    }
}

TEST_F(HudLayoutTest, TabletBarSlidesDownFromAboveAndHoldsEveryButtonInOneRow) {
    // Opens the map by hand instead of through openSmallMap(), because the short 0.25 s start-up
    // is needed to catch the bar while it is still moving.
    setUpWindow(kTablet.width, kTablet.height);
    map_ = addMap("Root map");
    editor_ = openMap(map_, 0.25f);  // the editor's second stage ran 0.05 s ago
    hud_ = editor_->hud;
    ASSERT_NE(hud_, nullptr);
    const float w = static_cast<float>(kTablet.width), h = static_cast<float>(kTablet.height);
    const float barW = widthOf(hud_->topBar), barH = heightOf(hud_->topBar);
    // The two bounds are the bar's resting place and the place where it is wholly above the
    // window, so a value between them means it is partly in view.
    EXPECT_GT(hud_->topBar->getPositionY(), h - barH / 2);
    EXPECT_LT(hud_->topBar->getPositionY(), h + barH / 2);
    EXPECT_FLOAT_EQ(hud_->topBar->getPositionX(), w / 2);
    advance(0.5f);
    // At 0.5 s after the first look the bar is still above its place; at 1.0 s it must have
    // arrived exactly.
    EXPECT_GT(hud_->topBar->getPositionY(), h - barH / 2);
    advance(0.5f);
    EXPECT_EQ(hud_->topBar->getPosition(), eng::Vec2(w / 2, h - barH / 2));
    EXPECT_FLOAT_EQ(hud_->topBar->getWorldBoundingBox().getMaxY(), h);

    // The tablet's distances are the layout units times a scale of 2: the gap between buttons is
    // 60 and the margin 30.
    const float s = 2, gap = 30 * s, m = 15 * s;
    // The bar is wider than the window: its left edge shows at the window's left edge.
    const float left = (barW - w) / 2;
    eng::MenuItemImage* home = hud_->homeBtn;
    const float rowY = barH - heightOf(home) / 1.5f;
    // Bar coordinates start outside the window, so left is added first: a bar 100 wider than the
    // window hides 50 on each side. The home button's centre then lies one full button width
    // inside the window, with half a width free before it.
    EXPECT_EQ(home->getPosition(), eng::Vec2(left + widthOf(home), rowY));
    const std::vector<eng::MenuItemImage*> leftGroup = {home, hud_->exportBtn, hud_->lineBtn,
                                                        hud_->themesBtn};
    // Each button is checked against the right edge of the one before it, so the order of
    // leftGroup is the order on screen, and a wider image pushes along those after it.
    for (size_t i = 1; i < leftGroup.size(); ++i) {
        EXPECT_FLOAT_EQ(leftGroup[i]->getWorldBoundingBox().getMinX(),
                        leftGroup[i - 1]->getWorldBoundingBox().getMaxX() + gap)
            << i;
        EXPECT_FLOAT_EQ(leftGroup[i]->getPositionY(), rowY);
    }
    // The right-hand group is anchored at the window's right edge and built leftwards: help first,
    // then the search box, then Star Tree.
    EXPECT_FLOAT_EQ(hud_->helpBtn->getWorldBoundingBox().getMaxX(), w - m);
    // The gap runs from the help button's centre, not from its left edge: the box's right edge
    // ends 60 left of that centre, so the visible space is smaller by half the help button's
    // width.
    EXPECT_FLOAT_EQ(hud_->searchBox->getPositionX(),
                    hud_->helpBtn->getPositionX() - widthOf(hud_->searchBox) / 2 - gap);
    EXPECT_FLOAT_EQ(hud_->starTreeBtn->getWorldBoundingBox().getMaxX(),
                    hud_->searchBox->getWorldBoundingBox().getMinX() - m);
    for (eng::MenuItemImage* item : {hud_->helpBtn, hud_->searchBox, hud_->starTreeBtn}) {
        EXPECT_FLOAT_EQ(item->getPositionY(), rowY);
    }
    // The hidden search button is in this list as well, so it too must hang on the bar and lie
    // within the window.
    for (eng::MenuItemImage* item : {home, hud_->exportBtn, hud_->lineBtn, hud_->themesBtn, hud_->helpBtn,
                                     hud_->searchBox, hud_->starTreeBtn, hud_->searchBtn}) {
        EXPECT_EQ(item->getParent(), hud_->barMenu);
        const eng::Rect r = item->getWorldBoundingBox();
        EXPECT_TRUE(r.getMinX() >= 0 && r.getMaxX() <= w) << r.getMinX();
    }
    // The reverse of the phone: here the box is shown and the button that would open it is hidden.
    EXPECT_FALSE(hud_->searchBtn->isVisible());
    EXPECT_TRUE(hud_->searchBox->isVisibleWithAncestors());
    // There is no menu button at all on the tablet, so code shared by both layouts has to test
    // menuBtn for null before using it.
    EXPECT_EQ(hud_->menuBtn, nullptr);
    EXPECT_EQ(hud_->resetBtn->getParent(), hud_->hudMenu);
    EXPECT_EQ(hud_->resetBtn->getPosition(),
              eng::Vec2(w - widthOf(hud_->resetBtn) / 1.3f, heightOf(hud_->resetBtn) / 1.3f));
    EXPECT_EQ(hud_->starTreeBtn->getTag(), HUD::kStarTreeTag);

    // Magnifier at the box's right end, the placeholder at its left.
    const eng::Size box = hud_->searchBox->getContentSize();
    // Measured in the search box's own coordinates, where the magnifier's right edge stops 18
    // short of the box's end.
    EXPECT_FLOAT_EQ(hud_->magnifier->getBoundingBox().getMaxX(), box.width - 9 * s);
    EXPECT_FLOAT_EQ(hud_->magnifier->getPositionY(), box.height / 2);
    EXPECT_EQ(hud_->searchBoxLabel->getString(), "Search node here");
    EXPECT_EQ(hud_->searchBoxLabel->getPosition(), eng::Vec2(10 * s, box.height / 2));
    EXPECT_EQ(hud_->searchBoxLabel->getColor(), (eng::Color3B{35, 35, 35}));
    // The map's name on the bar's middle, at the box's height.
    EXPECT_EQ(hud_->mapNameLabel->getString(), "Root map");
    EXPECT_EQ(hud_->mapNameLabel->getPosition(), eng::Vec2(barW / 2, rowY));
    // The bar is centred on the window, so its middle falls on the window's middle even though the
    // bar is the wider of the two.
    EXPECT_FLOAT_EQ(middleOf(hud_->mapNameLabel).x, w / 2);
}

// The limit counts bytes of UTF-8, not characters, and the dots come on top of it, so a shortened
// name can take up to 25 bytes.
TEST_F(HudLayoutTest, MapNameIsCutAtTwentyTwoBytesAndAtWholeCharacters) {
    struct Case {
        std::string name, shown;
    };
    const std::string a22(22, 'a');
    // The cut falls at the last whole character that ends within 22 bytes. Twenty letters and a
    // two-byte character fill 22 exactly and stay. Eight three-byte characters take 24, so seven
    // of them, 21 bytes, are kept.
    const Case cases[] = {
        {a22, a22},
        {a22 + "b", a22 + "..."},
        // "é" is two bytes: at bytes 22 and 23 it does not fit, and the cut comes before it.
        {std::string(21, 'a') + "\xC3\xA9", std::string(21, 'a') + "..."},
        {std::string(20, 'a') + "\xC3\xA9" + "b", std::string(20, 'a') + "\xC3\xA9" + "..."},
        {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC",
         "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC..."},
    };
    openSmallMap(kTablet);
    for (const Case& c : cases) {
        // The label takes its text from the session, so the name is put there first. One open
        // editor serves all the cases, and each call must fully replace the text of the one
        // before.
        app()->session.homeMapName = c.name;
        hud_->setHomeMapName();
        EXPECT_EQ(hud_->mapNameLabel->getString(), c.shown) << c.name;
    }
}

TEST_F(HudLayoutTest, DeactivatingTheEditorDisablesEveryButtonAndClosesWhatIsOpen) {
    for (Window window : {kPhone, kTablet}) {
        SCOPED_TRACE(window.name);
        openSmallMap(window);
        // On the phone the themes button sits on the side panel, so the panel is opened first and
        // the button tapped after the slide; on the tablet it can be tapped directly.
        tapOn(hud_->isPhone ? hud_->menuBtn : hud_->themesBtn);
        advance(0.6f);
        if (hud_->isPhone) tapOn(hud_->themesBtn);
        advance(0.6f);
        // Without an open panel here, the check after deactivation would pass without anything
        // having been closed.
        ASSERT_TRUE(hud_->themePanelOpen);

        editor_->deActivateApp();
        EXPECT_FALSE(hud_->themePanelOpen);
        // Hidden buttons are listed too: enabling follows the editor's state and not whether a
        // button is on screen.
        std::vector<eng::MenuItemImage*> all = {hud_->homeBtn,     hud_->exportBtn, hud_->lineBtn,
                                                hud_->helpBtn,     hud_->themesBtn, hud_->resetBtn,
                                                hud_->starTreeBtn, hud_->searchBox, hud_->searchBtn};
        if (hud_->menuBtn) all.push_back(hud_->menuBtn);
        for (eng::MenuItemImage* item : all) EXPECT_FALSE(item->isEnabled());
        editor_->activateApp();
        for (eng::MenuItemImage* item : all) EXPECT_TRUE(item->isEnabled());
    }
}

// The home button comes last because it replaces the running scene, and the editor is not used
// after that.
TEST_F(HudLayoutTest, HelpHomeAndResetButtons) {
    openSmallMap(kTablet);
    tapOn(hud_->helpBtn);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].first, "Ideaweave");
    EXPECT_EQ(messages_[0].second, "Coming soon.. Check for updates.");

    // Reset brings the panned map back to its place.
    SprtNode* root = editor_->rootNode;
    const eng::Vec2 home = onScreen(root);
    // A drag is played as separate touch phases with time between them, ending 200 left of and 80
    // above its start.
    touch(Phase::BEGAN, emptyCanvas());
    advance(0.1f);
    touch(Phase::MOVED, emptyCanvas() + eng::Vec2(-200, 80));
    advance(0.1f);
    touch(Phase::ENDED, emptyCanvas() + eng::Vec2(-200, 80));
    advance(0.5f);
    // Makes sure the drag really moved the map; otherwise the reset check would hold even if the
    // button did nothing.
    ASSERT_NE(onScreen(root), home);
    tapOn(hud_->resetBtn);
    advance(0.4f);
    EXPECT_NEAR(onScreen(root).x, home.x, 1e-3);
    EXPECT_NEAR(onScreen(root).y, home.y, 1e-3);

    tapOn(hud_->homeBtn);
    // A replaced scene only takes over on a later frame, so one frame has to pass before the
    // running scene is read.
    advance(kFrame);
    auto* scene = eng::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_NE(dynamic_cast<Splash*>(scene->getChildren().front()), nullptr);
}

TEST_F(HudLayoutTest, StarTreeButtonHandsTheRootOverAndEndsTheTooltip) {
    for (Window window : {kPhone, kTablet}) {
        SCOPED_TRACE(window.name);
        openSmallMap(window);
        const float s = app()->metrics.layoutScaleX;
        EXPECT_EQ(hud_->starTreeToolTip, nullptr);
        hud_->plotStarTreeToolTip();
        eng::Sprite* tip = hud_->starTreeToolTip;
        ASSERT_NE(tip, nullptr);
        hud_->plotStarTreeToolTip();  // one tooltip only
        EXPECT_EQ(hud_->starTreeToolTip, tip);
        // The tooltip's position is worked out from the button's position as it stands, so its
        // parent must share the button's coordinates: the HUD itself on the phone, the bar on the
        // tablet.
        EXPECT_EQ(tip->getParent(), hud_->isPhone ? static_cast<eng::Node*>(hud_) : hud_->topBar);

        eng::MenuItemImage* button = hud_->starTreeBtn;
        // Puts the tooltip's right edge 15 * s to the right of the button's centre, so most of it
        // extends to the left.
        const float x = button->getPositionX() - widthOf(tip) / 2 + 15 * s;
        const float bottom = button->getPositionY() - heightOf(button) / 2;
        // With half its height taken off, the tooltip's top edge touches the button's bottom edge.
        EXPECT_EQ(tip->getPosition(), eng::Vec2(x, bottom - heightOf(tip) / 2));
        ASSERT_EQ(tip->getChildrenCount(), 1u);
        auto* label = dynamic_cast<eng::Label*>(tip->getChildren().front());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "Visualizer");
        EXPECT_EQ(label->getPosition(), eng::Vec2(widthOf(tip) / 2, heightOf(tip) / 2.5f));
        // It bobs under the button: down to tooltip height / 1.4 below its bottom over 0.3 s,
        // back over 0.4 s.
        advance(0.4f + 0.3f);
        // For a tooltip 70 high the centre swings between 35 and 50 below the button's bottom. The
        // half-unit tolerance allows for frames that do not end exactly at a turning point.
        EXPECT_NEAR(tip->getPositionY(), bottom - heightOf(tip) / 1.4f, 0.5f);
        EXPECT_FLOAT_EQ(tip->getPositionX(), x);
        advance(0.4f);
        EXPECT_NEAR(tip->getPositionY(), bottom - heightOf(tip) / 2, 0.5f);

        // Holds a reference so that the sprite can still be asked for its parent after the HUD has
        // removed it and dropped its pointer.
        eng::RefPtr<eng::Sprite> keep(tip);
        tapOn(button);
        // The tap records the button's tag as the kind of view and hands over the root's data; the
        // tooltip must be gone from both the HUD's pointer and the scene.
        EXPECT_EQ(app()->session.viewKind, HUD::kStarTreeTag);
        EXPECT_EQ(editor_->pendingNode.title, "Root map");
        EXPECT_EQ(hud_->starTreeToolTip, nullptr);
        EXPECT_EQ(tip->getParent(), nullptr);
    }
}

TEST_F(HudLayoutTest, TenthCreatedNodeShowsTheStarTreeTooltip) {
    openSmallMap(kPhone);
    for (int i = 1; i <= 11; ++i) {
        editor_->addNewNode(editor_->rootNode, numbered("n", i));
        // Nothing may show up one node early, so the count is checked on both sides of ten.
        if (i == 9) {
            EXPECT_EQ(hud_->starTreeToolTip, nullptr);
        }
        if (i == 10) {
            // Clearing the pointer along with the sprite is what gives the last check its meaning:
            // a second tooltip would set it again on the eleventh node.
            ASSERT_NE(hud_->starTreeToolTip, nullptr);
            hud_->starTreeToolTip->removeFromParent();  // gone, as after the Star Tree opened
            hud_->starTreeToolTip = nullptr;
        }
    }
    EXPECT_EQ(hud_->starTreeToolTip, nullptr);  // the eleventh shows none
}

TEST_F(HudLayoutTest, ButtonsActingOnTheMapDoNothingWhileANewMapHasNoRoot) {
    // The map opened last, with its own theme, then a new map whose title is being typed.
    setUpWindow(kTablet.width, kTablet.height);
    const int last = addMap("Last map");
    // A theme stored for the earlier map serves as a marker: it shows whether a button pressed now
    // still writes to that map.
    settings()->setIntegerForKey(AppManager::keyWithId("CURRENT_THEME_%d", last), 1);
    openMap(last);
    // With this flag set, opening the editor asks for a new map's title although the earlier map's
    // id is passed in; the two assertions below confirm that state.
    app()->session.newMapFlag = true;
    editor_ = openMap(last, 1.5f);
    hud_ = editor_->hud;
    ASSERT_TRUE(editor_->isTextBoxOpen());
    ASSERT_EQ(editor_->rootNode, nullptr);

    hud_->plotThemeBtns(hud_->themesBtn);
    hud_->plotLineBtns(hud_->lineBtn);
    EXPECT_FALSE(hud_->themePanelOpen);
    EXPECT_FALSE(hud_->linePanelOpen);
    ASSERT_EQ(messages_.size(), 2u);
    for (const auto& [title, text] : messages_) {
        EXPECT_EQ(title, "Map Selection");
        EXPECT_EQ(text, "Open/Add map to unable modes");
    }
    // A theme button reached anyway changes nothing either.
    hud_->changeTheme(hud_->themeButtons[3]);
    EXPECT_EQ(storedInt("CURRENT_THEME_%d", last), 1);
    // Export, Star Tree and reset return silently without a root, unlike the two pickers: the
    // message count stays at two, and the title being typed is not interrupted.
    hud_->openExportOption(hud_->exportBtn);
    hud_->showViewOptions(hud_->starTreeBtn);
    hud_->centerMap(hud_->resetBtn);
    advance(0.5f);
    EXPECT_EQ(editor_->rootNode, nullptr);
    EXPECT_TRUE(editor_->isTextBoxOpen());
    EXPECT_EQ(messages_.size(), 2u);
}

// Covers the other way to have no root, an editor opened with no map, and goes through real taps
// instead of calling the handlers.
TEST_F(HudLayoutTest, PickersWarnWhenNoMapIsOpen) {
    setUpWindow(kPhone.width, kPhone.height);
    editor_ = openMap(HelloWorld::kNoMap, 1.0f);
    hud_ = editor_->hud;
    tapOn(hud_->menuBtn);
    advance(0.6f);
    // No wait is needed between the two taps, since the first picker only warns and opens no panel
    // that could cover the next button.
    tapOn(hud_->themesBtn);
    tapOn(hud_->lineBtn);
    EXPECT_FALSE(hud_->themePanelOpen);
    EXPECT_FALSE(hud_->linePanelOpen);
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[0].first, "Map Selection");
    EXPECT_EQ(messages_[1].first, "Map Selection");
}

}  // namespace
