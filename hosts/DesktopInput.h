#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "engine/EventDispatcher.h"
#include "engine/Types.h"
#include "hosts/KeyRouter.h"

// Turns SDL's input into the engine's one finger, its keys and the open text box's keyboard.
// Touches are queued on the director's event dispatcher (delivered by the next frame); typing goes
// straight to the open text box. Keys go through a KeyRouter (Escape is ESCAPE, the AC Back key
// BACK). Shift also sets the dispatcher's modifier state, queued with the touches (a drop made
// while it is held links nodes). The left mouse button and the first finger of a touch screen are
// the one finger; a right click and a double click are queued as pointer gestures (the double
// click's second press makes no touch). Window y runs down, the engine's up. Ctrl with the
// wheel and a pinch zoom; a double click of the middle button is Ctrl+1 (fit the map).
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
    KeyRouter keys_;
    bool textInput_ = false;
    std::string composition_;
};
