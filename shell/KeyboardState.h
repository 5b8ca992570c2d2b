#pragma once

#include <string>

// What the open keyboard edits and the text it was opened with.
struct KeyboardState {
    int keyboardPurpose = 0;   // 0..8
    std::string keyboardText;  // text handed to openKeyboard
};
