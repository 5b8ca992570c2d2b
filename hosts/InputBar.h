#pragma once

#include <array>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace eng {
class TextBox;
}

// What a phone's keyboard shows while a text box is being edited: a bar over the bottom of the
// window with the text typed so far (or the box's placeholder), the input method's pending
// composition underlined, a caret and a reminder of the keys. While the box's owner offers it (a new
// child's or a node's title), a row above holds the node colours and the buttons "add another
// child" and "add a sibling"; the open text box's delegate offers them (eng::KeyboardBarDelegate)
// and takes the presses.
class InputBar {
public:
    static constexpr const char* kHint = "Return: done    Esc: cancel";
    // The node colours offered, in order; 13, the look of a node being dragged, is not one.
    static constexpr std::array<int, 14> kColourIds{-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

    // A rectangle in window pixels, y running down.
    struct Box {
        double x = 0, y = 0, w = 0, h = 0;
        // Half-open: a point on the right or bottom edge belongs to the next box.
        bool contains(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    };
    struct Layout {
        Box bar;                                       // the whole bar
        bool extras = false;                           // the colour row is shown
        Box extrasRow;                                 // the colour row, above the text row
        std::array<Box, kColourIds.size()> colours{};  // one cell per colour, a swatch drawn inside
        Box addChild, addSibling;
    };
    enum class Target { OUTSIDE, BAR, COLOUR, ADD_CHILD, ADD_SIBLING };
    struct Hit {
        Target target = Target::OUTSIDE;
        int colourId = 0;  // for COLOUR
    };

    // Height of one row of the bar (the whole bar without the colour row) in a window of the given
    // height.
    static int heightFor(int windowHeight);
    // Height of the whole bar, with or without the colour row.
    static int heightFor(int windowHeight, bool extras);
    static Layout layout(int width, int height, bool extras);
    static Hit hitTest(const Layout& layout, double x, double y);

    // The open text box's delegate offers the colour row now.
    static bool extrasWanted();
    // A press at (x, y) in a width x height window (y down) while a text box is open. Returns
    // true when it lands on the bar, so the host makes no touch of it; a press on a colour or a
    // button has then been handed to the box's delegate.
    static bool press(int width, int height, double x, double y);
    // The bar lost the keyboard (the window lost focus): typing ends as with Escape, the text
    // put back to what it was.
    static void focusLost();

    // What the text row shows: offsets are bytes of text, the caret and the selection's ends.
    struct Field {
        std::string text, placeholder, composition;
        size_t caret = 0, selectionStart = 0, selectionEnd = 0;
    };

    // Draws onto frame, which is width x height pixels, rows top to bottom; with the colour row
    // when extrasWanted(). The text forms put the caret at the end; the box's form shows its
    // caret and selection.
    static void draw(cairo_surface_t* frame, int width, int height, const eng::TextBox& box,
                     const std::string& composition, bool caretOn);
    static void draw(cairo_surface_t* frame, int width, int height, const Field& field, bool caretOn,
                     bool extras);
    static void draw(cairo_surface_t* frame, int width, int height, const std::string& text,
                     const std::string& placeholder, const std::string& composition, bool caretOn);
    static void draw(cairo_surface_t* frame, int width, int height, const std::string& text,
                     const std::string& placeholder, const std::string& composition, bool caretOn,
                     bool extras);
};
