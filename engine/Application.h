#pragma once

#include <deque>
#include <optional>
#include <string>

#include "Types.h"

namespace eng {

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

// The app's delegate, driven by the host through the life cycle.
class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    // Before the drawing surface exists.
    virtual void initGLContextAttrs() {}
    static void setGLContextAttrs(const GLContextAttrs& a) { attrs_ = a; }
    static const GLContextAttrs& getGLContextAttrs() { return attrs_; }

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // A file the user asked the app to open (a command-line argument, a file dropped on the
    // window). Queued, and handed to takeDocument by the host's frame loop, oldest first, once
    // the app takes it.
    void openDocument(const std::string& path) { pendingDocuments_.push_back({path, std::nullopt}); }
    // A file dropped on the window at a window point (y up); queued with the other files and
    // handed to takeDroppedFile.
    void dropFile(const std::string& path, Vec2 at) { pendingDocuments_.push_back({path, at}); }
    // The window has a new size in pixels: handed to takeResize before a frame, once the app
    // takes it (a later size replaces one not yet taken).
    void resizeWindow(int width, int height) { pendingResize_ = Size(float(width), float(height)); }
    // Called by the hosts before each frame, before deliverPendingDocument.
    void deliverPendingResize();
    // Called by the hosts before each frame: offers the oldest queued file to takeDocument.
    void deliverPendingDocument();
    bool hasPendingDocument() const { return !pendingDocuments_.empty(); }

    // The platform's language code ("en", "de", "zh-Hans", ...), set by the host.
    static void setLanguageCode(const std::string& code) { language_ = code; }
    static const std::string& getLanguageCode() { return language_; }

protected:
    // Opens the file, or returns false to be asked again next frame (the app is busy).
    virtual bool takeDocument(const std::string& path) {
        (void)path;
        return true;
    }
    // A dropped file; by default opened as any other file.
    virtual bool takeDroppedFile(const std::string& path, Vec2 at) {
        (void)at;
        return takeDocument(path);
    }
    // Lays the app out for a new window size, or returns false to be asked again next frame.
    virtual bool takeResize(Size size) {
        (void)size;
        return true;
    }

private:
    struct PendingDocument {
        std::string path;
        std::optional<Vec2> droppedAt;
    };
    std::deque<PendingDocument> pendingDocuments_;
    std::optional<Size> pendingResize_;
    static inline GLContextAttrs attrs_{};
    static inline std::string language_ = "en";
    static inline Application* instance_ = nullptr;
};

}  // namespace eng
