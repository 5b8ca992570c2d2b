#pragma once

// The composition root: installs the app's answers to the hooks of the layers below (the
// platform host, the screen flow, the store's sink and environment). Start-up calls it once;
// calling it again changes nothing.
class AppWiring {
public:
    static void install();
};
