/*
 * Shows a centred box whose icon turns on a timer for as long as the layer is in the scene. The
 * constructor builds the box and starts the timer, each tick adds to the icon's angle, and onExit
 * stops the timer before the children go.
 */
#include "ui/WaitingPopup.h"

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"

namespace {
constexpr eng::Color3B kBlack{0, 0, 0};
constexpr float kLabelFontSize = 15;
constexpr const char* kProcessingText = "Processing";
}  // namespace

WaitingPopup::WaitingPopup(const WindowMetrics& windowMetrics) {
    metrics = windowMetrics;
    plotScreen();
}

eng::RefPtr<WaitingPopup> WaitingPopup::create(const WindowMetrics& windowMetrics) {
    return eng::makeRef<WaitingPopup>(windowMetrics);
}

void WaitingPopup::plotScreen() {
    AppManager* app = AppManager::sharedAppManager();
    box = addChild(eng::Sprite::create(app->getImg("loading_box")));
    box->setPosition(static_cast<float>(metrics.windowWidth) / 2,
                     static_cast<float>(metrics.windowHeight) / 2);
    const eng::Size b = box->getContentSize();

    icon = box->addChild(eng::Sprite::create(app->getImg("rotate_waiticon")));
    icon->setPosition(b.width / 2, b.height / 1.7f);
    schedule(&WaitingPopup::rotateIcon, kSpinInterval);

    label = box->addChild(
        eng::Label::createWithSystemFont(Gateway().getLocalizedString(kProcessingText) + "...",
                                         app->textures.primaryFont, kLabelFontSize * metrics.fontScaleY));
    label->setColor(kBlack);
    label->setPosition(b.width / 2, 1.5f * label->getContentSize().height);
}

void WaitingPopup::rotateIcon(float) {
    // The elapsed time is not used, so the speed depends on how often this runs. At 20 degrees a
    // step, 18 steps make a full turn, about 0.18 seconds at the set interval.
    if (icon) icon->setRotation(icon->getRotation() + kSpinStep);
}

void WaitingPopup::onExit() {
    // Stopped first, so that no tick is left scheduled once the icon has been removed.
    unschedule(&WaitingPopup::rotateIcon);
    eng::Layer::onExit();
    removeAllChildrenWithCleanup(true);
    box = nullptr;
    icon = nullptr;
    label = nullptr;
}
