/*
 * Prepares two grey captions that stay hidden during normal use, and makes the picture of the tree
 * that goes to Facebook. Sharing hides the menus, recolours and shows the captions, draws the
 * whole tree into an off-screen picture, saves it, and then hands the message to the gateway.
 * Afterwards the menus come back and the captions are hidden again. The captions have to be
 * plotted before sharing for them to appear in the picture.
 */
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/RenderTexture.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"
#include "startree/StarTree.h"
#include "startree/StarTreeColors.h"

namespace {
constexpr eng::Color3B kCaptionGrey{150, 150, 150};
constexpr float kTitleSize = 20, kCreditSize = 15, kCaptionBoxH = 20;  // times fontScaleY
constexpr float kCaptionShift = 20;                                    // times scaleX
constexpr const char* kCredit = "Created By: Ideaweave";
constexpr const char* kShareTextMap =
    "I just created a Mind Map using #ideaweave. This app is totally awesome.";
constexpr const char* kShareTexts[] = {
    "View your #Facebook Friend's Relationship Status with #ideaweave.",
    "View your #Facebook Friend's birthday with #ideaweave.",
    "View your #Facebook Friend's Location with #ideaweave.",
};
}  // namespace

void StarTree::plotShareCaptions() {
    AppManager* app = AppManager::sharedAppManager();
    auto title = eng::Label::createWithSystemFont(
        app->session.homeMapName, app->textures.secondaryFont, kTitleSize * app->metrics.fontScaleY,
        eng::Size(screenWidth, kCaptionBoxH * app->metrics.fontScaleY), eng::TextHAlignment::LEFT,
        eng::TextVAlignment::CENTER);
    // The text box is as wide as the screen, so moving its centre right by 20 * scaleX insets the
    // left-aligned title by that much. The credit below mirrors this at the right edge.
    title->setPosition(screenWidth / 2 + kCaptionShift * scaleX,
                       screenHeight - title->getContentSize().height);
    auto credit = eng::Label::createWithSystemFont(
        Gateway().getLocalizedString(kCredit), app->textures.secondaryFont,
        kCreditSize * app->metrics.fontScaleY, eng::Size(screenWidth, kCaptionBoxH * app->metrics.fontScaleY),
        eng::TextHAlignment::RIGHT, eng::TextVAlignment::CENTER);
    credit->setPosition(screenWidth / 2 - kCaptionShift * scaleX, credit->getContentSize().height);
    for (eng::Label* l : {title.get(), credit.get()}) {
        l->setColor(kCaptionGrey);
        l->setVisible(false);
    }
    shareTitle = addChild(title, kMenuZOrder + 1);
    shareCredit = addChild(credit, kMenuZOrder + 1);
}

void StarTree::shareImgOnFacebook(eng::Ref*) {
    // The picture is drawn from this very node, so whatever is still visible here would end up in
    // it.
    for (eng::Node* m : {static_cast<eng::Node*>(menu), static_cast<eng::Node*>(closeSearchMenu)}) {
        if (m) m->setVisible(false);
    }
    // The dark theme has a black background, so the captions need white ink there.
    const eng::Color3B ink = theme == star_colors::kThemeDark ? eng::Color3B::white() : eng::Color3B::black();
    for (eng::Label* l : {shareTitle, shareCredit}) {
        if (l == nullptr) continue;
        l->setColor(ink);
        l->setVisible(true);
    }
    auto picture = eng::RenderTexture::create(static_cast<int>(screenWidth), static_cast<int>(screenHeight));
    picture->begin();
    picture->drawNode(this);
    picture->end();
    picture->saveToFile(kShareFile, true);
    // Only the text is passed on, so the picture must already be saved under kShareFile.
    Gateway().shareImgOnFacebook(getFBShareText());
    for (eng::Node* m : {static_cast<eng::Node*>(menu), static_cast<eng::Node*>(closeSearchMenu)}) {
        if (m) m->setVisible(true);
    }
    for (eng::Label* l : {shareTitle, shareCredit}) {
        if (l) l->setVisible(false);
    }
}

std::string StarTree::getFBShareText() const {
    const AppManager* app = AppManager::sharedAppManager();
    // The range check guards the index into the three texts: type 1 picks the birthday text, while
    // 3 or -1 gives the general map text.
    if (!app->session.treeShown || app->session.mapType < 0 || app->session.mapType > 2) return kShareTextMap;
    return Gateway().getLocalizedString(kShareTexts[app->session.mapType]);
}
