// The theme and line-style pickers: a panel of image buttons each, with a highlight under the
// style in force. A choice applies at once and the panel stays open.
#include "editor/HelloWorld.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MoveTo.h"
#include "engine/NodeSize.h"
#include "engine/Sprite.h"
#include "shell/AppManager.h"
#include "ui/HUD.h"

namespace {
constexpr const char* kThemeButtonPattern = "btn_theme_%d";
constexpr const char* kLineButtonPattern = "btn_Line_%d";
constexpr float kPanelDrop = 1.8f;  // tablet: a panel's top this far (button height / it) under its button

using eng::heightOf;
using eng::widthOf;
void track(const char* action) {
    AppManager::sharedAppManager()->track_GA_eventWithCategory(HUD::kCategory, action, "");
}
}  // namespace

// --- theme and line-style pickers ---

void HUD::plotThemeLineAssets() {
    // Needs the window size, the bar and the bar's buttons in place, as the panels are placed from
    // them. Runs once per HUD: the buttons are appended to themeButtons and lineButtons, and
    // opening a picker later only shows what is built here.
    auto themes = eng::Sprite::create(getImg("selectionBG_Themes"));
    auto lines = eng::Sprite::create(getImg("selectionBG_Lines"));
    // Plain pointers: the local references keep both panels alive until addChild gives them a
    // parent further down.
    themePanel = themes.get();
    linePanel = lines.get();
    themeHighlight = themePanel->addChild(eng::Sprite::create(getImg("select_btn_bg")));
    lineHighlight = linePanel->addChild(eng::Sprite::create(getImg("select_btn_bg")));
    for (eng::Sprite* highlight : {themeHighlight, lineHighlight}) {
        // A starting place only; it stays in force when there is no editor or no button carries
        // the current style's id.
        highlight->setPosition(widthOf(highlight) / 2, heightOf(highlight->getParent()) / 2);
        highlight->setOpacity(kHighlightOpacity);
    }

    if (isPhone) {
        const float top = static_cast<float>(windowHeight);
        for (eng::Sprite* panel : {linePanel, themePanel}) {
            // Parked just outside the window with the right edge at x 0 and the top at the
            // window's top. A panel 120 wide waits at x -60 and is slid to 60 when opened.
            panel->setPosition(-widthOf(panel) / 2, top - heightOf(panel) / 2);
            addChild(panel, kBarZOrder);
        }
    } else {
        // The divisor is slightly under 2, so the panel starts just below the button. For a button
        // 90 high the panel's top is 50 under the button's centre, 5 under its bottom edge.
        linePanel->setPosition(lineBtn->getPositionX(), lineBtn->getPositionY() - heightOf(linePanel) / 2 -
                                                            heightOf(lineBtn) / kPanelDrop);
        themePanel->setPosition(
            themesBtn->getPositionX() - widthOf(themesBtn) / 3,
            themesBtn->getPositionY() - heightOf(themePanel) / 2 - heightOf(themesBtn) / kPanelDrop);
        topBar->addChild(linePanel);
        topBar->addChild(themePanel);
    }

    // Phones get a close button first (id -1); a column on phones, a grid of rows on tablets.
    const int firstId = isPhone ? kCloseButtonId : 0;
    // Fills one panel for either picker. The id serves as image number, tag and grid place at
    // once, so the tag that the handlers read is the style id itself.
    auto plotButtons = [&](eng::Sprite* panel, const char* pattern, int count, int columns,
                           void (HUD::*handler)(eng::Ref*), std::vector<eng::MenuItemImage*>& buttons) {
        auto menu = eng::Menu::create();
        menu->setPosition(0, 0);
        const float panelW = widthOf(panel), panelH = heightOf(panel);
        for (int id = firstId; id < count; ++id) {
            auto item = makeItem(AppManager::formatted(pattern, id).c_str(), handler);
            item->setTag(id);
            const float bw = widthOf(item.get()), bh = heightOf(item.get());
            if (isPhone) {
                // The close button's id of -1 gives slot 0, so its centre is 45 below the panel's
                // top; id 0 gives slot 90 and a centre 135 below. The divider is measured from the
                // side panel's height, so it marks the upper edge of the button's slot when both
                // panels are equally tall.
                const float slot = kPhoneRowPitch * static_cast<float>(id + 1);
                item->setPosition(panelW / 2, panelH - slot - kPhoneRowPitch / 2);
                eng::Sprite* divider = panel->addChild(eng::Sprite::create(getImg("menu_divider")));
                divider->setPosition(panelW / 2, heightOf(topBar) - slot);
                divider->setOpacity(kDividerOpacity);
            } else {
                // Id 4 in three columns lands in column 1, row 1. With scaleX 1 and buttons 60 by
                // 60, columns are 98 apart and rows 80 apart. The line picker has as many columns
                // as buttons, so it stays a single row.
                const int column = id % columns, row = id / columns;
                item->setPosition(
                    bw / 2 + kPickerInset * scaleX + column * (kPickerSpacing * scaleX + bw),
                    panelH - bh / 2 - kPickerInset * scaleX - row * (kPickerInset * scaleX + bh));
            }
            buttons.push_back(item.get());
            menu->addChild(item.get());
        }
        return panel->addChild(menu);
    };
    themeMenu = plotButtons(themePanel, kThemeButtonPattern, kNoOfThemes, kThemeColumns, &HUD::changeTheme,
                            themeButtons);
    lineMenu = plotButtons(linePanel, kLineButtonPattern, kNoOfLineTypes, kNoOfLineTypes,
                           &HUD::changeLineType, lineButtons);

    if (editor_) {
        if (eng::MenuItemImage* b = buttonWithId(themeButtons, editor_->currentTheme)) {
            themeHighlight->setPosition(highlightSpot(b, themeHighlight));
        }
        if (eng::MenuItemImage* b = buttonWithId(lineButtons, editor_->lineType)) {
            lineHighlight->setPosition(highlightSpot(b, lineHighlight));
        }
    }
    themePanel->setVisible(false);
    linePanel->setVisible(false);
}

// Returns null when no button has the id; callers then leave the highlight where it is.
eng::MenuItemImage* HUD::buttonWithId(const std::vector<eng::MenuItemImage*>& buttons, int id) const {
    for (eng::MenuItemImage* b : buttons) {
        if (b->getTag() == id) return b;
    }
    return nullptr;
}

eng::Vec2 HUD::highlightSpot(const eng::MenuItemImage* button, const eng::Sprite* highlight) const {
    // Phones centre the highlight on the button itself.
    if (isPhone) return button->getPosition();
    // Tablets: a bar under the button, one highlight height below its bottom edge.
    return eng::Vec2(button->getPositionX(),
                     button->getPositionY() - heightOf(button) / 2 - heightOf(highlight));
}

// Toggles the theme panel. The open panel is closed before the check for a map, so it can be
// closed even when no map is open.
void HUD::plotThemeBtns(eng::Ref* sender) {
    AppManager::playButtonAnimation(dynamic_cast<eng::MenuItemImage*>(sender));
    if (themePanelOpen) {
        removeThemeBtns();
        return;
    }
    if (!hasOpenMap()) {
        showMapSelectionWarning();
        return;
    }
    // Must come before the flag is set, since it closes open pickers and would otherwise close
    // this one too.
    checkForOpenMenus();
    themePanelOpen = true;
    track("Theme Selection");
    themePanel->setVisible(true);
    if (isPhone) {
        // Comes after checkForOpenMenus, because closing the other picker on a phone brings the
        // side panel back. The picker then takes the side panel's place at the left edge.
        hideTopBar();
        if (menuBtn) menuBtn->setVisible(false);
        slideTo(themePanel, widthOf(themePanel) / 2);
    }
}

// The same toggle as plotThemeBtns, with the same order of steps, for the line styles.
void HUD::plotLineBtns(eng::Ref* sender) {
    AppManager::playButtonAnimation(dynamic_cast<eng::MenuItemImage*>(sender));
    if (linePanelOpen) {
        removeLineBtns();
        return;
    }
    if (!hasOpenMap()) {
        showMapSelectionWarning();
        return;
    }
    checkForOpenMenus();
    linePanelOpen = true;
    track("Line Selection");
    linePanel->setVisible(true);
    if (isPhone) {
        hideTopBar();
        if (menuBtn) menuBtn->setVisible(false);
        slideTo(linePanel, widthOf(linePanel) / 2);
    }
}

// Does not look at the open flag: on a phone a call always brings the side panel back, so call it
// for an open picker. The phone's panel stays visible so that its slide out can be seen; the
// tablet's is simply hidden.
void HUD::removeThemeBtns() {
    themePanelOpen = false;
    if (isPhone) {
        showTopBar(nullptr);
        slideTo(themePanel, -widthOf(themePanel) / 2);
    } else {
        themePanel->setVisible(false);
    }
}

void HUD::removeLineBtns() {
    linePanelOpen = false;
    if (isPhone) {
        showTopBar(nullptr);
        slideTo(linePanel, -widthOf(linePanel) / 2);
    } else {
        linePanel->setVisible(false);
    }
}

void HUD::changeTheme(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::MenuItemImage*>(sender);
    if (!button) return;
    const int id = button->getTag();
    if (id == kCloseButtonId) {
        removeThemeBtns();
    } else if (editor_ && hasOpenMap()) {
        // Read before the editor switches theme, as the jump test below needs the column and row
        // being left.
        const int previous = editor_->currentTheme;
        editor_->changeTheme(id);
        // Ends a slide still running from an earlier pick, so two moves do not pull the highlight
        // to different places.
        themeHighlight->stopAllActions();
        const eng::Vec2 spot = highlightSpot(button, themeHighlight);
        // Between rows of the tablet's grid the highlight jumps rather than crossing the panel.
        const bool jumps = !isPhone && previous % kThemeColumns != id % kThemeColumns &&
                           previous / kThemeColumns != id / kThemeColumns;
        // Only a change of both row and column jumps. From theme 1 to 5 it jumps; from 1 to 4 it
        // slides down the column, and from 0 to 2 along the row.
        if (jumps) {
            themeHighlight->setPosition(spot);
        } else {
            themeHighlight->runAction(eng::MoveTo::create(kHighlightSeconds, spot));
        }
    }
    track("Select Theme");
}

// Works like changeTheme, but the highlight always slides, because the line buttons form one row
// or one column.
void HUD::changeLineType(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::MenuItemImage*>(sender);
    if (!button) return;
    const int id = button->getTag();
    if (id == kCloseButtonId) {
        removeLineBtns();
    } else if (editor_ && hasOpenMap()) {
        editor_->changeLineType(id);
        lineHighlight->stopAllActions();
        lineHighlight->runAction(
            eng::MoveTo::create(kHighlightSeconds, highlightSpot(button, lineHighlight)));
    }
    track("Select Line");
}
