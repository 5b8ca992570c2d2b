#pragma once

#include <string>

namespace eng {

class Texture2D;

// What a text box's delegate may offer beside the keyboard, as a platform's keyboard bar shows
// it: a row of colour swatches and two buttons. A host that draws such a bar asks the open box's
// delegate for it and hands the presses back.
class KeyboardBarDelegate {
public:
    virtual ~KeyboardBarDelegate() = default;
    // The bar is offered now.
    virtual bool keyboardBarShown() const = 0;
    // The picture of the colour with this id (its middle is the colour), or null.
    virtual Texture2D* keyboardBarSwatch(int colourId) const = 0;
    // The colour chosen last, ringed on the bar.
    virtual int keyboardBarSelectedColour() const = 0;
    // The text of button 0 or 1, as shown.
    virtual std::string keyboardBarButtonText(int button) const = 0;
    virtual void keyboardBarColourPressed(int colourId) = 0;
    // text is what the box holds when the button is pressed.
    virtual void keyboardBarButtonPressed(int button, const std::string& text) = 0;
};

}  // namespace eng
