#include "hosts/DesktopHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/WindowResize.h"
#include "engine/Application.h"
#include "engine/Clipboard.h"
#include "engine/Director.h"
#include "engine/MessageBox.h"
#include "engine/Scheduler.h"
#include "engine/TextBox.h"
#include "hosts/DesktopInput.h"
#include "hosts/DesktopWindow.h"
#include "hosts/FrameClock.h"
#include "hosts/FrameSurface.h"
#include "hosts/HostStartup.h"
#include "hosts/InputBar.h"
#include "hosts/ScriptParser.h"
#include "hosts/ScriptRunner.h"
#include "platform/BrowserLauncher.h"
#include "platform/FileChooser.h"

namespace {

constexpr double kCaretBlinkSeconds = 0.5;
constexpr Uint32 kBackgroundPollMs = 100;
// An idle host still looks now and then at what needs no event (finished browser processes).
constexpr double kIdlePollSeconds = 0.5;

class DesktopShots : public ScriptRunner::Host {
public:
    DesktopShots(FrameSurface& frame, DesktopWindow& window) : frame_(frame), window_(window) {}
    // The window already holds the current frame.
    bool writeShot(const std::string& path, std::string* error) override {
        return frame_.writePng(path, error);
    }
    // The window is resized, and the app told at once (a window manager may not answer).
    void resizeWindow(int width, int height) override {
        window_.setSize(width, height);
        ScriptRunner::Host::resizeWindow(width, height);
    }

private:
    FrameSurface& frame_;
    DesktopWindow& window_;
};

// Where the pointer is over the window, in the engine's coordinates (a file dropped from a
// file manager lands there).
eng::Vec2 pointerOver(SDL_Window* window, const DesktopInput& input) {
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    if (window) SDL_GetWindowPosition(window, &wx, &wy);
    return input.windowPoint(static_cast<float>(gx - wx), static_cast<float>(gy - wy));
}

// Hands SDL's pending events on: minimising and restoring the window send the app to the
// background and back, everything else is input. Returns false when the window was closed;
// events counts what arrived.
bool pumpEvents(DesktopInput& input, eng::Application& app, bool& background, int& events) {
    SDL_Event e;
    bool closed = false;
    // A burst of size changes (a drag of the window's border) is applied once, at its last size,
    // before any input that follows it.
    int resizedW = 0, resizedH = 0;
    auto applyResize = [&] {
        if (resizedW > 0) app.resizeWindow(resizedW, resizedH);
        resizedW = resizedH = 0;
    };
    events = 0;
    while (SDL_PollEvent(&e)) {
        ++events;
        const bool sizeChanged = e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
        if (e.type != SDL_WINDOWEVENT) applyResize();
        if (e.type == SDL_QUIT) {
            closed = true;
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED && !background) {
            background = true;
            input.cancelTouch();
            app.applicationDidEnterBackground();
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESTORED && background) {
            background = false;
            app.applicationWillEnterForeground();
        } else if (e.type == SDL_DROPFILE) {
            // A file dropped on the window: a picture for the node under it, or a map to import.
            if (e.drop.file)
                app.dropFile(e.drop.file, pointerOver(SDL_GetWindowFromID(e.drop.windowID), input));
            SDL_free(e.drop.file);
        } else if (sizeChanged) {
            resizedW = e.window.data1;
            resizedH = e.window.data2;
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            InputBar::focusLost();  // typing ends as with Escape
        } else {
            input.handle(e);
        }
    }
    if (closed) return false;
    applyResize();
    BrowserLauncher::reapFinished();
    FileChooser::poll();
    input.syncTextInput();
    return true;
}

// Runs the script's commands that are due before this frame. Returns false when the run ends
// here: the script quit, or failed (status 1). A finished script lets the window stay open.
bool stepScript(std::unique_ptr<ScriptRunner>& runner, double dt, DesktopInput& input, int& status) {
    const ScriptRunner::Status s = runner->beforeFrame(dt);
    if (s == ScriptRunner::Status::FAILED) {
        std::fprintf(stderr, "ideaweave: %s\n", runner->getError().c_str());
        status = 1;
        return false;
    }
    if (s == ScriptRunner::Status::QUIT) return false;
    if (s == ScriptRunner::Status::FINISHED) runner.reset();
    input.syncTextInput();
    return true;
}

// Draws the keyboard bar over the frame while a text box is open.
void drawKeyboardBar(FrameSurface& frame, const DesktopInput& input, double elapsed) {
    eng::TextBox* box = eng::TextBox::getActive();
    if (!box) return;
    const bool caretOn = std::fmod(elapsed, 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
    InputBar::draw(frame.getSurface(), frame.getWidth(), frame.getHeight(), *box, input.composition(),
                   caretOn);
}

// Seconds until the caret next blinks, while a text box is open.
double untilCaretBlink(double elapsed) {
    if (!eng::TextBox::getActive()) return eng::Scheduler::kNeverDue;
    return kCaretBlinkSeconds - std::fmod(elapsed, kCaretBlinkSeconds);
}

}  // namespace

int DesktopHost::run(const HostOptions& given) {
    HostOptions options = given;
    std::optional<ScriptParser::Result> script;
    if (!options.scriptPath.empty()) {
        script.emplace();
        if (!HostStartup::loadScript(options.scriptPath, *script)) return 2;
    }
    std::string error;
    if (!HostStartup::prepare(options, HostStartup::Kind::DESKTOP, &error)) {
        std::fprintf(stderr, "ideaweave: %s\n", error.c_str());
        // Started from a menu, nobody reads standard error (without a display this shows nothing).
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Ideaweave", error.c_str(), nullptr);
        return 1;
    }

    // The size the window had last time, unless one is asked for.
    if (!options.windowGiven) {
        if (const auto last = WindowResize::lastSize()) {
            options.width = last->first;
            options.height = last->second;
        }
    }
    DesktopWindow window;
    if (!window.open(options.width, options.height)) return 1;
    FileChooser::setAllowed(true);
    FrameSurface frame(options.width, options.height);
    if (!frame.isValid()) {
        std::fprintf(stderr, "ideaweave: cannot draw into the window (%s)\n", SDL_GetError());
        return 1;
    }
    eng::MessageBox::setHandler(
        [&window](const std::string& text, const std::string& title) { window.showMessageBox(text, title); });
    // The text boxes copy and paste through the desktop's clipboard.
    eng::Clipboard::setBackend(
        [] {
            char* text = SDL_GetClipboardText();
            std::string out = text ? text : "";
            SDL_free(text);
            return out;
        },
        [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });

    std::unique_ptr<eng::Application> app = HostStartup::launch(options);
    if (!app) {
        std::fprintf(stderr, "ideaweave: the app did not start\n");
        return 1;
    }

    if (!options.importPath.empty()) app->openDocument(options.importPath);

    eng::Director* director = eng::Director::getInstance();
    DesktopShots shots(frame, window);
    std::unique_ptr<ScriptRunner> runner;
    if (script)
        runner = std::make_unique<ScriptRunner>(std::move(script->commands), shots, options.scriptPath);
    DesktopInput input(options.width, options.height);
    FrameClock clock(kFrameSeconds, kMaxStepSeconds);
    bool background = false;
    bool firstFrame = true;
    int status = 0;
    int events = 0;

    while (!director->isEnded()) {
        const double dt = clock.beginFrame();
        if (!pumpEvents(input, *app, background, events)) break;
        // The first frame puts the opening scene in place before the script looks at it.
        if (runner && !firstFrame && !stepScript(runner, dt, input, status)) break;
        app->deliverPendingResize();
        if (frame.followWindowSize() && window.resizeFrame(frame.getWidth(), frame.getHeight()))
            input.setSize(frame.getWidth(), frame.getHeight());
        app->deliverPendingDocument();

        // Nothing moves (no input, no script, no action, no timer due): no frame is drawn and
        // the host sleeps until an event, the next timer, the caret's blink or a poll.
        const double idleFor = runner || events > 0 || firstFrame ? 0 : director->secondsUntilBusy();
        if (director->isAnimating() && idleFor > kFrameSeconds) {
            const double blinkIn = untilCaretBlink(clock.elapsed());
            const double wait = std::min({idleFor, blinkIn, kIdlePollSeconds});
            const double before = clock.elapsed();
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000)));
            director->passIdleTime(clock.elapsed() - before);
            clock.restart();
            if (blinkIn <= wait) {
                drawKeyboardBar(frame, input, clock.elapsed());
                window.present(frame.getSurface());
            }
        } else if (director->isAnimating()) {
            director->mainLoop(static_cast<float>(dt), frame.getRenderer());
            drawKeyboardBar(frame, input, clock.elapsed());
            window.present(frame.getSurface());
            clock.waitForFrameEnd();
            firstFrame = false;
        } else {
            // In the background: no frames, just wait for the window to come back.
            director->mainLoop(static_cast<float>(dt), nullptr);
            SDL_WaitEventTimeout(nullptr, kBackgroundPollMs);
        }
    }
    std::fflush(stdout);
    eng::MessageBox::setHandler(nullptr);
    eng::Clipboard::setBackend(nullptr, nullptr);
    eng::Director::reset();
    return status;
}
