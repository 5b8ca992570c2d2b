#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Types.h"
#include "hosts/KeyRouter.h"
#include "hosts/ScriptCommand.h"

// Plays a parsed script into the running app, frame by frame. The host calls beforeFrame() once
// before each frame with the time that frame will advance; the runner queues the frame's input
// and runs every command that needs no frame of its own (shot, dump, quit). Input goes through
// the event dispatcher and is delivered by the next frame; each input command lets at least
// that one frame run.
class ScriptRunner {
public:
    // What the runner needs from its host.
    class Host {
    public:
        virtual ~Host() = default;
        // Saves the current frame as a PNG of the window size.
        virtual bool writeShot(const std::string& path, std::string* error) = 0;
        // Gives the window a new size, as a user resizing it would; without a window of its
        // own the host tells the app at once.
        virtual void resizeWindow(int width, int height);
    };

    enum class Status { RUNNING, FINISHED, QUIT, FAILED };

    // scriptName prefixes error messages ("s.txt:4: ...").
    ScriptRunner(std::vector<ScriptCommand> commands, Host& host, std::string scriptName);

    Status beforeFrame(double dt);
    const std::string& getError() const { return error_; }
    bool isDone() const { return index_ >= commands_.size(); }

private:
    Status fail(const ScriptCommand& cmd, const std::string& msg);
    void next();
    // Splits into UTF-8 characters; a stray byte counts as one.
    static std::vector<std::string> splitCharacters(const std::string& text);

    std::vector<ScriptCommand> commands_;
    Host& host_;
    std::string scriptName_;
    std::string error_;
    size_t index_ = 0;
    int phase_ = 0;
    double elapsed_ = 0;  // frame time since the command's first input was delivered
    bool ctrlHeld_ = false;             // key-down ctrl: the wheel zooms
    std::optional<eng::Vec2> pointer_;  // where the finger last was (the wheel zooms around it)
    KeyRouter keys_;
};
