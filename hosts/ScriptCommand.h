#pragma once

#include <string>

// One line of a host script.
struct ScriptCommand {
    enum class Kind {
        WAIT,
        DOWN,
        MOVE,
        UP,
        TAP,
        DRAG,
        TYPE,
        KEY,         // key [MOD+]...NAME: args[0] is the eng::KeyCode, args[1] the keymod bits
        KEY_BACK,    // key back: the device's back key
        SHIFT_DOWN,  // key-down shift
        SHIFT_UP,    // key-up shift
        SHOT,
        DUMP,
        WHEEL,       // wheel X Y: notches of the mouse wheel (y positive: away from you)
        RIGHT_TAP,   // right-tap X Y: the right mouse button clicked
        DOUBLE_TAP,  // double-tap X Y: a tap, then the double click
        IMPORT,      // import FILE: opens the file as a dropped file would be
        CTRL_DOWN,   // key-down ctrl: the wheel zooms until key-up ctrl
        CTRL_UP,
        RESIZE,  // resize W H: the window gets a new size
        DROP,    // drop FILE X Y: the file is dropped on the window at (X, Y)
        QUIT
    };

    Kind kind = Kind::QUIT;
    int line = 0;         // 1-based line in the script file
    double args[5] = {};  // seconds and window coordinates, in the order of the command
    std::string text;     // type: the text; shot, dump: the file
};
