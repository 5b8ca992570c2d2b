#pragma once

#include "Types.h"

namespace eng {

// One finger, in window pixels.
class Touch {
public:
    Touch() = default;
    Touch(int id, Vec2 start) : id_(id), start_(start), prev_(start), loc_(start) {}
    int getID() const { return id_; }
    Vec2 getLocation() const { return loc_; }
    Vec2 getPreviousLocation() const { return prev_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return loc_ - prev_; }
    void moveTo(Vec2 p) {
        prev_ = loc_;
        loc_ = p;
    }

private:
    int id_ = 0;
    Vec2 start_, prev_, loc_;
};

// Passed to listeners; carries nothing they need today.
class Event {};

// BACK is the device's back key (Escape on the desktop). The others reach key listeners only
// on the desktop, and only while no text box is open.
enum class KeyCode {
    BACK,
    ESCAPE,
    ENTER,
    BACKSPACE,
    TAB,
    DELETE,
    F2,
    HOME,
    LEFT,
    RIGHT,
    UP,
    DOWN,
    ZOOM_IN,     // Ctrl+=
    ZOOM_OUT,    // Ctrl+-
    ZOOM_RESET,  // Ctrl+0
    ZOOM_FIT,    // Ctrl+1, a double click of the middle button
    OTHER
};

}  // namespace eng
