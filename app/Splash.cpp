/*
 * Shows the stored maps as a list and lets the user open, delete or add one. The layer registers
 * itself as the home screen and asks the store for its maps; the rows come back through
 * addMapToScroller, which stacks them by rowCount. Two flags steer input: inputEnabled is off
 * while the cloud introduction is up, and an open alert blocks the list as well. Opening or adding
 * a map writes the choice into the shared session and replaces the scene with the editor, while a
 * deletion waits for the alert's answer, which arrives from outside this class.
 */
#include "app/Splash.h"

#include <cstdio>
#include <string>

#include "editor/HelloWorld.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"
#include "shell/StoreAvailability.h"
#include "store/DatabaseManager.h"
#include "ui/AlertPopup.h"

namespace {
constexpr eng::Color4B kWhite{255, 255, 255, 255};
constexpr eng::Color3B kBlack{0, 0, 0};
constexpr eng::Color3B kGrey{166, 166, 166};
constexpr eng::Color3B kRed{255, 0, 0};

constexpr float kPhoneTextScale = 1.5f;
constexpr float kTabletTextScale = 2.2f;
constexpr int kBackdropScreens = 7;
constexpr int kTitleBytes = 25;  // longer map names are cut and get "..."
constexpr int kAlertZ = 20001;
constexpr int kIntroZ = 20000;
constexpr uint8_t kIntroShadeOpacity = 190;

// The count is filled in before translation, so the text looked up is, for example, "Mind Maps -
// 3" and not the pattern.
constexpr const char* kHeaderPattern = "Mind Maps - %d";
constexpr const char* kOneNodePattern = "%d Node";
constexpr const char* kNodesPattern = "%d Nodes";
constexpr const char* kNoMapsText = "No Maps Found";
constexpr const char* kProcessingText = "Processing";

// Cloud introduction texts.
constexpr const char* kIntroTitle = "Introducing Ideaweave Web and Cloud";
constexpr const char* kIntroSubtitle = "Create and Save Maps Online";
constexpr const char* kIntroFeatureStore = "Store Maps to your Personel Cloud Storage";
constexpr const char* kIntroFeatureWeb = "Create Maps with Web based tool";
constexpr const char* kIntroFeatureApps = "Access Maps using Android + iOS + Mac App";
constexpr const char* kIntroKnowMore = "Know more:";
constexpr const char* kLoginCaption = "Login";
constexpr const char* kRegisterCaption = "Register";

// Placement of the three feature captions: offset below the centre and the side factors.
struct FeatureLayout {
    // k is multiplied by the vertical layout scale; b and c are multiples of the middle caption's
    // width, to the left and to the right.
    float k, b, c;
};
constexpr FeatureLayout kPhoneFeatures{140, 1.25f, 1.15f};
constexpr FeatureLayout kTabletFeatures{115, 1.34f, 1.21f};

std::string localized(const std::string& text) {
    return Gateway().getLocalizedString(text);
}
}  // namespace

eng::RefPtr<eng::Scene> Splash::createScene() {
    auto scene = eng::Scene::create();
    // A layer whose init failed comes back as null, and the scene then stays empty.
    auto layer = create();
    if (layer) scene->addChild(layer);
    return scene;
}

eng::RefPtr<Splash> Splash::create() {
    auto layer = eng::makeRef<Splash>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool Splash::init() {
    if (!eng::Layer::init()) return false;
    initVars();
    return true;
}

std::string Splash::getImg(const std::string& name) {
    return AppManager::sharedAppManager()->getImg(name);
}

// Prepares the shared state first and draws afterwards, because plotScreen reads the metrics,
// scales and counters set here.
void Splash::initVars() {
    AppManager* app = AppManager::sharedAppManager();
    layoutScaleX = app->metrics.layoutScaleX;
    layoutScaleY = app->metrics.layoutScaleY;
    // Both text scales get the same value, chosen by device kind alone and not by window size.
    textScaleX = textScaleY = app->metrics.isPhone ? kPhoneTextScale : kTabletTextScale;
    // Has to come before plotScreen, which may switch input off again for the cloud introduction.
    inputEnabled = true;
    // Registered before the maps are read: the store's rows go to the registered home screen and
    // are dropped when there is none.
    app->screens.homeScreen = this;
    // newMapButtonClicked sets this flag and loadMapWithID does not touch it, so it is cleared
    // here before a stored map can be opened.
    app->session.newMapFlag = false;
    app->onHomeScreen = true;

    // The store must be ready before plotScreen counts and reads its maps.
    app->checkToCreateDB();
    StoreAvailability::tellOnce();

    windowWidth = app->metrics.windowWidth;
    windowHeight = app->metrics.windowHeight;
    app->session.homeMapName.clear();
    rowCount = 0;
    const int w = windowWidth, h = windowHeight;

    auto backdrop = eng::LayerColor::create(kWhite, static_cast<float>(kBackdropScreens * w),
                                            static_cast<float>(kBackdropScreens * h));
    // Three windows to the left and below put the real window in the middle of the seven. At a
    // width of 1200 the backdrop runs from -3600 to 4800. The 3 is (kBackdropScreens - 1) / 2 and
    // has to change with it.
    backdrop->setPosition(static_cast<float>(-3 * w), static_cast<float>(-3 * h));
    addChild(backdrop, 0);

    // Created empty; setProcessingText fills it just before a change to the editor.
    processingLabel = addChild(
        eng::Label::createWithSystemFont("", app->textures.primaryFont, 17 * app->metrics.fontScaleY));
    processingLabel->setPosition(static_cast<float>(w) / 2, static_cast<float>(h) / 2);
    processingLabel->setColor(kBlack);

    plotScreen();
    addKeyPadEvent();
}

// Draws from the top down. The add-new button has to exist before the rows are read, since each
// row takes its place from the button's position and size.
void Splash::plotScreen() {
    AppManager* app = AppManager::sharedAppManager();
    const float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
    const float s = textScaleY;

    eng::Sprite* topBar = addChild(eng::Sprite::create(getImg("hs_topBar_strip")));
    topBar->setAnchorPoint(eng::Vec2(0, 1));
    topBar->setPosition(0, h);
    // Stretches the strip sideways to the window's width: an image 600 wide in a window of 1200
    // gets the factor 2. An image without width is left alone, which avoids a division by zero.
    if (topBar->getContentSize().width > 0) topBar->setScaleX(w / topBar->getContentSize().width);
    const float barHeight = topBar->getContentSize().height;

    auto addNew = eng::MenuItemImage::create(getImg("hs_btn_addNew"), getImg("hs_btn_addNew"),
                                             [this](eng::Ref* sender) { newMapButtonClicked(sender); });
    // A plain pointer: the local reference keeps the item alive until the menu, itself a child of
    // this layer, holds it.
    addNewButton = addNew.get();
    // The centre lies on the bar's lower edge, so the button is half on the bar and half below it.
    addNewButton->setPosition(addNewButton->getContentSize().width / 1.5f,
                              topBar->getPositionY() - barHeight);
    auto menu = eng::Menu::create({addNewButton});
    menu->setPosition(0, 0);
    addChild(menu, 1);

    const int maps = DatabaseManager::sharedDatabaseManager()->getNoOfMapsFromFromDB();
    headerLabel =
        addChild(eng::Label::createWithSystemFont(
                     localized(AppManager::formatted(kHeaderPattern, maps)), app->textures.primaryFont,
                     24 * s, eng::Size(400 * s, 29 * s), eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP),
                 1);
    headerLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
    headerLabel->setPosition(addNewButton->getPositionX() + addNewButton->getContentSize().width / 1.7f,
                             topBar->getPositionY() - barHeight / 2);

    // The rows arrive through addMapToScroller during this call, so rowCount is final when
    // chkIfNoMaps looks at it.
    DatabaseManager::sharedDatabaseManager()->getMapsFromDB();
    chkIfNoMaps();

    // Comes last, so the introduction covers a finished list and its lock on input stays in force.
    if (!app->isUserLoggedInToIWCloud()) showIWCloudIntroScreen();
}

// Builds one row whose parts are all children of the badge sprite, placed in the badge's own
// coordinates. Moving or removing the badge therefore takes the whole row along.
void Splash::addMapToScroller(int mapId, const std::string& name, const std::string& date, int sourceId) {
    AppManager* app = AppManager::sharedAppManager();
    const float w = static_cast<float>(windowWidth);
    const float s = textScaleY, sx = layoutScaleX;
    const int i = rowCount;

    // The image name carries the source's number: sourceId 2 gives "map_source_2".
    auto badgeRef = eng::Sprite::create(getImg(AppManager::formatted("map_source_%d", sourceId)));
    eng::Sprite* badge = addChild(badgeRef, 1);
    const eng::Size badgeSize = badge->getContentSize();
    // Rows are 1.4 badge heights apart. With a badge 50 high the step is 70, so the row with index
    // 2 lies 140 below the first.
    badge->setPosition(addNewButton->getPositionX(),
                       (addNewButton->getPositionY() - addNewButton->getContentSize().height / 1.2f) -
                           static_cast<float>(i) * badgeSize.height * 1.4f);

    eng::Label* title = badge->addChild(eng::Label::createWithSystemFont(
        AppManager::getSubStringWithDots(name, kTitleBytes), app->textures.primaryFont, 22 * s,
        eng::Size(400 * s, 27 * s), eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP));
    title->setColor(kBlack);
    title->setAnchorPoint(eng::Vec2(0, 0.5f));
    title->setPosition(badgeSize.width + 20 * sx, badgeSize.height / 1.4f);

    eng::Label* dateLabel = badge->addChild(eng::Label::createWithSystemFont(
        Gateway().getDateInRequiredFormat(date), app->textures.primaryFont, 16 * s,
        eng::Size(400 * s, 19 * s), eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP));
    dateLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
    // The date's centre lies two thirds of its own height below the title's lower edge, leaving a
    // gap of one sixth. At a text scale of 1.5 the boxes are 40.5 and 28.5 high, so the centres
    // are 20.25 + 19 = 39.25 apart.
    dateLabel->setPosition(title->getPositionX(), title->getPositionY() - title->getContentSize().height / 2 -
                                                      dateLabel->getContentSize().height / 1.5f);
    dateLabel->setColor(kGrey);

    eng::Sprite* separator = badge->addChild(eng::Sprite::create(getImg("hs_mapSepLine")));
    separator->setAnchorPoint(eng::Vec2(0, 0.5f));
    // A negative y puts the line below the badge, in the space before the next row.
    separator->setPosition(title->getPositionX(), -badgeSize.height / 6);
    if (separator->getContentSize().width > 0) separator->setScaleX(w / separator->getContentSize().width);

    // An invisible button stretched to the window's width, so a tap on the row opens the map. The
    // tag carries the map's id to the callback.
    auto open = eng::MenuItemImage::create(getImg("homescreen_btn_open"), getImg("homescreen_btn_open"),
                                           [this](eng::Ref* sender) { openMapButtonClicked(sender); });
    open->setTag(mapId);
    open->setAnchorPoint(eng::Vec2(0, 0.5f));
    if (open->getContentSize().width > 0) open->setScaleX(w / open->getContentSize().width);
    open->setPosition(0, badgeSize.height / 2);
    open->setOpacity(0);

    auto remove = eng::MenuItemImage::create(getImg("homescreen_btn_delete"), getImg("homescreen_btn_delete"),
                                             [this](eng::Ref* sender) { deleteMapButtonClicked(sender); });
    remove->setTag(mapId);
    remove->setAnchorPoint(eng::Vec2(1, 0.5f));
    // The window's width is reduced by the badge's x because the position is relative to the
    // badge, not to the window.
    remove->setPosition(w - badge->getPositionX() - remove->getContentSize().width / 1.5f,
                        open->getPositionY());

    auto menu = eng::Menu::create({open.get(), remove.get()});
    menu->setPosition(0, 0);
    badge->addChild(menu);

    eng::Sprite* countLine = badge->addChild(eng::Sprite::create(getImg("hs_noOfNodes_Line")));
    countLine->setPosition(w / 2, open->getPositionY());

    const int stored = DatabaseManager::sharedDatabaseManager()->getNoOfNodesInMap(mapId);
    // The number shown is one more than the store's count: 0 gives "1 Node" and 4 gives "5 Nodes".
    const std::string countText = stored == 0 ? AppManager::formatted(kOneNodePattern, 1)
                                              : AppManager::formatted(kNodesPattern, stored + 1);
    eng::Label* count = badge->addChild(eng::Label::createWithSystemFont(
        localized(countText), app->textures.primaryFont, 17 * s, eng::Size(400 * s, 20 * s),
        eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP));
    count->setAnchorPoint(eng::Vec2(0, 0.5f));
    count->setPosition(countLine->getPositionX() + 10 * sx, countLine->getPositionY());
    count->setColor(kGrey);

    // Kept so that replotAllMaps can find the badges again and take them off the screen.
    rows.push_back(badgeRef);
    ++rowCount;
}

void Splash::chkIfNoMaps() {
    // The second test keeps a further label from being laid over the first when replotAllMaps
    // calls again.
    if (rowCount != 0 || noMapsLabel != nullptr) return;
    AppManager* app = AppManager::sharedAppManager();
    const float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
    const float s = textScaleY;
    noMapsLabel = addChild(eng::Label::createWithSystemFont(
                               localized(kNoMapsText), app->textures.primaryFont, 17 * s,
                               eng::Size(w, 23 * s), eng::TextHAlignment::CENTER, eng::TextVAlignment::TOP),
                           1);
    noMapsLabel->setPosition(w / 2, h / 2);
    noMapsLabel->setColor(kGrey);
}

// Rebuilds the list from the store, as after a deletion. The old badges go first and rowCount
// returns to zero, or the new rows would be placed below where the old ones stood.
void Splash::replotAllMaps() {
    for (const auto& badge : rows) badge->removeFromParent();
    rows.clear();
    rowCount = 0;
    DatabaseManager::sharedDatabaseManager()->getMapsFromDB();
    chkIfNoMaps();
    const int maps = DatabaseManager::sharedDatabaseManager()->getNoOfMapsFromFromDB();
    if (headerLabel) headerLabel->setString(localized(AppManager::formatted(kHeaderPattern, maps)));
}

void Splash::setProcessingText() {
    // The dots are added after translation, so the text looked up is the bare word.
    if (processingLabel) processingLabel->setString(localized(kProcessingText) + "...");
}

// Leaves for the editor with a stored map. The session fields are written before createScene, so
// the new scene finds the map's id when it is built.
void Splash::loadMapWithID(int mapId) {
    if (!inputEnabled) return;
    setProcessingText();
    AppManager* app = AppManager::sharedAppManager();
    // A value other than zero sends the node rows read from the store to the editor; zero sends
    // them to the Star Tree.
    app->session.plotTarget = 1;
    app->session.currentMapId = mapId;
    // Taken off before the scene changes, so a further key cannot start a second change. The same
    // call in onExit then finds nothing to do.
    removeKeyPadEvent();
    eng::Director::getInstance()->replaceScene(HelloWorld::createScene());
}

bool Splash::acceptsListTaps() const {
    // The alert asks about mapIdToDelete; nothing behind it may change that or leave the screen.
    return inputEnabled && !alert;
}

// Reached from the button and, with a null sender, from Ctrl+N, so the sender must stay unused.
void Splash::newMapButtonClicked(eng::Ref*) {
    if (!acceptsListTaps()) return;
    // Asked before anything is altered: after a refusal the list stays as it was, without the
    // processing text.
    if (StoreAvailability::refuseNewMap()) return;
    setProcessingText();
    AppManager* app = AppManager::sharedAppManager();
    app->session.newMapFlag = true;
    app->session.plotTarget = 1;
    removeKeyPadEvent();
    eng::Director::getInstance()->replaceScene(HelloWorld::createScene());
}

void Splash::openMapButtonClicked(eng::Ref* sender) {
    if (!acceptsListTaps()) return;
    // The sender is the row's open item, whose tag addMapToScroller set to the map's id.
    loadMapWithID(static_cast<eng::Node*>(sender)->getTag());
}

void Splash::deleteMapButtonClicked(eng::Ref* sender) {
    if (!acceptsListTaps()) return;
    // Remembered until the alert is answered; a yes deletes the map with this id.
    mapIdToDelete = static_cast<eng::Node*>(sender)->getTag();
    openDeleteWarning();
}

void Splash::openDeleteWarning() {
    show_alert_popup(AlertPopup::kDeleteMap);
}

void Splash::show_alert_popup(int kind) {
    if (alert) return;  // one question at a time
    alert = AlertPopup::create(kind, AppManager::sharedAppManager()->metrics);
    // Lies above the rows at 1 and the introduction's shade at 20000.
    addChild(alert, kAlertZ);
}

void Splash::hide_alert_popup() {
    if (!alert) return;
    // Called from the alert's own menu: keep it until the screen goes.
    retired_.emplace_back(alert);
    // The reference in retired_ is taken before this, as leaving the parent gives up the parent's
    // hold on the popup.
    alert->removeFromParent();
    // With no alert set, acceptsListTaps lets the list react again.
    alert = nullptr;
}

// Lays a shade and a panel over the list. The panel's three buttons all end in closeIWCloudPopup,
// which gives input back.
void Splash::showIWCloudIntroScreen() {
    AppManager* app = AppManager::sharedAppManager();
    const float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
    const float s = textScaleY, sx = layoutScaleX, sy = layoutScaleY;
    inputEnabled = false;

    introShade = addChild(eng::Sprite::create(getImg("blackPatch")), kIntroZ);
    introShade->setPosition(w / 2, h / 2);
    // One factor for both directions, taken from the width, so the image keeps its proportions.
    if (introShade->getContentSize().width > 0) introShade->setScale(w / introShade->getContentSize().width);
    introShade->setOpacity(kIntroShadeOpacity);

    introPanel = addChild(eng::Sprite::create(getImg("cloudIntro_iphone_bg")), kIntroZ + 1);
    introPanel->setPosition(w / 2, h / 2);
    // Everything below is placed in the panel's coordinates and belongs to it, so removing the
    // panel removes the texts and buttons too.
    const float pw = introPanel->getContentSize().width, ph = introPanel->getContentSize().height;

    auto signUp =
        eng::MenuItemImage::create(getImg("cloudIntro_signup_btn_bg"), getImg("cloudIntro_signup_btn_bg"),
                                   [this](eng::Ref* sender) { openIWCloudRegistrationLink(sender); });
    // Placed from the right edge inwards. In a panel 600 wide with buttons 90 wide, this one is
    // centred at 540 and the login button at 540 - 117 = 423, with 27 between them.
    signUp->setPosition(pw - signUp->getContentSize().width / 1.5f, signUp->getContentSize().height);
    auto login =
        eng::MenuItemImage::create(getImg("cloudIntro_signin_btn_bg"), getImg("cloudIntro_signin_btn_bg"),
                                   [this](eng::Ref* sender) { showIWCloudLoginPopup(sender); });
    login->setPosition(signUp->getPositionX() - login->getContentSize().width * 1.3f, signUp->getPositionY());
    auto close = eng::MenuItemImage::create(getImg("cloudIntro_close_btn"), getImg("cloudIntro_close_btn"),
                                            [this](eng::Ref* sender) { closeIWCloudPopup(sender); });
    close->setPosition(pw - close->getContentSize().width / 2, ph - close->getContentSize().height / 2);
    auto menu = eng::Menu::create({signUp.get(), login.get(), close.get()});
    menu->setPosition(0, 0);
    introPanel->addChild(menu);

    // Both captions share a box of the login button's width. They are children of the panel at z
    // 1, not of the menu, and so are drawn over the button images.
    const eng::Size captionBox(login->getContentSize().width, 22 * s);
    eng::Label* loginCaption =
        introPanel->addChild(eng::Label::createWithSystemFont(
                                 localized(kLoginCaption), app->textures.primaryFont, 18 * s, captionBox,
                                 eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER),
                             1);
    loginCaption->setPosition(login->getPosition());
    loginCaption->setColor(kRed);
    eng::Label* registerCaption =
        introPanel->addChild(eng::Label::createWithSystemFont(
                                 localized(kRegisterCaption), app->textures.primaryFont, 18 * s, captionBox,
                                 eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER),
                             1);
    registerCaption->setPosition(signUp->getPosition());

    eng::Label* title = introPanel->addChild(eng::Label::createWithSystemFont(
        localized(kIntroTitle), app->textures.primaryFont, 24 * s, eng::Size(pw, 28 * s),
        eng::TextHAlignment::CENTER, eng::TextVAlignment::TOP));
    title->setPosition(pw / 2, ph - title->getContentSize().height * 1.7f);
    title->setColor(kRed);

    eng::Label* subtitle = introPanel->addChild(eng::Label::createWithSystemFont(
        localized(kIntroSubtitle), app->textures.primaryFont, 17 * s, eng::Size(pw, 19 * s),
        eng::TextHAlignment::CENTER, eng::TextVAlignment::TOP));
    // Measured from the title, so the subtitle follows when the title's place or size changes.
    subtitle->setPosition(title->getPositionX(), title->getPositionY() - title->getContentSize().height -
                                                     subtitle->getContentSize().height / 2.4f);
    subtitle->setColor(kGrey);

    const FeatureLayout& f = app->metrics.isPhone ? kPhoneFeatures : kTabletFeatures;
    // Makes one caption; the width is given unscaled. On a phone, 170 becomes 255 and the height
    // of 100 becomes 150, with the text starting at the top.
    auto feature = [&](const char* text, float boxWidth) {
        eng::Label* l = introPanel->addChild(eng::Label::createWithSystemFont(
            localized(text), app->textures.primaryFont, 15 * s, eng::Size(boxWidth * s, 100 * s),
            eng::TextHAlignment::CENTER, eng::TextVAlignment::TOP));
        l->setColor(kGrey);
        return l;
    };
    eng::Label* middle = feature(kIntroFeatureStore, 170);
    middle->setPosition(subtitle->getPositionX(), ph / 2 - f.k * sy);
    const float middleWidth = middle->getContentSize().width;
    eng::Label* left = feature(kIntroFeatureWeb, 140);
    // The side captions keep their distance in widths of the middle one. On a phone that is 1.25 *
    // 255 = 318.75 to the left and 1.15 * 255 = 293.25 to the right, centre to centre.
    left->setPosition(middle->getPositionX() - f.b * middleWidth, middle->getPositionY());
    eng::Label* right = feature(kIntroFeatureApps, 170);
    right->setPosition(middle->getPositionX() + f.c * middleWidth, middle->getPositionY());

    eng::Label* address = introPanel->addChild(eng::Label::createWithSystemFont(
        localized(web_addresses::kProductSiteText), app->textures.primaryFont, 18 * s, eng::Size(pw, 22 * s),
        eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP));
    // Anchored at the left so that x is the text's left edge, which the line above it shares.
    address->setAnchorPoint(eng::Vec2(0, 0.5f));
    address->setPosition(15 * sx, address->getContentSize().height);
    address->setColor(kRed);
    eng::Label* knowMore = introPanel->addChild(eng::Label::createWithSystemFont(
        localized(kIntroKnowMore), app->textures.primaryFont, 14 * s, eng::Size(pw, 18 * s),
        eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP));
    knowMore->setAnchorPoint(eng::Vec2(0, 0.5f));
    // One address height higher, so it reads as the heading of the address.
    knowMore->setPosition(address->getPositionX(),
                          address->getPositionY() + address->getContentSize().height);
    knowMore->setColor(kGrey);
}

// The sender is not used, so Escape can pass null. A second call finds both pointers null and just
// leaves input enabled.
void Splash::closeIWCloudPopup(eng::Ref*) {
    // Called from the panel's own menu: what is removed is kept until the screen goes.
    if (introPanel) {
        retired_.emplace_back(introPanel);
        introPanel->removeFromParent();
    }
    if (introShade) {
        retired_.emplace_back(introShade);
        introShade->removeFromParent();
    }
    introPanel = nullptr;
    introShade = nullptr;
    inputEnabled = true;
}

void Splash::showIWCloudLoginPopup(eng::Ref* sender) {
    // The introduction goes first, which also enables input again before the login popup is asked
    // for.
    closeIWCloudPopup(sender);
    AppManager::sharedAppManager()->showLoginPopup();
}

void Splash::openIWCloudRegistrationLink(eng::Ref* sender) {
    closeIWCloudPopup(sender);
    Gateway().openWebPage(std::string(web_addresses::kCloudService) + web_addresses::kCloudRegistrationPath);
}

void Splash::onExit() {
    AppManager* app = AppManager::sharedAppManager();
    // A newer home screen registers itself while it is created, before this one exits. The test
    // keeps the old screen from wiping out that registration.
    if (app->screens.homeScreen == this) {
        app->screens.homeScreen = nullptr;
        app->onHomeScreen = false;
    }
    removeKeyPadEvent();
    eng::Layer::onExit();
}

// The guard keeps a second listener from being added, which would handle each key twice. The
// callbacks capture this layer, so the listener has to be removed before the layer goes, as onExit
// does.
void Splash::addKeyPadEvent() {
    if (keyListener_) return;
    keyListener_ = eng::EventListenerKeyboard::create();
    keyListener_->onKeyPressed = [this](eng::KeyCode key, eng::Event* event) { onKeyPressed(key, event); };
    keyListener_->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) { onKeyReleased(key, event); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener_,
                                                                                               this);
}

void Splash::removeKeyPadEvent() {
    if (!keyListener_) return;
    eng::Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener_.get());
    // Cleared so that addKeyPadEvent can register a new listener later.
    keyListener_ = nullptr;
}

void Splash::onKeyPressed(eng::KeyCode key, eng::Event*) {
    // The desktop's Ctrl+N: the add-new button.
    const unsigned mods = eng::Director::getInstance()->getEventDispatcher()->keyModifiers();
    // The modifiers must equal Ctrl exactly, so Ctrl+Shift+N does nothing. acceptsListTaps still
    // applies, as for a tap on the button.
    if (key == eng::KeyCode::N && mods == eng::keymod::CTRL) newMapButtonClicked(nullptr);
}

void Splash::onKeyReleased(eng::KeyCode key, eng::Event*) {
    // The desktop's Escape closes the alert or the cloud introduction, and never ends the app.
    if (key == eng::KeyCode::ESCAPE) {
        // The alert is tried first and one release closes one thing, so a second Escape is needed
        // for an introduction behind it.
        if (alert) {
            hide_alert_popup();
        } else if (introPanel) {
            closeIWCloudPopup(nullptr);
        }
        return;
    }
    // The back key ends the app; the desktop's other keys mean nothing here.
    if (key != eng::KeyCode::BACK) return;
    eng::Director* director = eng::Director::getInstance();
    director->end();
    director->terminateProcess(0);
}
