/*
 * Shows a question with two buttons in a dialog that slides in from below the screen. The
 * constructor builds the whole node tree and starts the slide, and the kind picks the texts as
 * well as what a tap on the first button does. Answers go to the home screen flow when that screen
 * is showing, otherwise to the editor if there is one. Leaving the screen removes the children and
 * clears the pointers to them.
 */
#include "ui/AlertPopup.h"

#include <array>

#include "editor/HelloWorld.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MoveTo.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"
#include "shell/ScreenFlow.h"

namespace {
struct AlertText {
    const char* message;
    const char* yes;
    const char* no;
};
// Indexed by alert kind, so the order of the rows must match the kind values. The strings are also
// what getLocalizedString is given, so rewording one changes the lookup.
constexpr std::array<AlertText, 3> kAlertTexts = {{
    {"Are you sure want\n to delete map?", "Yes", "No"},
    {"Are you sure want\n to delete child nodes?", "Yes", "No"},
    {"Please take a few moments to Rate & Review the app. Your ratings are important to us.", "Rate Now",
     "Later"},
}};

constexpr uint8_t kDialogOpacity = 235;
constexpr eng::Color3B kHomeScreenTint{200, 200, 200};
constexpr eng::Color3B kBlack{0, 0, 0};
constexpr eng::Color3B kWhite{255, 255, 255};
constexpr float kMessageFontSize = 18;
constexpr float kPhoneRateFontSize = 13;
constexpr float kButtonFontSize = 14;
constexpr float kOvershoot = 30;  // above the centre before settling, in phone points
constexpr float kEnterSeconds = 0.2f;
constexpr float kSettleSeconds = 0.05f;

constexpr const char* kRateCategory = "Rate App";
constexpr const char* kRateClicked = "Rate Clicked";
constexpr const char* kLaterClicked = "Later Clicked";

const AlertText& textFor(int kind) {
    // A kind outside the table, such as -1 or 3, gets the texts of row 0. The kind member itself
    // keeps its value.
    return kAlertTexts[kind >= 0 && kind < static_cast<int>(kAlertTexts.size()) ? kind : 0];
}

}  // namespace

AlertPopup::AlertPopup(int alertKind, const WindowMetrics& windowMetrics) : kind(alertKind) {
    // Must be set before plotScreen, which takes its sizes and scales from it.
    metrics = windowMetrics;
    plotScreen();
}

eng::RefPtr<AlertPopup> AlertPopup::create(int kind, const WindowMetrics& windowMetrics) {
    return eng::makeRef<AlertPopup>(kind, windowMetrics);
}

void AlertPopup::plotScreen() {
    AppManager* app = AppManager::sharedAppManager();
    const float w = static_cast<float>(metrics.windowWidth), h = static_cast<float>(metrics.windowHeight);
    const float f = metrics.fontScaleY, sy = metrics.layoutScaleY;
    const AlertText& text = textFor(kind);
    Gateway gateway;

    const std::string dialogImage = app->getImg("warning_popup_bg");
    dialog = addChild(eng::Sprite::create(dialogImage));
    const eng::Size d = dialog->getContentSize();
    // Starts with its centre half its height below y = 0, so it is out of sight until the action
    // at the end moves it up.
    dialog->setPosition(w / 2, -d.height / 2);
    dialog->setOpacity(kDialogOpacity);
    if (app->onHomeScreen) dialog->setColor(kHomeScreenTint);

    // The rating text is the longest, so phones show it at 13 instead of 18. The font scale comes
    // on top: at a scale of 2 that is 26.
    const float messageSize = (kind == kRateApp && metrics.isPhone) ? kPhoneRateFontSize : kMessageFontSize;
    messageLabel = dialog->addChild(
        eng::Label::createWithSystemFont(gateway.getLocalizedString(text.message), app->textures.primaryFont,
                                         messageSize * f, eng::Size(d.width / 1.1f, d.height),
                                         eng::TextHAlignment::CENTER, eng::TextVAlignment::TOP),
        1);
    messageLabel->setColor(kBlack);
    // Anchored at its top centre, so the position below sets where the first line starts and
    // longer text grows downwards. For a dialog 200 high and sy = 1, that is 164 on a phone and
    // 170 elsewhere.
    messageLabel->setAnchorPoint(eng::Vec2(0.5f, 1));
    messageLabel->setPosition(d.width / 2, metrics.isPhone ? d.height - 60 * sy + 24 : d.height - 30 * sy);

    // An invisible item with the dialog's own image, and so its size. Taps that land on it run
    // doNothing.
    auto catcher =
        eng::MenuItemImage::create(dialogImage, dialogImage, [this](eng::Ref* s) { doNothing(s); });
    // The member is a plain pointer that owns nothing. The local handle keeps the item alive until
    // the menu is built, and the same goes for both buttons.
    tapCatcher = catcher.get();
    tapCatcher->setOpacity(0);
    tapCatcher->setPosition(d.width / 2, d.height / 2);

    const std::string buttonImage = app->getImg("warning_popup_btn");
    auto yes = eng::MenuItemImage::create(buttonImage, buttonImage, [this](eng::Ref* s) { yes_clicked(s); });
    yesItem = yes.get();
    const eng::Size b = yesItem->getContentSize();
    // Dividing by 1.7 rather than 2 leaves a gap between the buttons: at a width of 102 the
    // centres lie 60 either side of the middle, leaving 18 between the edges.
    yesItem->setPosition(d.width / 2 - b.width / 1.7f, b.height / 1.5f);
    auto no = eng::MenuItemImage::create(buttonImage, buttonImage, [this](eng::Ref* s) { no_clicked(s); });
    noItem = no.get();
    noItem->setPosition(d.width / 2 + noItem->getContentSize().width / 1.7f, yesItem->getPositionY());

    auto menu = eng::Menu::create({tapCatcher, yesItem, noItem});
    // With the menu at the dialog's origin, item positions are also dialog positions, which lets
    // buttonLabel copy them for captions that are children of the dialog.
    menu->setPosition(0, 0);
    dialog->addChild(menu, 2);

    // Captions get order 3 to lie above the menu, which has order 2.
    auto buttonLabel = [&](const char* caption, eng::MenuItemImage* item) {
        eng::Label* l =
            dialog->addChild(eng::Label::createWithSystemFont(gateway.getLocalizedString(caption),
                                                              app->textures.primaryFont, kButtonFontSize * f),
                             3);
        l->setColor(kWhite);
        l->setPosition(item->getPosition());
        return l;
    };
    yesLabel = buttonLabel(text.yes, yesItem);
    noLabel = buttonLabel(text.no, noItem);

    // Rises past the centre, then drops back. With h = 320 and sy = 1 the centre goes to y = 190
    // in 0.2 s and settles at 160 in another 0.05 s.
    dialog->runAction(
        eng::Sequence::create({eng::MoveTo::create(kEnterSeconds, eng::Vec2(w / 2, h / 2 + kOvershoot * sy)),
                               eng::MoveTo::create(kSettleSeconds, eng::Vec2(w / 2, h / 2))}));
}

void AlertPopup::yes_clicked(eng::Ref*) {
    eng::RefPtr<AlertPopup> self(this);  // the answer removes this layer
    AppManager* app = AppManager::sharedAppManager();
    if (kind == kDeleteMap || kind == kDeleteChildNodes) {
        ScreenFlow* flow = ScreenFlow::current();
        // The flag alone isn't enough: the flow must exist and report the home screen as shown, or
        // the answer goes to the editor.
        if (app->onHomeScreen && flow && flow->homeScreenShown()) {
            flow->homeAlertAnswered(true);
        } else if (app->screens.editor) {
            // Both delete kinds end in the same call on the editor's selected node, after the
            // popup is hidden.
            app->screens.editor->hide_alert_popup();
            app->screens.editor->deleteNode(app->screens.editor->selectedNode);
        }
        return;
    }
    if (kind == kRateApp) {
        // Without a network the tap has no effect and the popup stays open, so the user can try
        // again or choose the other button.
        if (!Gateway().isNetworkAvailable()) return;
        if (app->screens.editor) app->screens.editor->hide_alert_popup();
        app->rateApp();
        app->track_GA_eventWithCategory(kRateCategory, kRateClicked, "");
    }
}

void AlertPopup::no_clicked(eng::Ref*) {
    // Hiding the popup may drop the last other reference to it, and kind is still read at the end.
    eng::RefPtr<AlertPopup> self(this);
    AppManager* app = AppManager::sharedAppManager();
    ScreenFlow* flow = ScreenFlow::current();
    if (app->onHomeScreen && flow && flow->homeScreenShown()) {
        flow->homeAlertAnswered(false);
    } else if (app->screens.editor) {
        app->screens.editor->hide_alert_popup();
    }
    // Logged after the popup is dismissed, and only for the rating question.
    if (kind == kRateApp) app->track_GA_eventWithCategory(kRateCategory, kLaterClicked, "");
}

void AlertPopup::doNothing(eng::Ref*) {}

void AlertPopup::onExit() {
    eng::Layer::onExit();
    // The children may be freed here, so the pointers to them are cleared right after. They are
    // built only in the constructor, so showing the alert again takes a new popup.
    removeAllChildrenWithCleanup(true);
    dialog = nullptr;
    messageLabel = nullptr;
    tapCatcher = yesItem = noItem = nullptr;
    yesLabel = noLabel = nullptr;
}
