#pragma once

#include <cairo.h>

#include <string>

#include "hosts/SdlHandles.h"

// The desktop host's window: a resizable SDL window (at least 800x480, or the start size when
// that is smaller), its renderer and a streaming texture of the frame's size that each
// finished frame is copied into. SDL stays initialised until the process ends.
class DesktopWindow {
public:
    // Opens the window and leaves SDL's text input off. Without a display SDL falls back to
    // drivers that draw nowhere; those count as no display unless asked for by name
    // (SDL_VIDEODRIVER). On failure prints one line to standard error and returns false.
    bool open(int width, int height);
    // Copies the frame (an ARGB32 image surface of the window's size) to the screen.
    void present(cairo_surface_t* frame);
    // The frame has a new size: the texture follows it. False (the old one kept) on failure.
    bool resizeFrame(int width, int height);
    // Asks for a new window size, as a user resizing it would.
    void setSize(int width, int height);
    SDL_Window* get() const { return window_.get(); }
    // A native message box over the window; logged when none can be shown.
    void showMessageBox(const std::string& text, const std::string& title);

private:
    SdlWindowPtr window_;
    SdlRendererPtr renderer_;
    SdlTexturePtr texture_;
};
