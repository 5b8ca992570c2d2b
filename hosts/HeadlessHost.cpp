/*
 * Runs the app from a script with a fixed time step per loop, so results do not depend on how fast
 * the machine is. Startup loads the script, prepares the host, makes the frame and launches the
 * app, in that order. Then the script runner and the director's main loop take turns until the
 * script finishes or fails, or the director ends.
 */
#include "hosts/HeadlessHost.h"

#include <cstdio>
#include <memory>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/MessageBox.h"
#include "hosts/FrameSurface.h"
#include "hosts/HostStartup.h"
#include "hosts/ScriptParser.h"
#include "hosts/ScriptRunner.h"

namespace {

// Frames are drawn only when a shot needs one: the scene state does not depend on drawing.
class HeadlessShots : public ScriptRunner::Host {
public:
    explicit HeadlessShots(FrameSurface& frame) : frame_(frame) {}
    bool writeShot(const std::string& path, std::string* error) override {
        // The main loop gets no renderer, so the surface is brought up to date here before it is
        // saved.
        frame_.drawScene();
        return frame_.writePng(path, error);
    }

private:
    // Not owned: the frame must outlive this object.
    FrameSurface& frame_;
};

}  // namespace

void HeadlessHost::printMessageBox(const std::string& text, const std::string& title) {
    HostStartup::printLine("message-box: ", title + ": " + text);
}

int HeadlessHost::run(const HostOptions& options) {
    ScriptParser::Result script;
    // Read first, so a bad script exits with 2 before the data directory is created or locked.
    // Later failures exit with 1.
    if (!HostStartup::loadScript(options.scriptPath, script)) return 2;
    std::string error;
    if (!HostStartup::prepare(options, HostStartup::Kind::HEADLESS, &error)) {
        std::fprintf(stderr, "ideaweave: %s\n", error.c_str());
        return 1;
    }
    eng::MessageBox::setHandler(&HeadlessHost::printMessageBox);

    FrameSurface frame(options.width, options.height);
    if (!frame.isValid()) {
        std::fprintf(stderr, "ideaweave: cannot create a %dx%d frame\n", options.width, options.height);
        return 1;
    }
    std::unique_ptr<eng::Application> app = HostStartup::launch(options);
    if (!app) {
        std::fprintf(stderr, "ideaweave: the app did not start\n");
        return 1;
    }

    if (!options.importPath.empty()) app->openDocument(options.importPath);

    eng::Director* director = eng::Director::getInstance();
    HeadlessShots shots(frame);
    ScriptRunner runner(std::move(script.commands), shots, options.scriptPath);
    int status = 0;
    // The first frame puts the opening scene in place before the script looks at it.
    director->mainLoop(static_cast<float>(kFrameSeconds), nullptr);
    while (!director->isEnded()) {
        const ScriptRunner::Status s = runner.beforeFrame(kFrameSeconds);
        if (s == ScriptRunner::Status::FAILED) {
            std::fprintf(stderr, "ideaweave: %s\n", runner.getError().c_str());
            status = 1;
            break;
        }
        // A status that is neither failed nor running ends the loop with exit status 0.
        if (s != ScriptRunner::Status::RUNNING) break;
        // The resize comes first because followWindowSize reads the director's size; the main loop
        // then runs with both up to date.
        app->deliverPendingResize();
        frame.followWindowSize();
        app->deliverPendingDocument();
        director->mainLoop(static_cast<float>(kFrameSeconds), nullptr);
    }
    std::fflush(stdout);
    // The app and the frame are locals, so they still exist while the director is reset.
    eng::Director::reset();
    eng::MessageBox::setHandler(nullptr);
    return status;
}
