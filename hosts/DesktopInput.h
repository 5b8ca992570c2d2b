#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "engine/EventDispatcher.h"
#include "engine/Types.h"

// Turns SDL's input into the engine's one finger, its back key and the open text box's keyboard.
// Touches are queued on the director's event dispatcher (delivered by the next frame); typing goes
// straight to the open text box. Escape (or the AC Back key) is the device's back key, a
// press and then a release, unless a text box is open: then it cancels the typing. No other key
// reaches the key listeners; Shift only sets the dispatcher's modifier state, queued with the
// touches (a drop made while it is held links nodes). The left mouse button and the first finger
// of a touch screen are the one finger; window y runs down, the engine's up. Ctrl with the wheel,
// a pinch, Ctrl+=, Ctrl+-, Ctrl+0, Ctrl+1 and a double click of the middle button zoom.
class DesktopInput {
public:
    using Phase = eng::EventDispatcher::Phase;

    DesktopInput(int width, int height) : width_(width), height_(height) {}

    void handle(const SDL_Event& e);
    // Starts or stops SDL text input as a text box opens or closes.
    void syncTextInput();
    // Ends a touch in progress (the window went to the background).
    void cancelTouch();
    // The window's frame has a new size.
    void setSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // A window point (SDL's, y down) in the engine's coordinates.
    eng::Vec2 windowPoint(float sdlX, float sdlY) const { return toWindow(sdlX, sdlY); }
    const std::string& composition() const { return composition_; }

private:
    eng::Vec2 toWindow(float sdlX, float sdlY) const {
        return {sdlX, static_cast<float>(height_ - 1) - sdlY};
    }
    void touch(Phase phase, eng::Vec2 at);
    void keyDown(const SDL_KeyboardEvent& k);
    void keyUp(const SDL_KeyboardEvent& k);

    int width_, height_;
    bool mouseDown_ = false;
    std::optional<SDL_FingerID> finger_;
    eng::Vec2 lastTouch_;
    bool backDown_ = false;
    bool textInput_ = false;
    std::string composition_;
};
