/*
 * Feeds hand-made SDL events to DesktopInput and checks what the engine makes of them. The
 * builders below fill in one event each; feed passes a batch to the input and then runs a frame.
 * Touches and keys that reach the scene are logged by listeners, while an open text box takes the
 * keyboard for itself and reports to the delegate. So an empty key log after typing is a result in
 * its own right: nothing leaked past the box.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/Clipboard.h"
#include "engine/Director.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/TextBox.h"
#include "engine/View.h"
#include "hosts/DesktopInput.h"
#include "tests/hosts/HostTestSupport.h"

namespace {

// SDL counts y down from the top and the engine up from the bottom, so y arrives as kHeight - 1 -
// y: 20 becomes 279 and 299 becomes 0.
constexpr int kWidth = 400, kHeight = 300;
using Phase = DesktopInput::Phase;

// SDL_Event is a union, so motion and button events fill different members, and the button
// argument is ignored for motion. Passing SDL_TOUCH_MOUSEID as which marks an event that SDL
// derived from a touch.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// SDL counts clicks in a row: 2 marks the second click of a double click.
SDL_Event click(Uint32 type, int x, int y, Uint8 button, Uint8 clicks) {
    SDL_Event e = mouse(type, x, y, button);
    e.button.clicks = clicks;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode k, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

// A key pressed with modifiers held.
SDL_Event chord(SDL_Keycode k, Uint16 mod) {
    return key(SDL_KEYDOWN, k, 0, mod);
}

// The event starts zeroed and the last byte is never written, so the text stays null-terminated; a
// longer one is cut.
SDL_Event text(const char* t) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, t, sizeof e.text.text - 1);
    return e;
}

// Keeps the whole text after each reported change, so a test can check the order of edits and not
// just the outcome.
class Delegate : public eng::TextBoxDelegate {
public:
    void editBoxTextChanged(eng::TextBox*, const std::string& t) override { changes.push_back(t); }
    void editBoxReturn(eng::TextBox*) override { ++returns; }
    std::vector<std::string> changes;
    int returns = 0;
};

// Gives each test a fresh Director and a scene with two receivers: a pad whose listeners log
// touches and keys, and a text box that is closed until a test opens it.
class DesktopInputTest : public ::testing::Test {
protected:
    // The view is set before the scene is built, and a frame runs at the end so that the scene has
    // been through the loop before the first event.
    void SetUp() override {
        eng::Director::reset();
        director()->setView(eng::View::create("test", eng::Size(kWidth, kHeight)));
        scene = eng::Scene::create();
        eng::Node* pad = scene->addChild(eng::Node::create(), 0);
        auto touch = eng::EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
            touches.push_back({Phase::BEGAN, t->getLocation()});
            return true;
        };
        touch->onTouchMoved = [this](eng::Touch* t, eng::Event*) {
            touches.push_back({Phase::MOVED, t->getLocation()});
        };
        touch->onTouchEnded = [this](eng::Touch* t, eng::Event*) {
            touches.push_back({Phase::ENDED, t->getLocation()});
        };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, pad);
        auto keys = eng::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](eng::KeyCode k, eng::Event*) { keysSeen.push_back({k, true}); };
        keys->onKeyReleased = [this](eng::KeyCode k, eng::Event*) { keysSeen.push_back({k, false}); };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, pad);
        const std::string png = hosttest::writeSolidPng(dir.file("box.png"), 30, 30, 1, 1, 1);
        box = scene->addChild(eng::TextBox::create(eng::Size(200, 40), eng::Scale9Sprite::create(png)), 1);
        box->setPosition(200, 280);
        box->setDelegate(&delegate);
        director()->runWithScene(scene);
        frame();
    }
    // The test lets go of its scene, then resets the Director, so nothing carries over into the
    // next test. The delegate is a member and outlives both steps, so the box is not left with a
    // dangling pointer.
    void TearDown() override {
        scene.reset();
        eng::Director::reset();
    }
    static eng::Director* director() { return eng::Director::getInstance(); }
    static void frame() { director()->mainLoop(1.0f / 60, nullptr); }
    // All events are handled before the one frame runs, so a batch also checks that events
    // arriving together keep their order.
    void feed(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) input.handle(e);
        frame();
    }

    hosttest::TempDir dir;
    DesktopInput input{kWidth, kHeight};
    eng::RefPtr<eng::Scene> scene;
    eng::TextBox* box = nullptr;
    Delegate delegate;
    std::vector<std::pair<Phase, eng::Vec2>> touches;
    std::vector<std::pair<eng::KeyCode, bool>> keysSeen;
};

TEST_F(DesktopInputTest, LeftButtonIsTheFingerWithYUp) {
    feed({mouse(SDL_MOUSEMOTION, 5, 5),  // no button held: nothing
          mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT), mouse(SDL_MOUSEBUTTONDOWN, 10, 20),
          mouse(SDL_MOUSEMOTION, 30, 40), mouse(SDL_MOUSEBUTTONUP, 30, 299)});
    const std::vector<std::pair<Phase, eng::Vec2>> expected = {
        {Phase::BEGAN, {10, 279}}, {Phase::MOVED, {30, 259}}, {Phase::ENDED, {30, 0}}};
    EXPECT_EQ(touches, expected);
}

TEST_F(DesktopInputTest, TouchScreenFingerOnceNotTwice) {
    // SDL also reports a touch as mouse events from its touch mouse; only the finger counts.
    feed({finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f),
          mouse(SDL_MOUSEBUTTONDOWN, 200, 150, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),  // a second finger is ignored
          finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), finger(SDL_FINGERUP, 7, 0.25f, 0.0f),
          mouse(SDL_MOUSEBUTTONUP, 100, 0, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    // Half of 400 by 300 is (200, 150), and y flips to 149; 0.25 and 0 give (100, 0), and y flips
    // to 299. Finger 7 is still down when 8 arrives, so neither the press nor the motion of 8
    // leaves an entry.
    const std::vector<std::pair<Phase, eng::Vec2>> expected = {{Phase::BEGAN, {200, 149}},
                                                               {Phase::ENDED, {100, 299}}};
    EXPECT_EQ(touches, expected);
}

TEST_F(DesktopInputTest, EscapeTheBackKeyAndTheAppsKeysReachTheListeners) {
    feed({key(SDL_KEYDOWN, SDLK_a), key(SDL_KEYUP, SDLK_a), key(SDL_KEYDOWN, SDLK_RETURN),
          key(SDL_KEYUP, SDLK_RETURN), key(SDL_KEYDOWN, SDLK_BACKSPACE), key(SDL_KEYDOWN, SDLK_ESCAPE),
          key(SDL_KEYDOWN, SDLK_ESCAPE, 1), key(SDL_KEYUP, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE),
          key(SDL_KEYDOWN, SDLK_AC_BACK), key(SDL_KEYUP, SDLK_AC_BACK), key(SDL_KEYUP, SDLK_F3)});
    using K = eng::KeyCode;
    // Twelve events give nine entries: the repeated Escape press, the second Escape release, which
    // has no press before it, and the release of F3 are dropped.
    const std::vector<std::pair<K, bool>> expected = {
        {K::A, true},      {K::A, false},      {K::ENTER, true}, {K::ENTER, false}, {K::BACKSPACE, true},
        {K::ESCAPE, true}, {K::ESCAPE, false}, {K::BACK, true},  {K::BACK, false}};
    EXPECT_EQ(keysSeen, expected);
    // Arrows repeat while held; the other shortcuts act once per press.
    keysSeen.clear();
    feed({key(SDL_KEYDOWN, SDLK_LEFT), key(SDL_KEYDOWN, SDLK_LEFT, 1), key(SDL_KEYDOWN, SDLK_TAB),
          key(SDL_KEYDOWN, SDLK_TAB, 1), key(SDL_KEYDOWN, SDLK_F3)});
    // F3 has no entry even when pressed: it is not among the keys passed on.
    const std::vector<std::pair<K, bool>> held = {{K::LEFT, true}, {K::LEFT, true}, {K::TAB, true}};
    EXPECT_EQ(keysSeen, held);
}

TEST_F(DesktopInputTest, KeyboardGoesToTheOpenTextBox) {
    box->setText("Old");
    box->openKeyboard();
    // Characters come in as text events, so the bare key press of a adds nothing to the box.
    feed(
        {text("N"), text("\xc3\xa9"), text("w"), key(SDL_KEYDOWN, SDLK_BACKSPACE), key(SDL_KEYDOWN, SDLK_a)});
    EXPECT_EQ(box->getText(), "OldN\xc3\xa9");
    // Four reports: three for typed text and one for Backspace, which took the w. The bytes
    // \xc3\xa9 are one character in UTF-8, so the next Backspace must remove both.
    EXPECT_EQ(delegate.changes,
              (std::vector<std::string>{"OldN", "OldN\xc3\xa9", "OldN\xc3\xa9w", "OldN\xc3\xa9"}));
    // Backspace removes a whole character.
    feed({key(SDL_KEYDOWN, SDLK_BACKSPACE)});
    EXPECT_EQ(box->getText(), "OldN");
    feed({key(SDL_KEYDOWN, SDLK_RETURN)});
    EXPECT_EQ(delegate.returns, 1);
    EXPECT_EQ(eng::TextBox::getActive(), nullptr);
    EXPECT_TRUE(keysSeen.empty());
}

// Cancelling puts back the text the box had when it was opened and reports that to the delegate.
// The release of Escape arrives when the box is already closed, so it must be swallowed too, or
// the listeners would see it.
TEST_F(DesktopInputTest, EscapeWhileTypingCancelsInsteadOfGoingBack) {
    box->setText("Old");
    box->openKeyboard();
    feed({text("x"), key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE)});
    EXPECT_EQ(box->getText(), "Old");
    EXPECT_EQ(delegate.changes.back(), "Old");
    EXPECT_EQ(eng::TextBox::getActive(), nullptr);
    EXPECT_TRUE(keysSeen.empty()) << "the release after a cancel is not a key of the map";
    // With the box closed, Escape reaches the listeners again.
    feed({key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE)});
    EXPECT_EQ(keysSeen.size(), 2u);
}

TEST_F(DesktopInputTest, TextBoxKeysMoveTheCaretSelectAndUseTheClipboard) {
    box->setText("one two");
    box->openKeyboard();
    // Ctrl+Left to the start of "two", Shift+End selects it, Ctrl+C copies it.
    feed({chord(SDLK_LEFT, KMOD_LCTRL), chord(SDLK_END, KMOD_LSHIFT), chord(SDLK_c, KMOD_LCTRL)});
    EXPECT_EQ(box->getSelectedText(), "two");
    EXPECT_EQ(eng::Clipboard::getText(), "two");
    // Home, then paste: in front; Ctrl+X of all empties the box and keeps the text.
    feed({key(SDL_KEYDOWN, SDLK_HOME), chord(SDLK_v, KMOD_RCTRL), text(" ")});
    EXPECT_EQ(box->getText(), "two one two");
    feed({chord(SDLK_a, KMOD_LCTRL), chord(SDLK_x, KMOD_LCTRL)});
    EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(eng::Clipboard::getText(), "two one two");
    // A clipboard text with line breaks goes into the one-line box without them.
    eng::Clipboard::setText("a\nb");
    // The paste gives ab with the caret at the end; Left puts it between the two, and Delete takes
    // the b.
    feed({chord(SDLK_v, KMOD_LCTRL), key(SDL_KEYDOWN, SDLK_LEFT), key(SDL_KEYDOWN, SDLK_DELETE)});
    EXPECT_EQ(box->getText(), "a");
    EXPECT_TRUE(keysSeen.empty()) << "no key of the box reaches the map";
}

TEST_F(DesktopInputTest, ModifiersTravelWithTheKeyAndCtrlQEnds) {
    std::vector<unsigned> mods;
    auto keys = eng::EventListenerKeyboard::create();
    // The callback is not handed the modifiers: it has to ask the dispatcher for them while the
    // key is being delivered.
    keys->onKeyPressed = [&](eng::KeyCode, eng::Event*) {
        mods.push_back(director()->getEventDispatcher()->keyModifiers());
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene.get());
    feed({chord(SDLK_c, KMOD_LCTRL), chord(SDLK_z, KMOD_LCTRL | KMOD_LSHIFT), chord(SDLK_LEFT, KMOD_LALT)});
    using eng::keymod::ALT, eng::keymod::CTRL, eng::keymod::SHIFT;
    EXPECT_EQ(mods, (std::vector<unsigned>{CTRL, CTRL | SHIFT, ALT}));
    EXPECT_FALSE(director()->isEnded());
    // Goes straight to handle with no frame after it, so the end must be marked at once.
    input.handle(chord(SDLK_q, KMOD_LCTRL));
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(DesktopInputTest, RightAndDoubleClicksAreGesturesBesideTheFinger) {
    std::vector<std::pair<eng::PointerGesture, eng::Vec2>> gestures;
    director()->getEventDispatcher()->setGestureHandler(scene.get(),
                                                        [&](eng::PointerGesture g, eng::Vec2 at) {
                                                            gestures.push_back({g, at});
                                                        });
    feed({click(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT, 1),
          click(SDL_MOUSEBUTTONUP, 10, 20, SDL_BUTTON_RIGHT, 1),
          click(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_BUTTON_LEFT, 1),
          click(SDL_MOUSEBUTTONUP, 30, 40, SDL_BUTTON_LEFT, 1),
          click(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_BUTTON_LEFT, 2),
          click(SDL_MOUSEBUTTONUP, 30, 40, SDL_BUTTON_LEFT, 2)});
    using G = eng::PointerGesture;
    // A right click gives one gesture although both its press and its release are sent. For the
    // double click y is 299 - 40 = 259, and its second release adds no ENDED to the touches.
    EXPECT_EQ(gestures, (std::vector<std::pair<G, eng::Vec2>>{{G::SECONDARY_TAP, {10, 279}},
                                                              {G::DOUBLE_TAP, {30, 259}}}));
    // The first click is a tap; the second press makes no touch.
    EXPECT_EQ(touches, (std::vector<std::pair<Phase, eng::Vec2>>{{Phase::BEGAN, {30, 259}},
                                                                 {Phase::ENDED, {30, 259}}}));
}

}  // namespace
