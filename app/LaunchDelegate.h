#pragma once

#include "engine/Application.h"

// What the engine drives through the app's life cycle.
class LaunchDelegate : public eng::Application {
public:
    static constexpr float kDefaultFrameWidth = 1200;
    static constexpr float kDefaultFrameHeight = 670;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

protected:
    // A file the user opened is imported once the home screen or an idle editor is up.
    bool takeDocument(const std::string& path) override;
    // A picture dropped on a node of the editor becomes its picture; any other file is
    // opened as takeDocument does.
    bool takeDroppedFile(const std::string& path, eng::Vec2 at) override;
    // The open screen is built again at the new size (WindowResize).
    bool takeResize(eng::Size size) override;
};
