/*
 * Plays short scripts against a real scene and checks what arrives at its nodes: touches, key
 * events, text changes, and files written by shot and dump. The fixture's play parses the text,
 * then alternates ScriptRunner::beforeFrame with one turn of the Director's main loop until the
 * runner stops. Time is virtual, a fixed sixtieth of a second per turn, so results do not depend
 * on the speed of the machine. The callbacks store what they see in the fixture, and the tests
 * read it afterwards. Scene and records last across several calls of play within a test, so a
 * later script finds what an earlier one left.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/TextBox.h"
#include "engine/View.h"
#include "hosts/FrameSurface.h"
#include "hosts/ScriptParser.h"
#include "hosts/ScriptRunner.h"
#include "tests/hosts/HostTestSupport.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kWidth = 400, kHeight = 300;

using Phase = eng::EventDispatcher::Phase;

// One touch event as the pad received it. The time is the Director's total time when the callback
// ran, so differences between records are virtual seconds.
struct TouchRecord {
    Phase phase;
    eng::Vec2 at;
    double time;
};

// Stores the full text after each change, not the single character typed, so the list shows every
// intermediate state of the box.
class RecordingDelegate : public eng::TextBoxDelegate {
public:
    void editBoxTextChanged(eng::TextBox*, const std::string& text) override { changes.push_back(text); }
    void editBoxReturn(eng::TextBox*) override { ++returns; }
    void editBoxEditingDidEnd(eng::TextBox*) override { ++ended; }
    std::vector<std::string> changes;
    int returns = 0, ended = 0;
};

// Stands in for the window when a script asks for a shot. The surface has the same size as the
// view, so the picture comes out at 400 by 300.
class OffscreenShots : public ScriptRunner::Host {
public:
    OffscreenShots() : frame(kWidth, kHeight) {}
    bool writeShot(const std::string& path, std::string* error) override {
        // Draws at the moment of the command, so the file shows the scene as it is now and not
        // whatever the surface held from an earlier shot.
        frame.drawScene();
        return frame.writePng(path, error);
    }
    FrameSurface frame;
};

// A window with a button at (100, 100), a pad in the upper right that records every touch, a key
// listener and a text box.
class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        director()->setView(eng::View::create("test", eng::Size(kWidth, kHeight)));
        const std::string png = hosttest::writeSolidPng(dir.file("button.png"), 60, 40, 0.2, 0.4, 0.9);
        scene = eng::Scene::create();

        auto item = eng::MenuItemImage::create(png, png, [this](eng::Ref*) { ++buttonFired; });
        item->setPosition(100, 100);
        scene->addChild(eng::Menu::create({item.get()}), 1);

        // The scene owns the pad and the box; the fixture keeps plain pointers to them, valid only
        // as long as the scene lives.
        pad = scene->addChild(eng::Node::create(), 0);
        auto touch = eng::EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
            record(Phase::BEGAN, t->getLocation());
            // Accepts a touch wherever it lands, without a hit test, so its moves and its end are
            // recorded too.
            return true;
        };
        touch->onTouchMoved = [this](eng::Touch* t, eng::Event*) {
            record(Phase::MOVED, t->getLocation());
            // Only a move changes the pad's position; began and ended merely record. The drag test
            // relies on this to see where the last move went.
            pad->setPosition(t->getLocation());
        };
        touch->onTouchEnded = [this](eng::Touch* t, eng::Event*) { record(Phase::ENDED, t->getLocation()); };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, pad);

        auto keys = eng::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](eng::KeyCode k, eng::Event*) { keysSeen.push_back({k, true}); };
        keys->onKeyReleased = [this](eng::KeyCode k, eng::Event*) { keysSeen.push_back({k, false}); };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, pad);

        box = scene->addChild(eng::TextBox::create(eng::Size(200, 40), eng::Scale9Sprite::create(png)), 2);
        box->setPosition(200, 250);
        box->setDelegate(&delegate);

        director()->runWithScene(scene);
        // Runs one frame up front, so that a script's first command meets a scene that has already
        // been through the loop.
        director()->mainLoop(static_cast<float>(kFrame), nullptr);
    }
    void TearDown() override {
        // The callbacks capture this fixture, so the test's own reference is dropped before the
        // Director is reset; otherwise it would keep the nodes alive past the reset.
        scene.reset();
        eng::Director::reset();
    }

    static eng::Director* director() { return eng::Director::getInstance(); }
    void record(Phase p, eng::Vec2 at) { touches.push_back({p, at, director()->getTotalTime()}); }

    // Runs a script to its end the way the headless host does.
    ScriptRunner::Status play(const std::string& text, std::string* error = nullptr, int* frames = nullptr) {
        ScriptParser::Result parsed = ScriptParser::parse(text);
        EXPECT_TRUE(parsed.ok) << parsed.error;
        ScriptRunner runner(parsed.commands, shots, "script.txt");
        int n = 0;
        // The limit turns a script that never ends into a test failure instead of a hang. At 60
        // frames a second it allows about 27 minutes of virtual time.
        for (; n < 100000; ++n) {
            // The runner acts before the frame, and on any status but RUNNING that frame is not
            // run. So n is the number of frames completed: "wait 1" gives 60, and quit as the
            // first command gives 0.
            const ScriptRunner::Status s = runner.beforeFrame(kFrame);
            if (s != ScriptRunner::Status::RUNNING) {
                if (error) *error = runner.getError();
                if (frames) *frames = n;
                return s;
            }
            director()->mainLoop(static_cast<float>(kFrame), nullptr);
        }
        ADD_FAILURE() << "script did not end";
        return ScriptRunner::Status::FAILED;
    }

    hosttest::TempDir dir;
    OffscreenShots shots;
    eng::RefPtr<eng::Scene> scene;
    eng::Node* pad = nullptr;
    eng::TextBox* box = nullptr;
    RecordingDelegate delegate;
    int buttonFired = 0;
    std::vector<TouchRecord> touches;
    std::vector<std::pair<eng::KeyCode, bool>> keysSeen;
};

TEST_F(ScriptRunnerTest, WaitCountsFramesOfVirtualTime) {
    int frames = 0;
    EXPECT_EQ(play("wait 1\n", nullptr, &frames), ScriptRunner::Status::FINISHED);
    EXPECT_EQ(frames, 60);
    // "wait 0" costs no frame: the next command starts in the same call, leaving just the 30
    // frames of the half second.
    EXPECT_EQ(play("wait 0\nwait 0.5\n", nullptr, &frames), ScriptRunner::Status::FINISHED);
    EXPECT_EQ(frames, 30);
    // quit ends at once, whatever follows.
    EXPECT_EQ(play("quit\nwait 5\n", nullptr, &frames), ScriptRunner::Status::QUIT);
    EXPECT_EQ(frames, 0);
}

TEST_F(ScriptRunnerTest, TapFiresTheButtonUnderIt) {
    // A tap away from the button must not fire it, which also shows that the counts below come
    // from hits and not from any touch.
    EXPECT_EQ(play("tap 300 40\nwait 0.1\n"), ScriptRunner::Status::FINISHED);
    EXPECT_EQ(buttonFired, 0);
    EXPECT_EQ(play("tap 100 100\n"), ScriptRunner::Status::FINISHED);
    EXPECT_EQ(buttonFired, 1);
    // Down and up as separate commands work the same way.
    EXPECT_EQ(play("down 110 95\nwait 0.3\nup 110 95\n"), ScriptRunner::Status::FINISHED);
    EXPECT_EQ(buttonFired, 2);
}

TEST_F(ScriptRunnerTest, TapLiftsTheFingerAfterAFiftiethOfASecond) {
    ASSERT_EQ(play("tap 300 200\n"), ScriptRunner::Status::FINISHED);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, Phase::BEGAN);
    EXPECT_EQ(touches[1].phase, Phase::ENDED);
    EXPECT_EQ(touches[1].at, (eng::Vec2{300, 200}));
    const double held = touches[1].time - touches[0].time;
    // The finger stays down for 0.05 seconds, which is three frames of 1/60. The small margin
    // below allows for rounding in the summed time; the upper limit rules out a fourth frame.
    EXPECT_GE(held, 0.05 - 1e-6);
    EXPECT_LT(held, 0.05 + kFrame);
}

TEST_F(ScriptRunnerTest, DragMovesEveryFrameAlongTheLine) {
    ASSERT_EQ(play("drag 250 50 350 250 0.5\n"), ScriptRunner::Status::FINISHED);
    // At least three records are needed, or the subtraction of the first and last one below would
    // leave no moves or wrap around.
    ASSERT_GE(touches.size(), 3u);
    EXPECT_EQ(touches.front().phase, Phase::BEGAN);
    EXPECT_EQ(touches.front().at, (eng::Vec2{250, 50}));
    EXPECT_EQ(touches.back().phase, Phase::ENDED);
    EXPECT_EQ(touches.back().at, (eng::Vec2{350, 250}));
    EXPECT_NEAR(touches.back().time - touches.front().time, 0.5, kFrame + 1e-6);
    // About one move per frame, each on the line and further along than the one before.
    const size_t moves = touches.size() - 2;
    EXPECT_GE(moves, 29u);
    EXPECT_LE(moves, 32u);
    for (size_t i = 1; i + 1 < touches.size(); ++i) {
        EXPECT_EQ(touches[i].phase, Phase::MOVED);
        // The drag goes 100 across and 200 up, so each point on it satisfies y - 50 = 2 * (x -
        // 250); at x = 300, for example, y is 150.
        EXPECT_NEAR(touches[i].at.y - 50, 2 * (touches[i].at.x - 250), 1e-3);
        EXPECT_GE(touches[i].at.x, touches[i - 1].at.x);
    }
    // The pad follows moves only, so the runner must send a move to the exact end point before it
    // lifts the finger.
    EXPECT_EQ(pad->getPosition(), (eng::Vec2{350, 250}));
}

TEST_F(ScriptRunnerTest, TypeSendsOneChangePerCharacter) {
    box->openKeyboard();
    ASSERT_EQ(eng::TextBox::getActive(), box);
    ASSERT_EQ(play("type Hé #1\n"), ScriptRunner::Status::FINISHED);
    // Five changes for six bytes: é takes two bytes in UTF-8 and has to arrive whole, since half
    // of it would be invalid text.
    const std::vector<std::string> expected = {"H", "Hé", "Hé ", "Hé #", "Hé #1"};
    EXPECT_EQ(delegate.changes, expected);
    EXPECT_EQ(box->getText(), "Hé #1");

    // A new runner, but the box is still open from the script before, so return goes to the box
    // and closes it.
    ASSERT_EQ(play("key return\n"), ScriptRunner::Status::FINISHED);
    EXPECT_EQ(delegate.returns, 1);
    EXPECT_EQ(eng::TextBox::getActive(), nullptr);
    EXPECT_TRUE(keysSeen.empty()) << "return while typing is not a key event";
}

TEST_F(ScriptRunnerTest, EscapeCancelsTypingAndIsTheBackKeyOtherwise) {
    box->setText("old");
    box->openKeyboard();
    ASSERT_EQ(play("type new\nkey escape\n"), ScriptRunner::Status::FINISHED);
    EXPECT_EQ(box->getText(), "old");
    // Cancelling puts back the text from before the keyboard was opened, and the delegate hears of
    // it as one more change.
    EXPECT_EQ(delegate.changes.back(), "old");
    EXPECT_EQ(eng::TextBox::getActive(), nullptr);
    EXPECT_TRUE(keysSeen.empty());

    // With no box open, Escape is a key of its own (the app closes what is open with it);
    // `key back` stays the device's back key.
    for (const auto& [script, code] :
         {std::pair{"key escape\n", eng::KeyCode::ESCAPE}, std::pair{"key back\n", eng::KeyCode::BACK}}) {
        // The listener keeps appending, so the first key's events have to go before the second key
        // is compared.
        keysSeen.clear();
        ASSERT_EQ(play(script), ScriptRunner::Status::FINISHED);
        const std::vector<std::pair<eng::KeyCode, bool>> expected = {{code, true}, {code, false}};
        EXPECT_EQ(keysSeen, expected) << script;
    }
}

TEST_F(ScriptRunnerTest, FailuresNameTheLine) {
    std::string error;
    EXPECT_EQ(play("wait 0.1\n# nothing open\ntype hello\n", &error), ScriptRunner::Status::FAILED);
    EXPECT_NE(error.find("script.txt:3:"), std::string::npos) << error;
    EXPECT_TRUE(delegate.changes.empty());

    EXPECT_EQ(play("shot " + dir.file("missing/dir/x.png") + "\n", &error), ScriptRunner::Status::FAILED);
    EXPECT_NE(error.find("script.txt:1:"), std::string::npos) << error;
    EXPECT_EQ(play("wait 0\ndump " + dir.file("missing/x.json") + "\n", &error),
              ScriptRunner::Status::FAILED);
    EXPECT_NE(error.find("script.txt:2:"), std::string::npos) << error;
}

TEST_F(ScriptRunnerTest, ShotAndDumpWriteTheCurrentFrame) {
    const std::string png = dir.file("frame.png"), json = dir.file("scene.json");
    ASSERT_EQ(play("wait 0.1\nshot " + png + "\ndump " + json + "\n"), ScriptRunner::Status::FINISHED);
    EXPECT_EQ(hosttest::pngSize(png), (std::pair<int, int>{kWidth, kHeight}));
    std::ifstream in(json);
    const nlohmann::json dumped = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(dumped.is_discarded());
    EXPECT_EQ(dumped["type"], "Scene");
    // The menu, the pad and the text box; their own children are nested below them and do not add
    // to this count.
    EXPECT_EQ(dumped["children"].size(), 3u);
}

}  // namespace
