#pragma once

#include <string>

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

    // The platform's language code ("en", "de", "zh-Hans", ...), set by the host.
    static void setLanguageCode(const std::string& code) { language_ = code; }
    static const std::string& getLanguageCode() { return language_; }

private:
    static inline GLContextAttrs attrs_{};
    static inline std::string language_ = "en";
    static inline Application* instance_ = nullptr;
};

}  // namespace eng
