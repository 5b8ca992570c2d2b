// Shift as a held modifier: the desktop's Shift keys and the script's key-down/key-up shift set
// the dispatcher's state in order with the touches around them, and no key listener hears it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "hosts/DesktopInput.h"
#include "hosts/ScriptParser.h"
#include "hosts/ScriptRunner.h"

namespace {

constexpr int kWidth = 400, kHeight = 300;

class NoShots : public ScriptRunner::Host {
public:
    bool writeShot(const std::string&, std::string*) override { return false; }
};

// A pad that records, for every touch it hears, whether Shift was held then; and any key.
class ShiftModifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        director()->setView(eng::View::create("test", eng::Size(kWidth, kHeight)));
        scene = eng::Scene::create();
        eng::Node* pad = scene->addChild(eng::Node::create(), 0);
        auto touch = eng::EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            shiftAtTouch.push_back(dispatcher()->isShiftHeld());
            return true;
        };
        touch->onTouchEnded = [this](eng::Touch*, eng::Event*) {
            shiftAtTouch.push_back(dispatcher()->isShiftHeld());
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(touch, pad);
        auto keys = eng::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](eng::KeyCode, eng::Event*) { ++keysHeard; };
        keys->onKeyReleased = [this](eng::KeyCode, eng::Event*) { ++keysHeard; };
        dispatcher()->addEventListenerWithSceneGraphPriority(keys, pad);
        director()->runWithScene(scene);
        frame();
    }
    void TearDown() override {
        scene.reset();
        eng::Director::reset();
    }
    static eng::Director* director() { return eng::Director::getInstance(); }
    static eng::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    static void frame() { director()->mainLoop(1.0f / 60, nullptr); }

    static SDL_Event key(Uint32 type, SDL_Keycode k, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        return e;
    }

    eng::RefPtr<eng::Scene> scene;
    std::vector<bool> shiftAtTouch;
    int keysHeard = 0;
};

TEST_F(ShiftModifierTest, DesktopShiftIsSeenByTheTouchesQueuedWhileItIsHeld) {
    DesktopInput input(kWidth, kHeight);
    // All in one batch of events, as a fast hand gives them: each touch sees Shift as it was.
    for (const SDL_Event& e :
         {button(SDL_MOUSEBUTTONDOWN, 10, 10), key(SDL_KEYDOWN, SDLK_LSHIFT),
          key(SDL_KEYDOWN, SDLK_LSHIFT, 1), button(SDL_MOUSEBUTTONUP, 10, 10), key(SDL_KEYUP, SDLK_LSHIFT),
          button(SDL_MOUSEBUTTONDOWN, 20, 20), key(SDL_KEYDOWN, SDLK_RSHIFT)}) {
        input.handle(e);
    }
    frame();
    EXPECT_EQ(shiftAtTouch, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(dispatcher()->isShiftHeld());
    input.handle(key(SDL_KEYUP, SDLK_RSHIFT));
    frame();
    EXPECT_FALSE(dispatcher()->isShiftHeld());
    EXPECT_EQ(keysHeard, 0);  // Shift never reaches the key listeners (the editor goes home on a key)
}

TEST_F(ShiftModifierTest, ScriptHoldsShiftAcrossADrag) {
    const auto parsed = ScriptParser::parse(
        "tap 10 10\nkey-down shift\ndrag 10 10 50 50 0.1\nkey-up shift\n"
        "tap 10 10\n");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    NoShots host;
    ScriptRunner runner(parsed.commands, host, "s.txt");
    for (int i = 0; i < 200 && runner.beforeFrame(1.0 / 60) == ScriptRunner::Status::RUNNING; ++i) frame();
    EXPECT_TRUE(runner.isDone());
    EXPECT_EQ(shiftAtTouch, (std::vector<bool>{false, false, true, true, false, false}));
    EXPECT_FALSE(dispatcher()->isShiftHeld());
    EXPECT_EQ(keysHeard, 0);
}

}  // namespace
