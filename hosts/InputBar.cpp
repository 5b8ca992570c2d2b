/*
 * Works out where the parts of an input bar lie over the bottom of a window, paints them with
 * Cairo and Pango, and passes presses on them to the open text box's delegate. Drawing and
 * pressing both go through layout(), so what is seen and what is hit agree as long as the host
 * gives both the same window size. Nothing is kept between calls: the open box and its delegate
 * are looked up afresh through activeBar(). The draw() forms all end in the one taking a Field,
 * which paints the background, then the colour row if asked for, then the text row.
 */
#include "hosts/InputBar.h"

#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/CairoHandles.h"
#include "engine/KeyboardBarDelegate.h"
#include "engine/TextBox.h"
#include "engine/Texture2D.h"

namespace {

constexpr const char* kFontFamily = "Liberation Sans, sans-serif";
constexpr double kBarShare = 0.1;  // of the window height
// Limits in pixels for one row, applied before the row count, so a bar with the colour row is
// between 96 and 240 pixels high unless the window itself is shorter.
constexpr int kMinBar = 48, kMaxBar = 120;
constexpr double kPadShare = 0.16;           // of a row's height
constexpr double kButtonRows = 2.8;          // a button's width, in row heights...
constexpr double kButtonWindowShare = 0.22;  // ...but at most this share of the window
constexpr double kSwatchShare = 0.8;         // a swatch's diameter, of its cell's width
constexpr double kButtonTextShare = 0.26;    // button text size, of a row's height
constexpr double kSelectedRingGap = 3, kSelectedRingWidth = 2;

// Components run from 0 to 1, as Cairo takes them; Pango attributes need them scaled to 16 bits.
struct Rgb {
    double r, g, b;
};
constexpr Rgb kBarColour{0.92, 0.93, 0.95};
constexpr Rgb kEdgeColour{0.74, 0.76, 0.80};
constexpr Rgb kFieldColour{1, 1, 1};
constexpr Rgb kTextColour{0.10, 0.10, 0.12};
constexpr Rgb kPlaceholderColour{0.65, 0.65, 0.65};
constexpr Rgb kHintColour{0.45, 0.47, 0.52};
constexpr Rgb kCaretColour{0.16, 0.45, 0.90};
constexpr Rgb kSelectionColour{0.72, 0.82, 0.98};
constexpr Rgb kSwatchFallback{0.65, 0.65, 0.65};  // a colour whose image is missing

// The colour stays the context's source until the next call, so it is set before each fill, stroke
// or text.
void setColour(cairo_t* cr, Rgb c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// Pango needs valid UTF-8; anything else is shown with replacement characters.
std::string validUtf8(const std::string& s) {
    // The length is passed, so a zero byte inside the text counts as invalid too.
    if (g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr)) return s;
    // GLib allocates the mended copy, so g_free must release it. Each bad byte becomes a
    // three-byte replacement character, which makes a mended text longer than the original;
    // drawTextRow relies on that to notice the change.
    std::unique_ptr<gchar, decltype(&g_free)> fixed(
        g_utf8_make_valid(s.data(), static_cast<gssize>(s.size())), &g_free);
    return fixed ? std::string(fixed.get()) : std::string();
}

// Builds a one-line layout that the caller owns. The text must already be valid UTF-8, so strings
// from outside go through validUtf8 first.
eng::PangoLayoutPtr makeLayout(cairo_t* cr, double pixelSize, const std::string& text) {
    eng::PangoLayoutPtr layout(pango_cairo_create_layout(cr));
    PangoFontDescription* font = pango_font_description_from_string(kFontFamily);
    // An absolute size is in device units times PANGO_SCALE, so the text keeps its share of the
    // row whatever the screen's resolution setting.
    pango_font_description_set_absolute_size(font, pixelSize * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    // The layout has taken its own copy of the description, so this one can be freed here.
    pango_font_description_free(font);
    // Line breaks in the text are shown as a glyph instead of starting a new line, which would not
    // fit the row.
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    return layout;
}

// Adds the outline to the current path and leaves filling and stroking to the caller. The arcs run
// clockwise from the top right corner, and Cairo joins each to the next with a straight side.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Without a new sub-path, the first arc would be joined by a line to wherever the current
    // point was left.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The keyboard bar the open text box's delegate offers, if it offers one.
eng::KeyboardBarDelegate* activeBar() {
    eng::TextBox* box = eng::TextBox::getActive();
    return box ? dynamic_cast<eng::KeyboardBarDelegate*>(box->getDelegate()) : nullptr;
}

// Rounded to whole pixels: a row of 80 gives 12.8, so 13. Drawing and layout() share this, which
// keeps the margins of both rows alike.
double padFor(double rowH) {
    return std::round(rowH * kPadShare);
}

// The text typed so far in a field, with the key reminder to its right when there is room. The
// input method's composition stands at the caret, underlined; the selection is shaded.
void drawTextRow(cairo_t* cr, int width, double top, double rowH, const InputBar::Field& field,
                 bool caretOn) {
    // In a row of 80 pixels the pad is 13, the field is 80 - 26 = 54 high and its text is 27
    // pixels in size.
    const double pad = padFor(rowH);
    eng::PangoLayoutPtr hint = makeLayout(cr, rowH * 0.26, InputBar::kHint);
    int hintW = 0, hintH = 0;
    pango_layout_get_pixel_size(hint.get(), &hintW, &hintH);
    // The reminder may take just under half the width, margins included. At a width of 1000 with a
    // pad of 13 it must be narrower than 500 - 52 = 448 pixels, else the field gets its space.
    const bool showHint = hintW + 4 * pad < width * 0.5;
    if (showHint) {
        setColour(cr, kHintColour);
        cairo_move_to(cr, width - pad - hintW, top + (rowH - hintH) / 2);
        pango_cairo_show_layout(cr, hint.get());
    }
    const double fieldX = pad, fieldY = top + pad;
    // With a width of 1000, a pad of 13 and a reminder of 300, the field gets 1000 - 26 - 313 =
    // 661 pixels. The floor at zero keeps a tiny window from giving a negative width.
    const double fieldW = std::max(0.0, width - 2 * pad - (showHint ? hintW + pad : 0));
    const double fieldH = rowH - 2 * pad;
    roundedRect(cr, fieldX, fieldY, fieldW, fieldH, fieldH * 0.25);
    setColour(cr, kFieldColour);
    cairo_fill_preserve(cr);
    setColour(cr, kEdgeColour);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    const double inset = pad * 0.75;
    const double innerX = fieldX + inset, innerW = std::max(0.0, fieldW - 2 * inset);
    const std::string shown = validUtf8(field.text);
    const std::string pending = validUtf8(field.composition);
    // Offsets hold only for the text as given; a text that had to be mended keeps the caret at
    // its end and shows no selection.
    const bool exact = shown.size() == field.text.size();
    // Offsets past the end are cut to the text's length, since substr below throws on a start
    // beyond it.
    const size_t caret = exact ? std::min(field.caret, shown.size()) : shown.size();
    const size_t selFrom = exact ? std::min(field.selectionStart, shown.size()) : 0;
    const size_t selTo = exact ? std::min(field.selectionEnd, shown.size()) : 0;
    const bool empty = shown.empty() && pending.empty();
    // With "abcd", the caret at 2 and a composition "xy", the body is "abxycd".
    const std::string body = shown.substr(0, caret) + pending + shown.substr(caret);
    eng::PangoLayoutPtr layout = makeLayout(cr, fieldH * 0.5, empty ? validUtf8(field.placeholder) : body);
    // An offset of the shown text in the laid-out body.
    auto inBody = [&](size_t at) { return static_cast<guint>(at >= caret ? at + pending.size() : at); };
    if (!empty && (!pending.empty() || selFrom < selTo)) {
        PangoAttrList* attrs = pango_attr_list_new();
        if (!pending.empty()) {
            PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
            // Pango attribute ranges are byte offsets with the end excluded, the same units as the
            // field's offsets, so no conversion to characters is needed.
            underline->start_index = static_cast<guint>(caret);
            underline->end_index = static_cast<guint>(caret + pending.size());
            // The list takes ownership of the attribute, so it is not freed here.
            pango_attr_list_insert(attrs, underline);
        }
        if (selFrom < selTo) {
            PangoAttribute* shade =
                pango_attr_background_new(static_cast<guint16>(kSelectionColour.r * 65535),
                                          static_cast<guint16>(kSelectionColour.g * 65535),
                                          static_cast<guint16>(kSelectionColour.b * 65535));
            // Offsets at or after the caret move past the composition. With "abcd", the caret at 2
            // and "xy" pending, a selection 1 to 3 becomes 1 to 5. A selection that ends at the
            // caret therefore shades the composition too, while one that starts there begins after
            // it.
            shade->start_index = inBody(selFrom);
            shade->end_index = inBody(selTo);
            pango_attr_list_insert(attrs, shade);
        }
        pango_layout_set_attributes(layout.get(), attrs);
        // The layout holds its own reference to the list; this drops ours.
        pango_attr_list_unref(attrs);
    }
    int bodyW = 0, bodyH = 0;
    pango_layout_get_pixel_size(layout.get(), &bodyW, &bodyH);
    PangoRectangle caretPos{};
    // The caret is drawn after the composition, not before it. The position comes back in Pango
    // units, hence the division below.
    if (!empty) pango_layout_index_to_pos(layout.get(), static_cast<int>(caret + pending.size()), &caretPos);
    const double caretInText = empty ? 0 : static_cast<double>(caretPos.x) / PANGO_SCALE;
    // Long text scrolls so that the caret stays in view.
    const double textX = innerX + std::min(0.0, innerW - caretInText - 2);
    const double textY = fieldY + (fieldH - bodyH) / 2;

    cairo_save(cr);
    cairo_rectangle(cr, innerX, fieldY, innerW, fieldH);
    // The clip cuts off text scrolled past either side of the field. It would also cut later
    // drawing, so the restore at the end must match the save.
    cairo_clip(cr);
    setColour(cr, empty ? kPlaceholderColour : kTextColour);
    cairo_move_to(cr, empty ? innerX : textX, textY);
    pango_cairo_show_layout(cr, layout.get());
    if (caretOn) {
        const double caretX = empty ? innerX : textX + caretInText;
        setColour(cr, kCaretColour);
        cairo_rectangle(cr, std::round(caretX), fieldY + fieldH * 0.18, 2, fieldH * 0.64);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The colour a node of this colour id is filled with: the middle of its filled end cap.
std::optional<Rgb> nodeFill(int colourId) {
    const eng::KeyboardBarDelegate* bar = activeBar();
    const eng::Texture2D* cap = bar ? bar->keyboardBarSwatch(colourId) : nullptr;
    // A missing or empty image gives no colour, and the caller falls back to grey.
    if (!cap || !cap->getSurface() || cap->getPixelsWide() < 1 || cap->getPixelsHigh() < 1)
        return std::nullopt;
    cairo_surface_t* img = cap->getSurface();
    // The byte arithmetic below holds only for these two formats, which use four bytes a pixel.
    if (cairo_image_surface_get_format(img) != CAIRO_FORMAT_ARGB32 &&
        cairo_image_surface_get_format(img) != CAIRO_FORMAT_RGB24)
        return std::nullopt;
    // Cairo requires a flush before a surface's pixels are read directly, so that pending drawing
    // has reached them.
    cairo_surface_flush(img);
    // Takes one pixel, in the middle row and a quarter of the way across. Rows are stepped by the
    // stride because they may be padded.
    const unsigned char* p =
        cairo_image_surface_get_data(img) +
        static_cast<size_t>(cap->getPixelsHigh() / 2) * cairo_image_surface_get_stride(img) +
        static_cast<size_t>(cap->getPixelsWide() / 4) * 4;
    const bool opaque = cairo_image_surface_get_format(img) == CAIRO_FORMAT_RGB24;
    // The fourth byte of an RGB24 pixel is undefined, so it is not read as alpha. A fully
    // transparent pixel has no colour to recover and would divide by zero.
    const double a = opaque ? 255 : p[3];
    if (a <= 0) return std::nullopt;
    // Premultiplied: undo it.
    return Rgb{p[2] / a, p[1] / a, p[0] / a};
}

// A round swatch filled as its nodes are; the colour chosen last is ringed.
void drawSwatch(cairo_t* cr, const InputBar::Box& cell, int colourId, bool selected) {
    const double cx = cell.x + cell.w / 2, cy = cell.y + cell.h / 2;
    const double pad = padFor(cell.h);
    // A cell 36.3 wide and 80 high allows 29 by width and 54 by height, so the radius is 14.5. The
    // lower limit keeps it positive in a very small window.
    const double r = std::max(1.0, std::min(cell.w * kSwatchShare, cell.h - 2 * pad) / 2);
    // Drops any leftover current point, from which the arc would otherwise start with a line.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColour(cr, nodeFill(colourId).value_or(kSwatchFallback));
    cairo_fill_preserve(cr);
    setColour(cr, kEdgeColour);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (selected) {
        // The stroke is centred on this radius: for a swatch of radius 14.5 the ring covers 16.5
        // to 18.5, clear of the swatch's own outline.
        cairo_arc(cr, cx, cy, r + kSelectedRingGap, 0, 2 * M_PI);
        setColour(cr, kCaretColour);
        cairo_set_line_width(cr, kSelectedRingWidth);
        cairo_stroke(cr);
    }
}

void drawButton(cairo_t* cr, const InputBar::Box& b, double rowH, const std::string& label) {
    roundedRect(cr, b.x, b.y, b.w, b.h, b.h * 0.25);
    setColour(cr, kFieldColour);
    cairo_fill_preserve(cr);
    setColour(cr, kEdgeColour);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    eng::PangoLayoutPtr text = makeLayout(cr, rowH * kButtonTextShare, validUtf8(label));
    const double inset = padFor(rowH) * 0.75;
    // Both the ellipsis and the centring work against this width. A negative value would mean no
    // limit to Pango, so it stops at zero.
    pango_layout_set_width(text.get(), static_cast<int>(std::max(0.0, b.w - 2 * inset) * PANGO_SCALE));
    pango_layout_set_ellipsize(text.get(), PANGO_ELLIPSIZE_END);
    pango_layout_set_alignment(text.get(), PANGO_ALIGN_CENTER);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(text.get(), &w, &h);
    setColour(cr, kTextColour);
    cairo_move_to(cr, b.x + inset, b.y + (b.h - h) / 2);
    pango_cairo_show_layout(cr, text.get());
}

}  // namespace

int InputBar::heightFor(int windowHeight) {
    // A window 800 high gives 80, one of 300 gives 30 raised to 48, and one of 2000 gives 200
    // lowered to 120.
    return std::clamp(static_cast<int>(std::lround(windowHeight * kBarShare)), kMinBar, kMaxBar);
}

int InputBar::heightFor(int windowHeight, bool extras) {
    return heightFor(windowHeight) * (extras ? 2 : 1);
}

InputBar::Layout InputBar::layout(int width, int height, bool extras) {
    Layout l;
    l.extras = extras;
    const double rowH = heightFor(height);
    // The bar never exceeds the window, so its top stays at or below zero height's edge at y = 0.
    const double barH = std::min<double>(heightFor(height, extras), height);
    l.bar = {0, height - barH, static_cast<double>(width), barH};
    if (!extras) return l;
    l.extrasRow = {0, l.bar.y, static_cast<double>(width), std::min(rowH, barH)};
    const double pad = padFor(l.extrasRow.h);
    // For a window of 1000 x 800 with the colour row, the bar starts at 640 and the row's pad is
    // 13. A button would be 224 wide by height but is held to 220 by width, so the sibling button
    // starts at 767 and the child button at 534.
    const double buttonW = std::max(0.0, std::min(rowH * kButtonRows, width * kButtonWindowShare));
    const double buttonH = std::max(0.0, l.extrasRow.h - 2 * pad);
    l.addSibling = {width - pad - buttonW, l.extrasRow.y + pad, buttonW, buttonH};
    l.addChild = {l.addSibling.x - pad - buttonW, l.addSibling.y, buttonW, buttonH};
    const double coloursW = std::max(0.0, l.addChild.x - 2 * pad);
    // Continuing that window, the colours get 534 - 26 = 508 pixels, so each of the 14 cells is
    // about 36.3 wide.
    const double cellW = coloursW / static_cast<double>(kColourIds.size());
    for (size_t i = 0; i < kColourIds.size(); ++i) {
        // Each cell ends exactly where the next begins.
        const double left = pad + cellW * static_cast<double>(i),
                     right = pad + cellW * static_cast<double>(i + 1);
        l.colours[i] = {left, l.extrasRow.y, right - left, l.extrasRow.h};
    }
    return l;
}

InputBar::Hit InputBar::hitTest(const Layout& l, double x, double y) {
    // Must come first: a default Hit means outside, while a point in the bar that meets no control
    // ends as BAR.
    if (!l.bar.contains(x, y)) return {};
    if (l.extras) {
        if (l.addChild.contains(x, y)) return {Target::ADD_CHILD, 0};
        if (l.addSibling.contains(x, y)) return {Target::ADD_SIBLING, 0};
        for (size_t i = 0; i < kColourIds.size(); ++i) {
            // The whole cell counts, not just the round swatch. In the 1000 x 800 window, x = 100
            // is (100 - 13) / 36.3 = 2.4 cells in, so index 2, which is colour id 1.
            if (l.colours[i].contains(x, y)) return {Target::COLOUR, kColourIds[i]};
        }
    }
    return {Target::BAR, 0};
}

bool InputBar::extrasWanted() {
    const eng::KeyboardBarDelegate* bar = activeBar();
    return bar && bar->keyboardBarShown();
}

bool InputBar::press(int width, int height, double x, double y) {
    eng::TextBox* box = eng::TextBox::getActive();
    if (!box) return false;
    // Holds the box through the delegate's handler, which could otherwise drop the last reference
    // to it.
    eng::RefPtr<eng::TextBox> keepBox(box);
    eng::KeyboardBarDelegate* bar = activeBar();
    // The delegate is the box's owner; keep it alive through the press.
    eng::RefPtr<eng::Ref> keepOwner(dynamic_cast<eng::Ref*>(bar));
    // The colour and button targets arise only when the extras flag is set, which needs a
    // delegate, so the cases below use bar without testing it.
    const Hit hit = hitTest(layout(width, height, bar && bar->keyboardBarShown()), x, y);
    switch (hit.target) {
        case Target::OUTSIDE:
            return false;
        case Target::BAR:
            return true;
        case Target::COLOUR:
            bar->keyboardBarColourPressed(hit.colourId);
            return true;
        case Target::ADD_CHILD:
            // The button's number matches the one draw() asks its label for: 0 for the child, 1
            // for the sibling. The current text goes along with the press.
            bar->keyboardBarButtonPressed(0, box->getText());
            return true;
        case Target::ADD_SIBLING:
            bar->keyboardBarButtonPressed(1, box->getText());
            return true;
    }
    return true;
}

void InputBar::focusLost() {
    if (eng::TextBox* box = eng::TextBox::getActive()) box->cancelEditing();
}

void InputBar::draw(cairo_surface_t* frame, int width, int height, const std::string& text,
                    const std::string& placeholder, const std::string& composition, bool caretOn) {
    draw(frame, width, height, text, placeholder, composition, caretOn, extrasWanted());
}

void InputBar::draw(cairo_surface_t* frame, int width, int height, const std::string& text,
                    const std::string& placeholder, const std::string& composition, bool caretOn,
                    bool extras) {
    draw(frame, width, height, Field{text, placeholder, composition, text.size(), 0, 0}, caretOn, extras);
}

void InputBar::draw(cairo_surface_t* frame, int width, int height, const eng::TextBox& box,
                    const std::string& composition, bool caretOn) {
    draw(frame, width, height,
         Field{box.getText(), box.getPlaceHolder(), composition, box.getCaret(), box.getSelectionStart(),
               box.getSelectionEnd()},
         caretOn, extrasWanted());
}

void InputBar::draw(cairo_surface_t* frame, int width, int height, const Field& field, bool caretOn,
                    bool extras) {
    // Only the drawing context is owned and destroyed here; the frame remains the caller's.
    eng::CairoPtr owner(cairo_create(frame));
    cairo_t* cr = owner.get();
    const Layout l = layout(width, height, extras);
    // In a window lower than one row, say 30 pixels, the row shrinks from 48 to 30, so the text
    // row still starts at the top and not above it.
    const double rowH = std::min<double>(heightFor(height), l.bar.h);

    setColour(cr, kBarColour);
    cairo_rectangle(cr, 0, l.bar.y, width, l.bar.h);
    cairo_fill(cr);
    setColour(cr, kEdgeColour);
    cairo_rectangle(cr, 0, l.bar.y, width, 1);
    cairo_fill(cr);

    if (extras) {
        const eng::KeyboardBarDelegate* bar = activeBar();
        // Without a delegate the value is -2, which matches no colour id. -1 would not do, as it
        // is a colour offered.
        const int selected = bar ? bar->keyboardBarSelectedColour() : kColourIds.front() - 1;
        for (size_t i = 0; i < kColourIds.size(); ++i)
            drawSwatch(cr, l.colours[i], kColourIds[i], kColourIds[i] == selected);
        drawButton(cr, l.addChild, l.extrasRow.h, bar ? bar->keyboardBarButtonText(0) : "");
        drawButton(cr, l.addSibling, l.extrasRow.h, bar ? bar->keyboardBarButtonText(1) : "");
    }
    drawTextRow(cr, width, height - rowH, rowH, field, caretOn);
    // Finishes pending drawing, so that the caller may read the frame's pixels directly.
    cairo_surface_flush(frame);
}
