/*
 * Shows a white screen with logo and address, then hands over to the home screen by a timer. The
 * whole screen is laid out once, in initVars, from the window metrics held by AppManager.
 */
#include "app/Loading.h"

#include "app/Splash.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"

namespace {
constexpr eng::Color4B kWhite{255, 255, 255, 255};
constexpr eng::Color3B kGrey{166, 166, 166};
constexpr int kBackdropScreens = 50;  // the white backdrop is this many windows wide and high
constexpr float kAddressFontSize = 18;
constexpr float kAddressBoxHeight = 23;
}  // namespace

eng::RefPtr<eng::Scene> Loading::createScene() {
    auto scene = eng::Scene::create();
    // If the layer's init fails, create gives null and the scene is returned empty.
    auto layer = create();
    if (layer) scene->addChild(layer);
    return scene;
}

eng::RefPtr<Loading> Loading::create() {
    auto layer = eng::makeRef<Loading>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool Loading::init() {
    if (!eng::Layer::init()) return false;
    initVars();
    return true;
}

std::string Loading::getImg(const std::string& name) {
    return AppManager::sharedAppManager()->getImg(name);
}

void Loading::initVars() {
    AppManager* app = AppManager::sharedAppManager();
    windowWidth = app->metrics.windowWidth;
    windowHeight = app->metrics.windowHeight;
    const int w = windowWidth, h = windowHeight;

    auto backdrop = eng::LayerColor::create(kWhite, static_cast<float>(kBackdropScreens * w),
                                            static_cast<float>(kBackdropScreens * h));
    // Centres the backdrop on the window. At a width of 1200 it is 60000 wide and starts at -(49 *
    // 1200) / 2 = -29400, so it ends at 30600, as far beyond one edge as beyond the other.
    backdrop->setPosition(static_cast<float>((-(kBackdropScreens - 1) * w) / 2),
                          static_cast<float>((-(kBackdropScreens - 1) * h) / 2));
    addChild(backdrop, 0);

    eng::Sprite* logo = addChild(eng::Sprite::create(getImg("openingscreen_logo")));
    logo->setPosition(static_cast<float>(w / 2), static_cast<float>(h / 2));

    const float f = app->metrics.fontScaleY;
    eng::Label* address = addChild(eng::Label::createWithSystemFont(
        Gateway().getLocalizedString(web_addresses::kProductSiteText), app->textures.primaryFont,
        kAddressFontSize * f, eng::Size(static_cast<float>(w), kAddressBoxHeight * f),
        eng::TextHAlignment::CENTER, eng::TextVAlignment::TOP));
    // The address is centred one full label height below the logo's lower edge, which leaves a gap
    // of half its height: 11.5 for a box 23 high.
    address->setPosition(logo->getPositionX(), logo->getPositionY() - logo->getContentSize().height / 2 -
                                                   address->getContentSize().height);
    address->setColor(kGrey);

    schedule(&Loading::gotoSplash, kShowSeconds);
}

void Loading::gotoSplash(float) {
    // A scheduled callback repeats, so it is taken off first and the scene is replaced once.
    unschedule(&Loading::gotoSplash);
    eng::Director::getInstance()->replaceScene(Splash::createScene());
}
