/*
 * Builds the editor's controls and keeps panels, search and map ids in step. The constructor makes
 * the buttons once and places them in one of two layouts: a bar across the top on tablets, or a
 * panel sliding in from the left on phones, with some buttons directly on the layer. Handlers that
 * need a map first ask hasOpenMap and then call the editor. checkForOpenMenus closes what is open,
 * both before an export and when the buttons are disabled. addMap stores a new map and refreshes
 * the editor's next id.
 */
#include "ui/HUD.h"

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/CallFunc.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MessageBox.h"
#include "engine/MoveTo.h"
#include "engine/NodeSize.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"
#include "store/DatabaseManager.h"

namespace {
constexpr eng::Color3B kSearchTextColor{35, 35, 35};
constexpr eng::Color3B kMapNameColor{80, 80, 80};
constexpr eng::Color3B kTooltipTextColor{0, 0, 0};
constexpr float kSearchFontSize = 15;     // times the font scale
constexpr float kSearchLabelHeight = 17;  // times the font scale
constexpr float kSearchLabelInset = 10;   // from the box's left end, times scaleX
constexpr float kPhoneSearchLabelShift = 20;
constexpr float kMagnifierInset = 9;    // from the box's right end, times scaleX
constexpr float kMapNameFontSize = 18;  // times scaleY
constexpr float kPhoneMapNameY = -50;   // out of sight
constexpr float kHomeRise = 1.5f;       // tablet: Home's centre its height / this below the top
constexpr float kPhoneHomeDrop = 8;     // phone: Home's top below the panel's top, times scaleY
constexpr int kPhoneDividers = 5;
constexpr float kMenuButtonDrop = 1.6f;    // phone: Menu's centre its height / this below the top
constexpr float kResetInset = 1.3f;        // Reset's centre its size / this inside the corner
constexpr float kTooltipFontSize = 15;     // times the font scale
constexpr float kTooltipLabelRise = 2.5f;  // label at tooltip height / this
constexpr float kTooltipLowDrop = 1.4f;    // the bob's low point: tooltip height / this below
constexpr int kNewMapIcon = 0;
constexpr int kNewMapCloudId = -1;
constexpr const char* kMapSelectionText = "Open/Add map to unable modes";
constexpr const char* kMapSelectionTitle = "Map Selection";

using eng::heightOf;
using eng::widthOf;
void track(const char* action) {
    AppManager::sharedAppManager()->track_GA_eventWithCategory(HUD::kCategory, action, "");
}
void pop(eng::Ref* sender) {
    AppManager::playButtonAnimation(dynamic_cast<eng::MenuItemImage*>(sender));
}
}  // namespace

HUD::HUD(HelloWorld* editor) : editor_(editor) {
    // The id after the last stored one, worked out as at the end of addMap: a last id of 7 gives
    // 8.
    if (editor_) editor_->nextMapId = DatabaseManager::sharedDatabaseManager()->getLastRowID_MAP() + 1;
    plotMapSelectionMenu();
}

HUD::~HUD() = default;

eng::RefPtr<HUD> HUD::create(HelloWorld* editor) {
    return eng::makeRef<HUD>(editor);
}

std::string HUD::getImg(const std::string& name) {
    return AppManager::sharedAppManager()->getImg(name);
}

eng::RefPtr<eng::MenuItemImage> HUD::makeItem(const char* image, void (HUD::*handler)(eng::Ref*)) {
    return eng::MenuItemImage::create(getImg(image), this, handler);
}

// --- construction and layout ---

void HUD::plotMapSelectionMenu() {
    AppManager* app = AppManager::sharedAppManager();
    windowWidth = app->metrics.windowWidth;
    windowHeight = app->metrics.windowHeight;
    scaleX = app->metrics.layoutScaleX;
    scaleY = app->metrics.layoutScaleY;
    gap = kGap * scaleX;
    margin = kMargin * scaleX;
    fontScale = app->metrics.fontScaleY;
    isPhone = app->metrics.isPhone;
    const float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);

    topBar = addChild(eng::Sprite::create(getImg("hud_top_menu_bar")), kBarZOrder);
    const float barW = widthOf(topBar), barH = heightOf(topBar);
    // The bar starts just out of sight: a phone's panel left of the window, where it waits for
    // showTopBar, and a tablet's bar above the window, from where it slides in further down.
    if (isPhone) {
        topBar->setPosition(-barW / 2, h - barH / 2);
    } else {
        topBar->setPosition(w / 2, h + barH / 2);
    }

    auto home = makeItem("btn_hud_home", &HUD::gotoHome);
    auto exportItem = makeItem("btn_hud_export", &HUD::openExportOption);
    auto line = makeItem("btn_hud_line", &HUD::plotLineBtns);
    auto help = makeItem("btn_help_btn", &HUD::openHelp);
    auto box = makeItem("sprt_search_box", &HUD::activateSearch);
    auto starTree = makeItem("arborix_btn", &HUD::showViewOptions);
    auto reset = makeItem("btn_reset", &HUD::centerMap);
    auto themes = makeItem("btn_hud_themes", &HUD::plotThemeBtns);
    auto search = makeItem("search-btn", &HUD::activateSearch);
    homeBtn = home.get();
    exportBtn = exportItem.get();
    lineBtn = line.get();
    helpBtn = help.get();
    searchBox = box.get();
    starTreeBtn = starTree.get();
    resetBtn = reset.get();
    themesBtn = themes.get();
    searchBtn = search.get();
    eng::RefPtr<eng::MenuItemImage> menu;
    if (isPhone) {
        menu = makeItem("menu_btn", &HUD::showTopBar);
        menuBtn = menu.get();
    }
    starTreeBtn->setTag(kStarTreeTag);

    eng::RefPtr<eng::Menu> onBar, onLayer;
    // On phones the Star Tree, search and Reset buttons sit on the layer, so they stay in place
    // while the panel slides; on tablets only Reset does. Layer buttons are placed in window
    // coordinates, bar buttons in the bar's own.
    if (isPhone) {
        layOutPhone();
        onBar = eng::Menu::create({homeBtn, themesBtn, lineBtn, exportBtn, helpBtn});
        onLayer = eng::Menu::create({menuBtn, resetBtn, starTreeBtn, searchBox, searchBtn});
    } else {
        layOutTablet();
        onBar = eng::Menu::create(
            {homeBtn, themesBtn, helpBtn, lineBtn, searchBox, exportBtn, starTreeBtn, searchBtn});
        onLayer = eng::Menu::create({resetBtn});
    }
    onBar->setPosition(0, 0);
    onLayer->setPosition(0, 0);
    barMenu = topBar->addChild(onBar, kMenuZOrder);
    hudMenu = addChild(onLayer, kMenuZOrder);

    if (!isPhone) {
        topBar->runAction(
            eng::Sequence::create({eng::MoveTo::create(kSlideInSeconds, eng::Vec2(w / 2, h - barH / 2)),
                                   eng::CallFunc::create([this] { menuShifted(); })}));
    }

    plotThemeLineAssets();
    setModeLabel();

    const float boxW = widthOf(searchBox), boxH = heightOf(searchBox);
    magnifier = searchBox->addChild(eng::Sprite::create(getImg("magnifyglass")));
    magnifier->setPosition(boxW - kMagnifierInset * scaleX - widthOf(magnifier) / 2, boxH / 2);

    searchBoxLabel = searchBox->addChild(eng::Label::createWithSystemFont(
        editor_ ? editor_->searchPlaceholder : std::string(), app->textures.primaryFont,
        kSearchFontSize * fontScale, eng::Size(2 * boxW, kSearchLabelHeight * fontScale),
        eng::TextHAlignment::LEFT, eng::TextVAlignment::CENTER));
    searchBoxLabel->setColor(kSearchTextColor);
    searchBoxLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
    searchBoxLabel->setPosition(kSearchLabelInset * scaleX, boxH / 2);
    // The placeholder is both the text on show and the first searchStr, so the two start out
    // equal.
    searchStr = editor_ ? editor_->searchPlaceholder : std::string();

    mapNameLabel = topBar->addChild(
        eng::Label::createWithSystemFont("", app->textures.primaryFont, kMapNameFontSize * scaleY));
    mapNameLabel->setColor(kMapNameColor);
    mapNameLabel->setPosition(barW / 2, searchBox->getPositionY());

    // On phones the search box is on the layer, so the y taken from it above means nothing inside
    // the panel. The name is moved out of sight instead.
    if (isPhone) {
        mapNameLabel->setPositionY(kPhoneMapNameY);
        searchBoxLabel->setPositionX(searchBoxLabel->getPositionX() + kPhoneSearchLabelShift);
    }
}

void HUD::layOutTablet() {
    const float w = static_cast<float>(windowWidth);
    const float barW = widthOf(topBar), barH = heightOf(topBar);
    // The bar may be wider than the window: these are the window's edges in bar coordinates.
    const float left = (barW - w) / 2, right = left + w;

    const float rowY = barH - heightOf(homeBtn) / kHomeRise;
    homeBtn->setPosition(left + widthOf(homeBtn), rowY);
    eng::MenuItemImage* previous = homeBtn;
    for (eng::MenuItemImage* next : {exportBtn, lineBtn, themesBtn}) {
        // Each button stands a gap away from the edge of the one before, so Home has to be placed
        // first. From x 160, widths of 60 and a gap of 20 put the next one at 240.
        next->setPosition(previous->getPositionX() + widthOf(previous) / 2 + gap + widthOf(next) / 2, rowY);
        previous = next;
    }

    helpBtn->setPosition(right - margin - widthOf(helpBtn) / 2, rowY);
    searchBox->setPosition(helpBtn->getPositionX() - widthOf(searchBox) / 2 - gap, rowY);
    starTreeBtn->setPosition(
        searchBox->getPositionX() - widthOf(searchBox) / 2 - margin - widthOf(starTreeBtn) / 2, rowY);
    // The box itself is the search control on tablets.
    searchBtn->setPosition(searchBox->getPosition());
    searchBtn->setVisible(false);

    // Reset is on the layer, so this counts from the window's corner. A button 65 wide has its
    // centre 50 from the edge, which leaves 17.5 clear.
    resetBtn->setPosition(w - widthOf(resetBtn) / kResetInset, heightOf(resetBtn) / kResetInset);
}

void HUD::layOutPhone() {
    const float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
    const float panelW = widthOf(topBar), panelH = heightOf(topBar);

    homeBtn->setPosition(panelW / 2, panelH - kPhoneHomeDrop * scaleY - heightOf(homeBtn) / 2);
    // The rows hang one pitch apart below Home's centre: themes at one pitch, line at two, export
    // at three and help at four. The pitch is used unscaled.
    float drop = kPhoneRowPitch;
    for (eng::MenuItemImage* next : {themesBtn, lineBtn, exportBtn, helpBtn}) {
        next->setPosition(homeBtn->getPositionX(), homeBtn->getPositionY() - drop);
        drop += kPhoneRowPitch;
    }
    for (int k = 1; k <= kPhoneDividers; ++k) {
        eng::Sprite* divider = topBar->addChild(eng::Sprite::create(getImg("menu_divider")));
        divider->setPosition(panelW / 2, panelH - kPhoneRowPitch * static_cast<float>(k));
        divider->setOpacity(kDividerOpacity);
    }

    menuBtn->setPosition(widthOf(menuBtn) / 2 + margin, h - heightOf(menuBtn) / kMenuButtonDrop);
    starTreeBtn->setPosition(w - widthOf(helpBtn) / 2 - margin, menuBtn->getPositionY());
    searchBtn->setPosition(starTreeBtn->getPositionX() - widthOf(starTreeBtn) / 2 - widthOf(searchBtn) / 2,
                           menuBtn->getPositionY());
    searchBox->setPosition(
        starTreeBtn->getPositionX() - widthOf(starTreeBtn) / 2 - margin - widthOf(searchBox) / 2,
        menuBtn->getPositionY());
    searchBox->setVisible(false);  // until search is activated

    resetBtn->setPosition(w - widthOf(resetBtn) / kResetInset, heightOf(resetBtn) / kResetInset);
}

// Despite its name this sets no label: it makes the listed buttons visible. The search controls
// and Menu are left out because their visibility depends on the device and on what is open.
void HUD::setModeLabel() {
    for (eng::MenuItemImage* item :
         {homeBtn, lineBtn, exportBtn, helpBtn, starTreeBtn, resetBtn, themesBtn}) {
        if (item) item->setVisible(true);
    }
}

// menuBtn stays null on tablets, hence the test in the loop. Disabling also closes open panels and
// the search; enabling does not open them again.
void HUD::setAllBtnEnability(bool enabled) {
    for (eng::MenuItemImage* item : {homeBtn, exportBtn, lineBtn, helpBtn, themesBtn, resetBtn, starTreeBtn,
                                     searchBox, searchBtn, menuBtn}) {
        if (item) item->setEnabled(enabled);
    }
    if (!enabled) checkForOpenMenus();
}

// Closes the panels before the search. On phones the panels are slid off to the left and their
// flags cleared, so the two remove calls further down are skipped there; on tablets those calls do
// the work.
void HUD::checkForOpenMenus() {
    AppManager* app = AppManager::sharedAppManager();
    if (isPhone && menuBtn && menuBtn->getPositionX() > 0) {
        hideTopBar();
        menuBtn->setVisible(true);
        if (themePanelOpen) {
            themePanelOpen = false;
            slideTo(themePanel, -widthOf(themePanel) / 2);
        }
        if (linePanelOpen) {
            linePanelOpen = false;
            slideTo(linePanel, -widthOf(linePanel) / 2);
        }
    }
    if (themePanelOpen) removeThemeBtns();
    if (linePanelOpen) removeLineBtns();
    // keepSearch is used up by one call: the search survives this close, and the next one ends it
    // unless the flag is set again. It is tested after the panels, which close either way.
    if (app->session.keepSearch) {
        app->session.keepSearch = false;
        return;
    }
    if (searchRowsShown) endSearch();
    removeExistingSearchTextMenu();
}

void HUD::slideTo(eng::Node* node, float x) {
    if (!node) return;
    // A slide replaces the one still running, so a quick in-and-out ends where it was sent.
    node->stopAllActions();
    node->runAction(eng::MoveTo::create(kPanelSlideSeconds, eng::Vec2(x, node->getPositionY())));
}

// The Menu button hides while the panel is out. It comes back in checkForOpenMenus, not in
// hideTopBar.
void HUD::showTopBar(eng::Ref*) {
    slideTo(topBar, widthOf(topBar) / 2);
    if (menuBtn) menuBtn->setVisible(false);
}

void HUD::hideTopBar() {
    slideTo(topBar, -widthOf(topBar) / 2);
}

void HUD::menuShifted() {
    if (starTreeToolTip) starTreeToolTip->setVisible(true);
}

// The label starts empty and does not follow the session, so this has to run again after
// homeMapName changes.
void HUD::setHomeMapName() {
    if (mapNameLabel) {
        mapNameLabel->setString(AppManager::getSubStringWithDots(
            AppManager::sharedAppManager()->session.homeMapName, kMapNameBytes));
    }
}

void HUD::showMapSelectionWarning() {
    eng::MessageBox::show(kMapSelectionText, kMapSelectionTitle);
}

// Once this has returned true, its callers use editor_ without a further test, and showFullView
// reads rootNode as well.
bool HUD::hasOpenMap() const {
    return editor_ && editor_->rootNode &&
           AppManager::sharedAppManager()->session.currentMapId != HelloWorld::kNoMap;
}

// --- bar buttons ---

void HUD::gotoHome(eng::Ref* sender) {
    AppManager* app = AppManager::sharedAppManager();
    // The save is skipped when logged out or offline, and leaving goes ahead all the same. It
    // comes first because it reads currentMapId, which belongs to the map being left.
    if (app->isUserLoggedInToIWCloud() && Gateway().isNetworkAvailable_NoAlert()) {
        app->saveMapToIWCloud(app->session.currentMapId);
    }
    track("Home");
    if (editor_) editor_->gotoHome(sender);
}

void HUD::centerMap(eng::Ref* sender) {
    if (!hasOpenMap()) return;
    editor_->reset(sender);
    track("Center Map");
}

void HUD::openHelp(eng::Ref*) {
    Gateway().showComingSoonMsg();
}

void HUD::openExportOption(eng::Ref* sender) {
    if (!hasOpenMap()) return;
    pop(sender);
    checkForOpenMenus();
    editor_->plotExportPopup();
    track("Export");
}

void HUD::showViewOptions(eng::Ref* sender) {
    showFullView(sender);
}

void HUD::showFullView(eng::Ref* sender) {
    if (!hasOpenMap()) return;
    AppManager* app = AppManager::sharedAppManager();
    // The pressed button's tag picks the view, and it has to be in the session before the editor
    // is called. A sender that is no node leaves the earlier choice in force.
    if (auto* item = dynamic_cast<eng::Node*>(sender)) app->session.viewKind = item->getTag();
    pop(sender);
    editor_->pendingNode.title = editor_->rootNode->title;
    editor_->pendingNode.note = editor_->rootNode->note;
    editor_->pendingNode.link = editor_->rootNode->link;
    if (starTreeToolTip) {
        starTreeToolTip->removeFromParent();
        starTreeToolTip = nullptr;
    }
    editor_->showStarTreeFromMenu();
}

// --- Star Tree tooltip ---

void HUD::plotStarTreeToolTip() {
    if (starTreeToolTip || !starTreeBtn) return;
    AppManager* app = AppManager::sharedAppManager();
    auto tip = eng::Sprite::create(getImg("starTree_tooltip_bg"));
    const float tipW = widthOf(tip.get()), tipH = heightOf(tip.get());
    // The tip's right end lies margin to the right of the button's centre: a button at 500, a tip
    // 120 wide and a margin of 10 give a centre of 450 and a span from 390 to 510.
    const float x = starTreeBtn->getPositionX() - tipW / 2 + margin;
    const float bottom = starTreeBtn->getPositionY() - heightOf(starTreeBtn) / 2;
    tip->setPosition(x, bottom - tipH / 2);
    // The parent is the one that holds the Star Tree button, so the button's coordinates apply as
    // they are, and on tablets the tip travels with the bar.
    starTreeToolTip = isPhone ? addChild(tip, kBarZOrder) : topBar->addChild(tip, kBarZOrder);

    eng::Label* label = tip->addChild(
        eng::Label::createWithSystemFont(Gateway().getLocalizedString("Visualizer"),
                                         app->textures.secondaryFont, kTooltipFontSize * fontScale));
    label->setColor(kTooltipTextColor);
    label->setPosition(tipW / 2, tipH / kTooltipLabelRise);

    // Bobs between two heights without end. With the button's lower edge at 300 and a tip 70 high,
    // the centre moves between 265 and 250; the first leg ends where the tip already is.
    tip->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::MoveTo::create(kTooltipDropSeconds, eng::Vec2(x, bottom - tipH / 2)),
         eng::MoveTo::create(kTooltipRiseSeconds, eng::Vec2(x, bottom - tipH / kTooltipLowDrop))})));
}

// --- new maps ---

int HUD::addMap(int mapId, const std::string& name, const std::string& note, const std::string& link,
                bool store, const std::string& homeName) {
    // Returns the next free id, except after a refusal, where mapId itself comes back and
    // nextMapId is left alone. Without store nothing is written and only the next id is worked out
    // again.
    DatabaseManager* db = DatabaseManager::sharedDatabaseManager();
    if (store) {
        AppManager* app = AppManager::sharedAppManager();
        const std::string now = app->getCurrentTime();
        const bool stored = db->insertMapToDB(mapId, name, note, link, homeName, now, now, kNewMapIcon,
                                              kNewMapCloudId, Gateway().getMapSourceID(), "");
        // Ids are handed out again after a delete: nothing of an earlier map with this id may
        // carry over. An import has just chosen the view type and theme of this id itself.
        const bool importing = editor_ && editor_->importing;
        // During an import a failed insert does not count as a refusal: the settings call still
        // runs, with false, and the map is shown.
        if (!stored && !importing) {
            // No map row, no root: the editor does not open on nothing.
            if (editor_) editor_->newMapRefused();
            return mapId;
        }
        app->writeDefaultMapSettings(mapId, !importing);
        if (editor_) editor_->showMap(mapId);
    }
    // Read after the insert so that the new row counts: with 8 just stored as the last id, the
    // result is 9.
    const int next = db->getLastRowID_MAP() + 1;
    if (editor_) editor_->nextMapId = next;
    return next;
}
