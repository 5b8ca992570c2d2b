#pragma once

#include <string>

#include "CairoHandles.h"

namespace eng {

// Turns the font names the app uses into pango font descriptions: the app's sans-serif names
// become Liberation Sans (the "-Medium" one bold), a font file becomes its base name, and
// anything else is a fontconfig family with sans-serif behind it. Characters none of those has
// (CJK, emoji) fall back, glyph by glyph, to any installed font that has them.
class FontResolver {
public:
    struct Face {
        std::string family;  // a pango family list
        int weight = 400;    // PangoWeight
    };
    static Face resolve(const std::string& fontName);
    // A description of the face at an absolute size in pixels.
    static FontDescriptionPtr describe(const std::string& fontName, float pixelSize);
    // The one pango context that text is laid out with, in the platform's language. Layouts
    // made from it do not depend on the surface they are drawn on, so they can be kept across
    // frames.
    static PangoContext* context();
};

}  // namespace eng
