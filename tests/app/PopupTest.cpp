/*
 * Checks the two popups and the button animation in a bare scene that the fixture starts before
 * each test. Popups and buttons are added to that scene and then stepped with explicit frame
 * lengths, so each expected position, angle or scale belongs to a known moment. The rating test
 * works differently: it calls the button handlers without adding the popup to a scene, and a
 * registered bridge method records the page the host is asked to open.
 */
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "engine/Label.h"
#include "engine/MenuItemImage.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "ui/AlertPopup.h"
#include "ui/WaitingPopup.h"

namespace {

class PopupTest : public apptest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        scene_ = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene_);
        // A frame of zero length lets the Director handle the new scene without using up animation
        // time.
        frames(1, 0);
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop(dt, nullptr);
    }
    eng::RefPtr<eng::Scene> scene_;
};

TEST_F(PopupTest, AlertKindsShowTheirTextsAndSlideToTheCentre) {
    struct Case {
        int kind;
        const char *message, *yes, *no;
    };
    const Case cases[] = {
        {0, "Are you sure want\n to delete map?", "Yes", "No"},
        {1, "Are you sure want\n to delete child nodes?", "Yes", "No"},
        {2, "Please take a few moments to Rate & Review the app. Your ratings are important to us.",
         "Rate Now", "Later"},
    };
    for (const Case& c : cases) {
        auto alert = AlertPopup::create(c.kind, app()->metrics);
        scene_->addChild(alert.get(), 20001);
        EXPECT_LT(alert->dialog->getPositionY(), 0) << "starts below the window";
        EXPECT_EQ(alert->messageLabel->getString(), c.message);
        EXPECT_EQ(alert->yesLabel->getString(), c.yes);
        EXPECT_EQ(alert->noLabel->getString(), c.no);
        frames(30);  // 0.5 s: past the 0.2 s move and the 0.05 s settle
        // The centre of the 1280x720 window.
        EXPECT_EQ(alert->dialog->getPosition(), eng::Vec2(640, 360));
        alert->removeFromParent();
        EXPECT_EQ(alert->getChildrenCount(), 0u) << "children are cleared on exit";
    }
}

TEST_F(PopupTest, RatePromptAnswers) {
    std::vector<std::string> opened;
    JavaBridge::instance().registerStaticMethod("HostActivity", "callWebView", "(Ljava/lang/String;)V",
                                                [&](const std::string* a) { opened.push_back(*a); });
    auto later = AlertPopup::create(AlertPopup::kRateApp, app()->metrics);
    later->no_clicked(later->noItem);
    EXPECT_FALSE(app()->rating.appRated);
    EXPECT_TRUE(opened.empty());

    auto rate = AlertPopup::create(AlertPopup::kRateApp, app()->metrics);
    rate->yes_clicked(rate->yesItem);
    EXPECT_TRUE(app()->rating.appRated);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://ideaweave.app/store"}));
    // The flag is read through app() again after the window is set up anew, so it has to outlast
    // that.
    useWindow(1280, 720);
    EXPECT_TRUE(app()->rating.appRated) << "kept for this version";
}

TEST_F(PopupTest, BusyIndicatorSpinsOnlyWhileShown) {
    auto busy = WaitingPopup::create(app()->metrics);
    EXPECT_EQ(busy->label->getString(), "Processing...");
    scene_->addChild(busy.get(), 20003);
    frames(5, 0.01f);
    EXPECT_FLOAT_EQ(busy->icon->getRotation(), 5 * WaitingPopup::kSpinStep);
    // This reference keeps the sprite alive once the popup has dropped its children, so the
    // rotation can still be read and shown to have stopped.
    eng::RefPtr<eng::Sprite> icon(busy->icon);
    busy->removeFromParent();
    frames(5, 0.01f);
    EXPECT_FLOAT_EQ(icon->getRotation(), 5 * WaitingPopup::kSpinStep);
    EXPECT_EQ(busy->getChildrenCount(), 0u);
}

TEST_F(PopupTest, ButtonAnimationPopsBackToFullSize) {
    auto item = eng::MenuItemImage::create("", "");
    scene_->addChild(item.get());
    AppManager::playButtonAnimation(item.get());
    EXPECT_EQ(item->getScale(), 0.0f);
    // Six frames add up to 0.1 s, the growth from 0 to 1.3; the next six make the 0.05 s back to
    // 1.
    frames(6, 0.1f / 6);
    EXPECT_NEAR(item->getScale(), 1.3f, 0.01f);
    frames(6, 0.05f / 6);
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
}

}  // namespace
