#pragma once

#include <memory>
#include <string>

#include "Node.h"

namespace eng {

// Text drawn with pango. Fonts: "fonts/arial.ttf", "Arial", "HelveticaNeue" and
// "HelveticaNeue-Medium" map to installed sans-serif faces; other names are passed to
// fontconfig. Sizes are in pixels. With dimensions (w > 0) the text wraps at w and the content
// size is the box (height 0: the text's height); without, the content size is the text's
// extent. Anchor (0.5, 0.5). The layout is cached and redone only when text, font, size,
// box or alignment change.
class Label : public Node {
public:
    Label();
    ~Label() override;

    static RefPtr<Label> createWithSystemFont(const std::string& text, const std::string& font,
                                              float fontSize, Size dimensions = {},
                                              TextHAlignment h = TextHAlignment::LEFT,
                                              TextVAlignment v = TextVAlignment::TOP);
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                       Size dimensions = {}, TextHAlignment h = TextHAlignment::LEFT,
                                       TextVAlignment v = TextVAlignment::TOP);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return font_; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize_; }
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    // Same as setColor with the colour's alpha as opacity.
    void setTextColor(Color4B c);

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

    // How many times the text has been laid out (to check that unchanged labels are not).
    int getLayoutBuilds() const { return layoutBuilds_; }
    // Where the laid-out text lies in content space (y up); may exceed the box.
    Rect getTextRect() const;

private:
    struct Layout;
    void relayout();

    std::string text_, font_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    // Shared by every label of the same text, font, size, box and alignment (see relayout).
    std::shared_ptr<const Layout> layout_;
    int layoutBuilds_ = 0;
};

}  // namespace eng
