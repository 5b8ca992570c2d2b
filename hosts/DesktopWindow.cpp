/*
 * Shows cairo-drawn frames in an SDL window: each frame's pixels go from the image surface into a
 * streaming texture, and the renderer copies that texture to the screen. open has to succeed
 * before frames are presented or resized, as those calls use the handles it makes. After the frame
 * changes size, resizeFrame belongs before the next present, because the upload takes its extent
 * from the texture and not from the surface.
 */
#include "hosts/DesktopWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/Log.h"

namespace {
constexpr const char* kWindowTitle = "Ideaweave";
constexpr int kMinWidth = 800, kMinHeight = 480;
}  // namespace

bool DesktopWindow::open(int width, int height) {
    // Quitting SDL would unload the X11 libraries it opened, and the leak checker could then no
    // longer tell what those libraries keep from ours.
    bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // A window nobody can see is no window.
    if (video && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            // SDL itself started without an error here, so this gives the message below its
            // reason.
            SDL_SetError("no display");
            video = false;
        }
    }
    if (video)
        window_.reset(SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                       height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE));
    if (!window_) {
        std::fprintf(stderr,
                     "ideaweave: cannot open a window (%s); without a display use --headless --script FILE\n",
                     SDL_GetError());
        return false;
    }
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    // The first try lets SDL pick a driver; the software renderer is the fallback when that gives
    // none.
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (renderer_)
        texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, width, height));
    // Without a renderer no texture was made either, so this one test covers both failures.
    if (!texture_) {
        std::fprintf(stderr, "ideaweave: cannot draw into the window (%s)\n", SDL_GetError());
        return false;
    }
    // The minimum never exceeds the start size: 1200x670 gives 800x480, while 640x400 gives
    // 640x400.
    SDL_SetWindowMinimumSize(window_.get(), std::min(width, kMinWidth), std::min(height, kMinHeight));
    SDL_StopTextInput();  // SDL starts with text input on; only an open text box wants it
    return true;
}

bool DesktopWindow::resizeFrame(int width, int height) {
    // Made beside the old texture, which is replaced only on success, so present still has one to
    // draw after a failure.
    SdlTexturePtr texture(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!texture) {
        eng::Log::info("window: cannot draw a %dx%d frame (%s)", width, height, SDL_GetError());
        return false;
    }
    texture_ = std::move(texture);
    return true;
}

void DesktopWindow::setSize(int width, int height) {
    SDL_SetWindowSize(window_.get(), width, height);
}

void DesktopWindow::present(cairo_surface_t* frame) {
    // Cairo must finish pending drawing before its pixels are read directly.
    cairo_surface_flush(frame);
    // The stride is passed because cairo may pad its rows. ARGB8888 has the same native-endian
    // 32-bit layout as cairo's ARGB32, so no conversion is needed.
    SDL_UpdateTexture(texture_.get(), nullptr, cairo_image_surface_get_data(frame),
                      cairo_image_surface_get_stride(frame));
    SDL_RenderClear(renderer_.get());
    // With no rectangles given, the whole texture is stretched over the whole window.
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer_.get());
}

void DesktopWindow::showMessageBox(const std::string& text, const std::string& title) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window_.get()) != 0)
        eng::Log::info("message box (%s): %s: %s", SDL_GetError(), title.c_str(), text.c_str());
}
