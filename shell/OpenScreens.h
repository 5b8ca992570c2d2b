#pragma once

class HelloWorld;
class Splash;
class StarTree;

// The screen of each kind built most recently; only followed while that screen is shown. The
// shell only holds them: the screens register themselves and use each other through them.
struct OpenScreens {
    HelloWorld* editor = nullptr;
    Splash* homeScreen = nullptr;
    StarTree* starTree = nullptr;
};
