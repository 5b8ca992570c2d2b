#pragma once

#include <set>

#include "engine/Touch.h"

namespace eng {
class TextBox;
}

// Where a key goes, the same for the desktop's keyboard and for a script's `key`: Ctrl+Q ends
// the app; while a text box is open the keys edit it (Return is done, Escape cancels, the
// arrows, Home and End move the caret, Shift selects, Ctrl steps by words, Ctrl+A selects all,
// Backspace and Delete remove, Ctrl+C, Ctrl+X and Ctrl+V use the clipboard) and none reaches the
// key listeners; otherwise the key and its modifiers are queued for them. A release is queued
// only for a press that was.
class KeyRouter {
public:
    // repeat: the key is held and the keyboard repeats it; only the arrows act on a repeat.
    void press(eng::KeyCode code, unsigned mods, bool repeat = false);
    void release(eng::KeyCode code, unsigned mods);
    static bool isQuit(eng::KeyCode code, unsigned mods) {
        return code == eng::KeyCode::Q && mods == eng::keymod::CTRL;
    }
    // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y: in a text box they end the typing as Escape does, then
    // reach the key listeners (the map undoes or redoes).
    static bool isUndoOrRedo(eng::KeyCode code, unsigned mods) {
        using eng::keymod::CTRL, eng::keymod::SHIFT;
        return (code == eng::KeyCode::Z && (mods == CTRL || mods == (CTRL | SHIFT))) ||
               (code == eng::KeyCode::Y && mods == CTRL);
    }
    // The keys that repeat while held.
    static bool repeats(eng::KeyCode code);

private:
    static void edit(eng::TextBox& box, eng::KeyCode code, unsigned mods, bool repeat);
    std::set<eng::KeyCode> queued_;  // pressed and queued, not yet released
};
