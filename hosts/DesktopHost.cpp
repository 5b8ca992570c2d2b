#include "hosts/DesktopHost.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/TextBox.h"
#include "hosts/BrowserLauncher.h"
#include "hosts/DesktopInput.h"
#include "hosts/FrameSurface.h"
#include "hosts/HostStartup.h"
#include "hosts/InputBar.h"
#include "hosts/ScriptParser.h"
#include "hosts/ScriptRunner.h"
#include "hosts/SdlHandles.h"

namespace {

constexpr const char* kWindowTitle = "Ideaweave";
constexpr double kCaretBlinkSeconds = 0.5;
constexpr Uint32 kBackgroundPollMs = 100;

class DesktopShots : public ScriptRunner::Host {
public:
    explicit DesktopShots(FrameSurface& frame) : frame_(frame) {}
    // The window already holds the current frame.
    bool writeShot(const std::string& path, std::string* error) override {
        return frame_.writePng(path, error);
    }

private:
    FrameSurface& frame_;
};

double secondsSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

int DesktopHost::run(const HostOptions& options) {
    std::optional<ScriptParser::Result> script;
    if (!options.scriptPath.empty()) {
        script.emplace();
        if (!HostStartup::loadScript(options.scriptPath, *script)) return 2;
    }
    std::string error;
    if (!HostStartup::prepare(options, HostStartup::Kind::DESKTOP, &error)) {
        std::fprintf(stderr, "ideaweave: %s\n", error.c_str());
        return 1;
    }

    // SDL stays initialised until the process ends. Quitting it would unload the X11 libraries it
    // opened, and the leak checker could then no longer tell what those libraries keep from ours.
    bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // Without a display SDL falls back to drivers that draw nowhere; a window nobody can see is
    // no window. Someone who asks for such a driver by name gets it.
    if (video && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            SDL_SetError("no display");
            video = false;
        }
    }
    SdlWindowPtr window;
    if (video)
        window.reset(SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, SDL_WINDOW_SHOWN));
    if (!window) {
        std::fprintf(stderr,
                     "ideaweave: cannot open a window (%s); without a display use --headless --script FILE\n",
                     SDL_GetError());
        return 1;
    }
    SdlRendererPtr sdlRenderer(SDL_CreateRenderer(window.get(), -1, 0));
    if (!sdlRenderer) sdlRenderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    SdlTexturePtr texture;
    if (sdlRenderer)
        texture.reset(SDL_CreateTexture(sdlRenderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, options.width, options.height));
    FrameSurface frame(options.width, options.height);
    if (!texture || !frame.isValid()) {
        std::fprintf(stderr, "ideaweave: cannot draw into the window (%s)\n", SDL_GetError());
        return 1;
    }
    SDL_StopTextInput();  // SDL starts with text input on; only an open text box wants it

    SDL_Window* win = window.get();
    eng::MessageBox::setHandler([win](const std::string& msg, const std::string& title) {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), msg.c_str(), win) != 0)
            eng::Log::info("message box (%s): %s: %s", SDL_GetError(), title.c_str(), msg.c_str());
    });

    std::unique_ptr<eng::Application> app = HostStartup::launch(options);
    if (!app) {
        std::fprintf(stderr, "ideaweave: the app did not start\n");
        return 1;
    }

    eng::Director* director = eng::Director::getInstance();
    DesktopShots shots(frame);
    std::unique_ptr<ScriptRunner> runner;
    if (script)
        runner = std::make_unique<ScriptRunner>(std::move(script->commands), shots, options.scriptPath);

    DesktopInput input(options.width, options.height);
    const Uint64 started = SDL_GetPerformanceCounter();
    Uint64 last = started;
    double dt = kFrameSeconds;
    bool background = false;
    int status = 0;
    bool running = true;
    bool firstFrame = true;

    while (running && !director->isEnded()) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        if (!firstFrame) dt = std::min(kMaxStepSeconds, secondsSince(last));
        last = frameStart;

        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                running = false;
            } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED &&
                       !background) {
                background = true;
                input.cancelTouch();
                app->applicationDidEnterBackground();
            } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESTORED &&
                       background) {
                background = false;
                app->applicationWillEnterForeground();
            } else {
                input.handle(e);
            }
        }
        if (!running) break;
        BrowserLauncher::reapFinished();
        input.syncTextInput();

        // The first frame puts the opening scene in place before the script looks at it.
        if (runner && !firstFrame) {
            const ScriptRunner::Status s = runner->beforeFrame(dt);
            if (s == ScriptRunner::Status::FAILED) {
                std::fprintf(stderr, "ideaweave: %s\n", runner->getError().c_str());
                status = 1;
                break;
            }
            if (s == ScriptRunner::Status::QUIT) break;
            if (s == ScriptRunner::Status::FINISHED) runner.reset();  // the window stays open
            input.syncTextInput();
        }
        firstFrame = false;

        if (director->isAnimating()) {
            director->mainLoop(static_cast<float>(dt), frame.getRenderer());
            if (eng::TextBox* box = eng::TextBox::getActive()) {
                const bool caretOn =
                    std::fmod(secondsSince(started), 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
                InputBar::draw(frame.getSurface(), options.width, options.height, box->getText(),
                               box->getPlaceHolder(), input.composition(), caretOn);
            }
            cairo_surface_flush(frame.getSurface());
            SDL_UpdateTexture(texture.get(), nullptr, cairo_image_surface_get_data(frame.getSurface()),
                              cairo_image_surface_get_stride(frame.getSurface()));
            SDL_RenderClear(sdlRenderer.get());
            SDL_RenderCopy(sdlRenderer.get(), texture.get(), nullptr, nullptr);
            SDL_RenderPresent(sdlRenderer.get());
            const double spent = secondsSince(frameStart);
            if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
        } else {
            // In the background: no frames, just wait for the window to come back.
            director->mainLoop(static_cast<float>(dt), nullptr);
            SDL_WaitEventTimeout(nullptr, kBackgroundPollMs);
        }
    }
    std::fflush(stdout);
    eng::MessageBox::setHandler(nullptr);
    eng::Director::reset();
    return status;
}
