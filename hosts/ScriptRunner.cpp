/*
 * Works as a state machine: index_ picks the command, phase_ counts the steps done within it and
 * elapsed_ measures its time. beforeFrame() leaves its loop when a command has queued input or
 * waits for time to pass, so that the host can run a frame. The next call resumes the same command
 * at its phase; once nothing is left to do, next() moves on and the following command starts
 * within that call. A shot after a tap is therefore taken when the frame with the release has run.
 * Quit and failure both jump to the end of the list.
 */
#include "hosts/ScriptRunner.h"

#include <algorithm>
#include <utility>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TextBox.h"
#include "hosts/SceneDumper.h"
#include "hosts/WheelScroll.h"

namespace {

using Kind = ScriptCommand::Kind;
using Phase = eng::EventDispatcher::Phase;

constexpr double kTapSeconds = 0.05;
// Sums of frame times are not exact; a wait of 1 s is 60 frames of 1/60 s.
constexpr double kTimeSlack = 1e-9;

eng::EventDispatcher* dispatcher() {
    return eng::Director::getInstance()->getEventDispatcher();
}

// first is the index of x in args: 2 for the end of a drag, 0 elsewhere.
eng::Vec2 point(const ScriptCommand& c, int first) {
    return {static_cast<float>(c.args[first]), static_cast<float>(c.args[first + 1])};
}

// Goes straight to the dispatcher, while the keys of a `key` command with a name pass through
// keys_.
void queueBack() {
    dispatcher()->queueKey(eng::KeyCode::BACK, true);
    dispatcher()->queueKey(eng::KeyCode::BACK, false);
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, Host& host, std::string scriptName)
    : commands_(std::move(commands)), host_(host), scriptName_(std::move(scriptName)) {}

// Ends the script too: isDone() turns true and a further beforeFrame() returns FINISHED, so a
// caller sees FAILED only once.
ScriptRunner::Status ScriptRunner::fail(const ScriptCommand& cmd, const std::string& msg) {
    error_ = scriptName_ + ":" + std::to_string(cmd.line) + ": " + msg;
    index_ = commands_.size();
    return Status::FAILED;
}

// Phase and clock have to be reset with the index; a leftover phase_ of 1 would make a following
// tap skip its press.
void ScriptRunner::next() {
    ++index_;
    phase_ = 0;
    elapsed_ = 0;
}

std::vector<std::string> ScriptRunner::splitCharacters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length: 0xC3 >> 5 is 6, so C3 A9 is read as one
        // character of two bytes.
        size_t len = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 1;
        size_t j = 1;
        // Takes in continuation bytes (10xxxxxx) only. In C3 41 the second is not one, so C3 goes
        // out alone and 41 starts the next character. j is at least 1, so the outer loop always
        // advances.
        while (j < len && i + j < text.size() && (static_cast<unsigned char>(text[i + j]) & 0xC0) == 0x80)
            ++j;
        out.push_back(text.substr(i, j));
        i += j;
    }
    return out;
}

void ScriptRunner::Host::resizeWindow(int width, int height) {
    if (eng::Application* app = eng::Application::getInstance()) app->resizeWindow(width, height);
}

ScriptRunner::Status ScriptRunner::beforeFrame(double dt) {
    while (index_ < commands_.size()) {
        const ScriptCommand& cmd = commands_[index_];
        switch (cmd.kind) {
            case Kind::WAIT:
                // At 1/60 s a frame, `wait 1` returns RUNNING 60 times and the 61st call moves on.
                // `wait 0` takes no frame.
                if (elapsed_ + kTimeSlack >= cmd.args[0]) {
                    next();
                    continue;
                }
                // Added ahead of the frame it belongs to, so elapsed_ is the time reached once
                // that frame has run.
                elapsed_ += dt;
                return Status::RUNNING;

            case Kind::DOWN:
            case Kind::MOVE:
            case Kind::UP:
                if (phase_ == 0) {
                    const Phase p = cmd.kind == Kind::DOWN   ? Phase::BEGAN
                                    : cmd.kind == Kind::MOVE ? Phase::MOVED
                                                             : Phase::ENDED;
                    dispatcher()->queueTouch(p, point(cmd, 0));
                    // Kept for a later wheel with Ctrl. Right-tap and drop leave it as it was.
                    pointer_ = point(cmd, 0);
                    phase_ = 1;
                    return Status::RUNNING;
                }
                next();
                continue;

            case Kind::TAP:
            case Kind::DOUBLE_TAP:
                // A tap: down, then up 0.05 s later; a double tap then adds the second click,
                // which is the gesture.
                if (phase_ == 0) {
                    dispatcher()->queueTouch(Phase::BEGAN, point(cmd, 0));
                    pointer_ = point(cmd, 0);
                    phase_ = 1;
                    // Starts at dt instead of 0, because the frame about to run already counts
                    // towards the hold.
                    elapsed_ = dt;
                    return Status::RUNNING;
                }
                if (phase_ == 1) {
                    // At 1/60 s a frame, elapsed_ is 1/60 and 2/60 on the two calls that wait here
                    // and 3/60 on the one that queues the release, three frames after the press.
                    if (elapsed_ + kTimeSlack < kTapSeconds) {
                        elapsed_ += dt;
                        return Status::RUNNING;
                    }
                    dispatcher()->queueTouch(Phase::ENDED, point(cmd, 0));
                    phase_ = 2;
                    return Status::RUNNING;
                }
                // The gesture gets a frame of its own after the release; a plain tap goes on to
                // next().
                if (phase_ == 2 && cmd.kind == Kind::DOUBLE_TAP) {
                    dispatcher()->queueGesture(eng::PointerGesture::DOUBLE_TAP, point(cmd, 0));
                    phase_ = 3;
                    return Status::RUNNING;
                }
                next();
                continue;

            case Kind::DRAG: {
                const eng::Vec2 from = point(cmd, 0), to = point(cmd, 2);
                const double seconds = cmd.args[4];
                if (phase_ == 0) {
                    dispatcher()->queueTouch(Phase::BEGAN, from);
                    phase_ = 1;
                    elapsed_ = dt;
                    return Status::RUNNING;
                }
                if (phase_ == 1) {
                    // A drag of 0.1 s at 1/60 s a frame sends moves at 1/6 to 5/6 of the way
                    // before it finishes. With 0 seconds this test fails at once, which also keeps
                    // the division below from meeting a zero.
                    if (elapsed_ + kTimeSlack < seconds) {
                        const float f = static_cast<float>(std::clamp(elapsed_ / seconds, 0.0, 1.0));
                        dispatcher()->queueTouch(Phase::MOVED, from + (to - from) * f);
                        elapsed_ += dt;
                        return Status::RUNNING;
                    }
                    // The last move lands exactly on the end point whatever the frame rate, and
                    // comes before the release so that the finger lifts there.
                    dispatcher()->queueTouch(Phase::MOVED, to);
                    dispatcher()->queueTouch(Phase::ENDED, to);
                    pointer_ = to;
                    phase_ = 2;
                    return Status::RUNNING;
                }
                next();
                continue;
            }

            case Kind::TYPE:
                if (phase_ == 0) {
                    // Only a box missing at the start is an error; if it closes midway, the rest
                    // of the text is dropped and the script goes on. All characters go in within
                    // this one call, with no frame between them.
                    if (!eng::TextBox::getActive()) return fail(cmd, "type: no text box is open");
                    for (const std::string& ch : splitCharacters(cmd.text)) {
                        // Each character may change what is open; look again every time.
                        eng::TextBox* box = eng::TextBox::getActive();
                        if (!box) {
                            eng::Log::info("script: line %d: the text box closed while typing", cmd.line);
                            break;
                        }
                        box->insertText(ch);
                    }
                    phase_ = 1;
                    return Status::RUNNING;
                }
                next();
                continue;

            case Kind::KEY:
            case Kind::KEY_BACK:
                if (phase_ == 0) {
                    // As the desktop's keyboard delivers them: a press, then its release.
                    if (cmd.kind == Kind::KEY_BACK) {
                        queueBack();
                    } else {
                        const auto code = static_cast<eng::KeyCode>(static_cast<int>(cmd.args[0]));
                        const auto mods = static_cast<unsigned>(cmd.args[1]);
                        keys_.press(code, mods);
                        keys_.release(code, mods);
                        // The quit key is routed first and then ends the script at once, as `quit`
                        // does, without a further frame from here.
                        if (KeyRouter::isQuit(code, mods)) {
                            index_ = commands_.size();
                            return Status::QUIT;
                        }
                    }
                    phase_ = 1;
                    return Status::RUNNING;
                }
                next();
                continue;

            case Kind::RIGHT_TAP:
                if (phase_ == 0) {
                    dispatcher()->queueGesture(eng::PointerGesture::SECONDARY_TAP, point(cmd, 0));
                    phase_ = 1;
                    return Status::RUNNING;
                }
                next();
                continue;

            case Kind::SHIFT_DOWN:
            case Kind::SHIFT_UP:
                if (phase_ == 0) {
                    // Shift is queued as input and so takes a frame, unlike Ctrl, which the runner
                    // only remembers.
                    dispatcher()->queueShift(cmd.kind == Kind::SHIFT_DOWN);
                    phase_ = 1;
                    return Status::RUNNING;
                }
                next();
                continue;

            case Kind::SHOT: {
                std::string err;
                if (!host_.writeShot(cmd.text, &err)) return fail(cmd, "shot: " + err);
                next();
                continue;
            }

            case Kind::DUMP: {
                eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
                if (!scene) return fail(cmd, "dump: no scene is running");
                std::string err;
                if (!SceneDumper::writeFile(*scene, cmd.text, &err)) return fail(cmd, "dump: " + err);
                next();
                continue;
            }

            case Kind::WHEEL:
                // Delivered with the next frame, as the desktop's wheel is.
                if (phase_ == 0 && ctrlHeld_) {
                    // With Ctrl the wheel zooms around the pointer (the window's centre before any).
                    const eng::Size win = eng::Director::getInstance()->getWinSize();
                    const eng::Vec2 at = pointer_.value_or(eng::Vec2(win.width / 2, win.height / 2));
                    // Only the vertical notches count here: 2 give a factor of about 1.21, -1
                    // about 0.91.
                    dispatcher()->queueZoom(at, wheel_scroll::zoomFactor(static_cast<float>(cmd.args[1])));
                    phase_ = 1;
                    return Status::RUNNING;
                }
                if (phase_ == 0) {
                    // One notch away from you, args 0 and 1, moves the content by -60 in y.
                    dispatcher()->queueScroll(wheel_scroll::contentDelta(static_cast<float>(cmd.args[0]),
                                                                         static_cast<float>(cmd.args[1])));
                    phase_ = 1;
                    return Status::RUNNING;
                }
                next();
                continue;

            case Kind::IMPORT:
                // Queued like a dropped file; the app takes it before a frame once it is free.
                if (eng::Application* app = eng::Application::getInstance()) app->openDocument(cmd.text);
                // Moves on in the same call, without waiting for the app to take the file.
                next();
                continue;

            case Kind::CTRL_DOWN:
            case Kind::CTRL_UP:
                // Affects only `wheel`; a `key` command brings its own modifiers in args.
                ctrlHeld_ = cmd.kind == Kind::CTRL_DOWN;
                next();
                continue;

            case Kind::RESIZE:
                // The app lays itself out again before the next frame.
                if (phase_ == 0) {
                    // The parser lets through only whole numbers up to 16384, so the casts lose
                    // nothing.
                    host_.resizeWindow(static_cast<int>(cmd.args[0]), static_cast<int>(cmd.args[1]));
                    phase_ = 1;
                    return Status::RUNNING;
                }
                next();
                continue;

            case Kind::DROP:
                if (phase_ == 0) {
                    if (eng::Application* app = eng::Application::getInstance())
                        app->dropFile(cmd.text, point(cmd, 0));
                    phase_ = 1;
                    return Status::RUNNING;
                }
                next();
                continue;

            case Kind::QUIT:
                // Commands behind the quit are never played.
                index_ = commands_.size();
                return Status::QUIT;
        }
    }
    // Later calls end here as well, also after QUIT or FAILED.
    return Status::FINISHED;
}
