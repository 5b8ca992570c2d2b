// The theme and line-style pickers of the menu bar on phones and tablets.
#include <string>
#include <vector>

#include "engine/DrawNode.h"
#include "engine/LayerColor.h"
#include "tests/ui/HudFixture.h"
#include "theme/LineColors.h"
#include "theme/ThemeTable.h"

namespace {

namespace tt = theme_table;
namespace lc = line_colors;

// Adds to the HUD fixture a way to press a bar button on either layout and the spot where a
// highlight should come to rest. Phones reach the pickers through a side panel that slides in from
// the left, tablets from a bar that stays in view, so most tests branch on isPhone.
class PickersTest : public HudTest {
protected:
    // Presses Themes (or Line style) as the user does: on phones through the side panel.
    void press(eng::MenuItemImage* barButton) {
        // A negative x means that the side panel is parked off the left edge, so its buttons
        // cannot be tapped until the menu button brings it in. When it is already out, this step
        // is skipped. Each wait lets the slide finish.
        if (hud_->isPhone && hud_->topBar->getPositionX() < 0) {
            tapOn(hud_->menuBtn);
            advance(0.6f);
        }
        tapOn(barButton);
        advance(0.6f);
    }
    static float heightOf(const eng::Node* n) { return n->getContentSize().height; }
    static float widthOf(const eng::Node* n) { return n->getContentSize().width; }
    // Where the highlight rests for a button: on it (phones), a bar under it (tablets).
    eng::Vec2 restingSpot(const eng::MenuItemImage* button, const eng::Sprite* highlight) const {
        if (app()->metrics.isPhone) return button->getPosition();
        return button->getPosition() - eng::Vec2(0, heightOf(button) / 2 + heightOf(highlight));
    }
};

// One pass per window: open the theme picker, choose, close it by its own control, then open the
// line picker and close it from the canvas. The open flags change at once, while positions and
// visibility are checked after the slide.
TEST_F(PickersTest, ThemePanelOpensAppliesStaysOpenAndCloses) {
    for (Window window : kAllWindows) {
        SCOPED_TRACE(window.name);
        openSmallMap(window);
        const bool phone = app()->metrics.isPhone;
        eng::Sprite* panel = hud_->themePanel;
        EXPECT_FALSE(panel->isVisible());
        EXPECT_FALSE(hud_->linePanel->isVisible());

        press(hud_->themesBtn);
        EXPECT_TRUE(hud_->themePanelOpen);
        EXPECT_TRUE(panel->isVisible());
        if (phone) {
            // The picker takes the side panel's place; the menu button stays hidden.
            EXPECT_FLOAT_EQ(panel->getPositionX(), widthOf(panel) / 2);
            EXPECT_FLOAT_EQ(hud_->topBar->getPositionX(), -widthOf(hud_->topBar) / 2);
            EXPECT_FALSE(hud_->menuBtn->isVisible());
        }

        // A choice applies at once, is stored for the map and leaves the panel open.
        const int night = tt::kNightMode;
        // On phones the first entry is the panel's close button, so theme buttons start at index 1
        // and the theme number is shifted by one.
        tapOn(hud_->themeButtons[static_cast<size_t>(night + (phone ? 1 : 0))]);
        EXPECT_EQ(editor_->currentTheme, night);
        EXPECT_EQ(editor_->backgroundLayer->getColor(), tt::kNightBackground);
        EXPECT_EQ(storedInt("CURRENT_THEME_%d", map_), night);
        advance(0.3f);
        EXPECT_TRUE(hud_->themePanelOpen);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(hud_->themeHighlight->getPosition(),
                  restingSpot(hud_->themeButtons[static_cast<size_t>(night + (phone ? 1 : 0))],
                              hud_->themeHighlight));

        // Closed by its own toggle (phones: the panel's close button), the side panel returns.
        if (phone) {
            tapOn(hud_->themeButtons.front());
        } else {
            tapOn(hud_->themesBtn);
        }
        EXPECT_FALSE(hud_->themePanelOpen);
        advance(0.6f);
        if (phone) {
            EXPECT_FLOAT_EQ(panel->getPositionX(), -widthOf(panel) / 2);
            EXPECT_FLOAT_EQ(hud_->topBar->getPositionX(), widthOf(hud_->topBar) / 2);
            EXPECT_FALSE(hud_->menuBtn->isVisible());
            // Themes twice from the side panel: open, then closed again.
            tapOn(hud_->themesBtn);
            advance(0.6f);
            EXPECT_TRUE(hud_->themePanelOpen);
            // Called directly because the side panel that holds the Themes button is off the
            // window while the picker is out, so the button cannot be tapped.
            hud_->plotThemeBtns(hud_->themesBtn);
            EXPECT_FALSE(hud_->themePanelOpen);
            advance(0.6f);
            EXPECT_FLOAT_EQ(hud_->topBar->getPositionX(), widthOf(hud_->topBar) / 2);
        } else {
            EXPECT_FALSE(panel->isVisible());
        }

        // A touch on the canvas closes an open picker.
        press(hud_->lineBtn);
        ASSERT_TRUE(hud_->linePanelOpen);
        // Unlike the close button, a canvas touch on a phone does not bring the side panel back:
        // both panels end up parked and the menu button returns.
        tapAt(emptyCanvas());
        EXPECT_FALSE(hud_->linePanelOpen);
        advance(0.6f);
        if (phone) {
            EXPECT_FLOAT_EQ(hud_->linePanel->getPositionX(), -widthOf(hud_->linePanel) / 2);
            EXPECT_FLOAT_EQ(hud_->topBar->getPositionX(), -widthOf(hud_->topBar) / 2);
            EXPECT_TRUE(hud_->menuBtn->isVisible());
        } else {
            EXPECT_FALSE(hud_->linePanel->isVisible());
        }
    }
}

// Runs on the tablet, where the bar stays in view and another button can be pressed while a picker
// is open.
TEST_F(PickersTest, OpeningOnePanelClosesTheOtherAndExportClosesBoth) {
    openSmallMap(kTablet);
    press(hud_->themesBtn);
    ASSERT_TRUE(hud_->themePanelOpen);
    press(hud_->lineBtn);
    EXPECT_FALSE(hud_->themePanelOpen);
    EXPECT_FALSE(hud_->themePanel->isVisible());
    EXPECT_TRUE(hud_->linePanelOpen);
    press(hud_->themesBtn);
    tapOn(hud_->exportBtn);
    EXPECT_FALSE(hud_->themePanelOpen);
    EXPECT_FALSE(hud_->linePanelOpen);
    EXPECT_FALSE(hud_->themePanel->isVisible());
}

TEST_F(PickersTest, PanelLayoutOnPhoneAndTablet) {
    for (Window window : {kPhone, kTablet}) {
        SCOPED_TRACE(window.name);
        openSmallMap(window);
        const float s = app()->metrics.layoutScaleX;
        const bool phone = app()->metrics.isPhone;
        // Phones have one entry more in each list, the close button with tag -1, ahead of the 6
        // themes or 3 line styles.
        ASSERT_EQ(hud_->themeButtons.size(), phone ? 7u : 6u);
        ASSERT_EQ(hud_->lineButtons.size(), phone ? 4u : 3u);
        struct Panel {
            eng::Sprite* panel;
            eng::MenuItemImage* barButton;
            // A reference to the HUD's own list, so nothing is copied. It is valid as long as this
            // HUD is.
            const std::vector<eng::MenuItemImage*>& buttons;
            int columns;
            float shiftLeft;  // tablet: the panel's centre left of its button, in button widths
        };
        for (const Panel& p : {Panel{hud_->themePanel, hud_->themesBtn, hud_->themeButtons, 3, 1.0f / 3},
                               Panel{hud_->linePanel, hud_->lineBtn, hud_->lineButtons, 3, 0}}) {
            const float pw = widthOf(p.panel), ph = heightOf(p.panel);
            // Counts along with the tags, which start at -1 on phones for the close button and at
            // 0 on tablets.
            int id = phone ? -1 : 0;
            for (eng::MenuItemImage* b : p.buttons) {
                EXPECT_EQ(b->getTag(), id);
                const float bw = widthOf(b), bh = heightOf(b);
                if (phone) {
                    // Rows 90 points high from the top, each button in the middle of its row. The
                    // close button (id -1) is at ph - 45 and the first choice (id 0) at ph - 135.
                    EXPECT_EQ(b->getPosition(), eng::Vec2(pw / 2, ph - 90.0f * (id + 1) - 45));
                } else {
                    // Three to a row: id 4 is column 1 of row 1. With s = 1 and buttons 100 wide
                    // its x is 50 + 20 + 138 = 208.
                    const float col = static_cast<float>(id % p.columns),
                                row = static_cast<float>(id / p.columns);
                    EXPECT_EQ(b->getPosition(), eng::Vec2(bw / 2 + 20 * s + col * (38 * s + bw),
                                                          ph - bh / 2 - 20 * s - row * (20 * s + bh)));
                    EXPECT_LE(b->getBoundingBox().getMaxX(), pw);
                    EXPECT_GE(b->getBoundingBox().getMinY(), 0);
                }
                ++id;
            }
            if (phone) {
                EXPECT_EQ(p.panel->getParent(), hud_);
                EXPECT_EQ(p.panel->getLocalZOrder(), hud_->topBar->getLocalZOrder());
                // No picker has been opened yet, so this is the parking place: just outside the
                // left edge, with its top at the window's top.
                EXPECT_EQ(p.panel->getPosition(),
                          eng::Vec2(-pw / 2, static_cast<float>(window.height) - ph / 2));
            } else {
                EXPECT_EQ(p.panel->getParent(), hud_->topBar);
                const eng::MenuItemImage* b = p.barButton;
                // The panel is a child of the bar, so its place is given in the bar's coordinates,
                // relative to the button that opens it.
                EXPECT_EQ(p.panel->getPosition(), eng::Vec2(b->getPositionX() - widthOf(b) * p.shiftLeft,
                                                            b->getPositionY() - ph / 2 - heightOf(b) / 1.8f));
            }
        }
        // A new-looking map: "No Theme" and the curved line highlighted.
        EXPECT_EQ(hud_->themeHighlight->getPosition(),
                  restingSpot(hud_->themeButtons.back(), hud_->themeHighlight));
        EXPECT_EQ(hud_->lineHighlight->getPosition(),
                  restingSpot(hud_->lineButtons.back(), hud_->lineHighlight));
        EXPECT_EQ(hud_->themeHighlight->getOpacity(), 100);
        EXPECT_EQ(hud_->lineHighlight->getOpacity(), 100);
    }
}

TEST_F(PickersTest, TabletHighlightJumpsBetweenRowsAndColumnsAndSlidesOtherwise) {
    struct Case {
        int from, to;
        bool jumps;
    };
    // The highlight jumps when row and column both change and slides when one stays the same. From
    // 0 to 4 goes from row 0, column 0 to row 1, column 1, a jump; 0 to 3 keeps column 0 and
    // slides. From 4 to 4 there is nothing to move.
    const Case cases[] = {{0, 4, true}, {0, 1, false}, {0, 3, false},
                          {5, 1, true}, {2, 5, false}, {4, 4, false}};
    openSmallMap(kTablet);
    press(hud_->themesBtn);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        tapOn(hud_->themeButtons[static_cast<size_t>(c.from)]);
        // Lets the highlight settle on the starting button, so that the move measured below begins
        // from there.
        advance(0.3f);
        const eng::Vec2 target =
            restingSpot(hud_->themeButtons[static_cast<size_t>(c.to)], hud_->themeHighlight);
        // Called directly because tapOn would run a frame first, and the next check needs the
        // position before time has passed.
        hud_->changeTheme(hud_->themeButtons[static_cast<size_t>(c.to)]);
        EXPECT_EQ(hud_->themeHighlight->getPosition() == target, c.jumps || c.from == c.to);
        advance(0.1f);
        if (!c.jumps && c.from != c.to) {
            EXPECT_NE(hud_->themeHighlight->getPosition(), target);
        }
        // A slide must be unfinished after 0.1 seconds and complete after 0.22, so changing its
        // duration beyond those bounds fails here.
        advance(0.12f);
        EXPECT_EQ(hud_->themeHighlight->getPosition(), target);
    }
}

TEST_F(PickersTest, LineStyleAppliesToEveryMapAndItsHighlightSlides) {
    for (Window window : {kPhone, kTablet}) {
        SCOPED_TRACE(window.name);
        openSmallMap(window);
        press(hud_->lineBtn);
        const size_t offset = app()->metrics.isPhone ? 1 : 0;
        eng::MenuItemImage* straight = hud_->lineButtons[offset + lc::kStraight];
        tapOn(straight);
        EXPECT_EQ(editor_->lineType, lc::kStraight);
        // The key has no map id, which is what makes the style common to all maps. The default of
        // -1 would show that nothing was stored.
        EXPECT_EQ(settings()->getIntegerForKey("CURRENT_LINE_TYPE", -1), lc::kStraight);
        EXPECT_FALSE(editor_->linesDrawNode->getSegments().empty());
        advance(0.1f);
        EXPECT_NE(hud_->lineHighlight->getPosition(), restingSpot(straight, hud_->lineHighlight));
        advance(0.12f);
        EXPECT_EQ(hud_->lineHighlight->getPosition(), restingSpot(straight, hud_->lineHighlight));
        EXPECT_TRUE(hud_->linePanelOpen);

        // Another map opens with the same line style highlighted, and its own theme.
        const int other = addMap("Other");
        // Stored before the map opens, because the new HUD places its theme highlight while
        // opening. This key does carry the map id, so the theme belongs to this map.
        settings()->setIntegerForKey(AppManager::keyWithId("CURRENT_THEME_%d", other), tt::kGrayScale);
        editor_ = openMap(other, 1.5f);
        // The newly opened editor has its own HUD, so the pointer is renewed; the old one would
        // still describe the previous map.
        hud_ = editor_->hud;
        EXPECT_EQ(hud_->lineHighlight->getPosition(),
                  restingSpot(hud_->lineButtons[offset + lc::kStraight], hud_->lineHighlight));
        EXPECT_EQ(hud_->themeHighlight->getPosition(),
                  restingSpot(hud_->themeButtons[offset + tt::kGrayScale], hud_->themeHighlight));
    }
}

}  // namespace
