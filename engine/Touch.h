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

// BACK is the device's back key; ESCAPE is the desktop's Escape, which closes what is open and
// only then acts as BACK. The others reach key listeners only on the desktop, and only while no
// text box is open.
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
    OTHER,
    END,
    SPACE,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    EQUALS,   // Ctrl+= zooms in
    MINUS,    // Ctrl+- zooms out
    DIGIT_0,  // Ctrl+0: 100 %
    DIGIT_1   // Ctrl+1: the map fitted into the window
};

// Modifier keys held with a key, as a bit set.
namespace keymod {
constexpr unsigned NONE = 0, CTRL = 1, SHIFT = 2, ALT = 4;
}

// The pointer gestures a desktop adds to the finger: a secondary (right) click and a double
// click, each at a window point.
enum class PointerGesture { SECONDARY_TAP, DOUBLE_TAP };

}  // namespace eng
