// The editor's menu bar in a phone or tablet window: a small map, taps on its buttons and
// the message boxes it shows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MessageBox.h"
#include "engine/Sprite.h"
#include "tests/editor/EditorFixture.h"
#include "ui/HUD.h"

struct Window {
    int width, height;
    const char* name;
};
inline constexpr Window kPhone{1280, 720, "phone 1280x720"};
inline constexpr Window kSmallPhone{1200, 670, "phone 1200x670"};
inline constexpr Window kTablet{2048, 1536, "tablet 2048x1536"};
inline constexpr Window kAllWindows[] = {kSmallPhone, kPhone, kTablet};

class HudTest : public EditorTest {
protected:
    using Phase = eng::EventDispatcher::Phase;

    void SetUp() override {
        EditorTest::SetUp();
        eng::MessageBox::setHandler([this](const std::string& text, const std::string& title) {
            messages_.emplace_back(title, text);
        });
    }
    void TearDown() override {
        eng::MessageBox::setHandler(nullptr);
        EditorTest::TearDown();
    }

    // A root "Root map" with "Alpha" (and its child "Alpha child") and "Beta", spread around the
    // centre; opened, the bar slid in.
    HelloWorld* openSmallMap(Window window) {
        setUpWindow(window.width, window.height);
        map_ = addMap("Root map");
        const eng::Vec2 c = centre();
        const float s = app()->metrics.layoutScaleX;
        addNode(map_, 1, 0, 1, c.x + 300 * s, c.y + 100 * s, "Alpha");
        addNode(map_, 2, 1, 2, c.x + 450 * s, c.y + 220 * s, "Alpha child");
        addNode(map_, 3, 0, 1, c.x - 300 * s, c.y - 150 * s, "Beta");
        editor_ = openMap(map_, 1.5f);
        hud_ = editor_ ? editor_->hud : nullptr;
        return editor_;
    }

    static eng::Vec2 middleOf(const eng::Node* n) {
        const eng::Rect r = n->getWorldBoundingBox();
        return eng::Vec2(r.getMidX(), r.getMidY());
    }
    static void touch(Phase phase, eng::Vec2 at) {
        eng::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, at);
    }
    static void tapAt(eng::Vec2 at) {
        touch(Phase::BEGAN, at);
        touch(Phase::ENDED, at);
        advance(kFrame);
    }
    static void tapOn(const eng::Node* n) { tapAt(middleOf(n)); }
    // A point of the canvas that no node, button or panel covers.
    eng::Vec2 emptyCanvas() const {
        return eng::Vec2(app()->metrics.windowWidth * 0.5f, app()->metrics.windowHeight * 0.2f);
    }

    int storedInt(const char* pattern, int id, int fallback = -99) {
        return settings()->getIntegerForKey(AppManager::keyWithId(pattern, id), fallback);
    }

    std::vector<std::pair<std::string, std::string>> messages_;  // (title, text)
    int map_ = 0;
    HelloWorld* editor_ = nullptr;
    HUD* hud_ = nullptr;
};
