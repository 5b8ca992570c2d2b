#pragma once

#include <string>

typedef struct _cairo_surface cairo_surface_t;

// What a phone's keyboard shows while a text box is being edited: a bar over the bottom of the
// window with the text typed so far (or the box's placeholder), the input method's pending
// composition underlined, a caret and a reminder of the keys.
class InputBar {
public:
    static constexpr const char* kHint = "Return: done    Esc: cancel";

    // Height of the bar in a window of the given height.
    static int heightFor(int windowHeight);
    // Draws onto frame, which is width x height pixels, rows top to bottom.
    static void draw(cairo_surface_t* frame, int width, int height, const std::string& text,
                     const std::string& placeholder, const std::string& composition, bool caretOn);
};
