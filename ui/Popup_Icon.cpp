/*
 * Builds a grid of icon buttons on a background and reports the picked icon to AppManager. The
 * constructor does all the plotting, and both taps and setInitalIcon end in setIcon, which reports
 * the id, plays a pop and moves the highlight. The last cell stands for no icon and is reported as
 * 0. Leaving the scene removes the children and clears the pointers to them.
 */
#include "ui/Popup_Icon.h"

#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "shell/AppManager.h"

namespace {
constexpr const char* kIconImage = "popup_icon_%d";
constexpr float kPopScale = 1.3f;
constexpr float kPopUpSeconds = 0.2f;
constexpr float kPopDownSeconds = 0.3f;
}  // namespace

Popup_Icon::Popup_Icon(const WindowMetrics& windowMetrics) {
    metrics = windowMetrics;
    noIconId = kNoIconCell;
    // The background must exist first: the grid is sized from it and attached to it.
    plotScreen();
    plotIconBtns();
}

eng::RefPtr<Popup_Icon> Popup_Icon::create(const WindowMetrics& windowMetrics) {
    return eng::makeRef<Popup_Icon>(windowMetrics);
}

void Popup_Icon::plotScreen() {
    AppManager* app = AppManager::sharedAppManager();
    const std::string image = app->getImg("popup_icon_bg");
    background = addChild(eng::Sprite::create(image));
    // Its top-left corner at the origin: the grid hangs below the point the layer is placed at.
    background->setAnchorPoint(eng::Vec2(0, 0));
    backgroundHeight = background->getContentSize().height;
    background->setPosition(0, -backgroundHeight);
}

void Popup_Icon::plotIconBtns() {
    AppManager* app = AppManager::sharedAppManager();
    const eng::Size bg = background->getContentSize();
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    background->addChild(menu);

    const std::string bgImage = app->getImg("popup_icon_bg");
    auto catcher = eng::MenuItemImage::create(bgImage, bgImage, [this](eng::Ref* s) { doNothing(s); });
    tapCatcher = catcher.get();
    // Fully transparent but still a menu item over the whole background, so a tap between the
    // icons runs doNothing.
    tapCatcher->setOpacity(0);
    tapCatcher->setPosition(bg.width / 2, bg.height / 2);
    menu->addChild(tapCatcher);

    highlight = background->addChild(eng::Sprite::create(app->getImg("selectedIcon_BG")));
    highlight->setOpacity(kHighlightOpacity);

    iconItems.clear();
    float gapX = 0, gapY = 0, x = 0, y = 0, w = 0, h = 0;
    for (int id = kFirstIcon; id <= kNoIconCell; ++id) {
        const std::string image = app->getImg(AppManager::formatted(kIconImage, id));
        auto item = eng::MenuItemImage::create(image, image, [this](eng::Ref* s) { iconClicked(s); });
        item->setTag(id);
        if (id == kFirstIcon) {
            w = item->getContentSize().width;
            h = item->getContentSize().height;
            // The first icon's size sets the spacing for all. Four columns of 60 on a background
            // 320 wide would give gaps of 20 and centres at 40, 120, 200 and 280, leaving half a
            // gap at either side.
            gapX = (bg.width - kColumns * w) / kColumns;
            gapY = (bg.height - kRows * h) / kRows;
            x = w / 2 + gapX / 2;
            y = bg.height - h / 2 - gapY / 2;
        } else if ((id - kFirstIcon) % kColumns == 0) {
            x = w / 2 + gapX / 2;
            y -= gapY + h;
        } else {
            x += gapX + w;
        }
        item->setPosition(x, y);
        menu->addChild(item.get());
        iconItems.push_back(item.get());
    }
    // Starts on the last cell, meaning no icon.
    if (!iconItems.empty()) highlight->setPosition(iconItems.back()->getPosition());
}

// Ids below the first icon select the no-icon cell; an id without a cell changes nothing. A match
// goes through setIcon, so AppManager is told just as for a tap.
void Popup_Icon::setInitalIcon(int iconId) {
    const int cell = iconId < kFirstIcon ? noIconId : iconId;
    for (eng::MenuItemImage* item : iconItems) {
        if (item->getTag() == cell) setIcon(item);
    }
}

void Popup_Icon::iconClicked(eng::Ref* sender) {
    if (auto* item = dynamic_cast<eng::MenuItemImage*>(sender)) setIcon(item);
}

void Popup_Icon::setIcon(eng::MenuItemImage* item) {
    if (!item) return;
    const int id = item->getTag() == noIconId ? 0 : item->getTag();
    AppManager::sharedAppManager()->iconClicked(id);
    // A second tap during the pop restarts it from normal size instead of running two scalings at
    // once.
    item->stopAllActions();
    item->setScale(1);
    item->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(kPopUpSeconds, kPopScale), eng::ScaleTo::create(kPopDownSeconds, 1)}));
    if (highlight) highlight->setPosition(item->getPosition());
}

void Popup_Icon::doNothing(eng::Ref*) {}

void Popup_Icon::onExit() {
    eng::Layer::onExit();
    removeAllChildrenWithCleanup(true);
    background = nullptr;
    highlight = nullptr;
    tapCatcher = nullptr;
    iconItems.clear();
}
