#pragma once

#include <string>

// The window and the device family the app lays itself out for: decided once at start-up from
// the window's size and handed to whoever lays something out.
struct WindowMetrics {
    int windowWidth = 0, windowHeight = 0;
    float layoutScaleX = 1.0f, layoutScaleY = 1.0f;
    float fontScaleX = 2.0f, fontScaleY = 2.0f;
    int deviceFamily = 0;  // 2 phone, 3 tablet, 0 until decided
    bool isPhone = false;
    std::string imageSuffix;  // "_IPR" on phones, "_IR" on tablets
    std::string imageFolder;  // "iPhoneRetina/" on phones, "iPadRetina/" on tablets
};
