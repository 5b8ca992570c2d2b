#include "hosts/InputBar.h"

#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/CairoHandles.h"

namespace {

constexpr const char* kFontFamily = "Liberation Sans, sans-serif";
constexpr double kBarShare = 0.1;  // of the window height
constexpr int kMinBar = 48, kMaxBar = 120;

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

void setColour(cairo_t* cr, Rgb c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// Pango needs valid UTF-8; anything else is shown with replacement characters.
std::string validUtf8(const std::string& s) {
    if (g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr)) return s;
    std::unique_ptr<gchar, decltype(&g_free)> fixed(
        g_utf8_make_valid(s.data(), static_cast<gssize>(s.size())), &g_free);
    return fixed ? std::string(fixed.get()) : std::string();
}

eng::PangoLayoutPtr makeLayout(cairo_t* cr, double pixelSize, const std::string& text) {
    eng::PangoLayoutPtr layout(pango_cairo_create_layout(cr));
    PangoFontDescription* font = pango_font_description_from_string(kFontFamily);
    pango_font_description_set_absolute_size(font, pixelSize * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    return layout;
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace

int InputBar::heightFor(int windowHeight) {
    return std::clamp(static_cast<int>(std::lround(windowHeight * kBarShare)), kMinBar, kMaxBar);
}

void InputBar::draw(cairo_surface_t* frame, int width, int height, const std::string& text,
                    const std::string& placeholder, const std::string& composition, bool caretOn) {
    eng::CairoPtr owner(cairo_create(frame));
    cairo_t* cr = owner.get();
    const double barH = std::min(heightFor(height), height);
    const double top = height - barH;
    const double pad = std::round(barH * 0.16);

    setColour(cr, kBarColour);
    cairo_rectangle(cr, 0, top, width, barH);
    cairo_fill(cr);
    setColour(cr, kEdgeColour);
    cairo_rectangle(cr, 0, top, width, 1);
    cairo_fill(cr);

    // The key reminder on the right, the field in the rest.
    eng::PangoLayoutPtr hint = makeLayout(cr, barH * 0.26, kHint);
    int hintW = 0, hintH = 0;
    pango_layout_get_pixel_size(hint.get(), &hintW, &hintH);
    const bool showHint = hintW + 4 * pad < width * 0.5;
    if (showHint) {
        setColour(cr, kHintColour);
        cairo_move_to(cr, width - pad - hintW, top + (barH - hintH) / 2);
        pango_cairo_show_layout(cr, hint.get());
    }
    const double fieldX = pad, fieldY = top + pad;
    const double fieldW = std::max(0.0, width - 2 * pad - (showHint ? hintW + pad : 0));
    const double fieldH = barH - 2 * pad;
    roundedRect(cr, fieldX, fieldY, fieldW, fieldH, fieldH * 0.25);
    setColour(cr, kFieldColour);
    cairo_fill_preserve(cr);
    setColour(cr, kEdgeColour);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    const double inset = pad * 0.75;
    const double innerX = fieldX + inset, innerW = std::max(0.0, fieldW - 2 * inset);
    const std::string shown = validUtf8(text);
    const std::string pending = validUtf8(composition);
    const bool empty = shown.empty() && pending.empty();
    eng::PangoLayoutPtr body = makeLayout(cr, fieldH * 0.5, empty ? validUtf8(placeholder) : shown + pending);
    if (!empty && !pending.empty()) {
        PangoAttrList* attrs = pango_attr_list_new();
        PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        underline->start_index = static_cast<guint>(shown.size());
        underline->end_index = static_cast<guint>(shown.size() + pending.size());
        pango_attr_list_insert(attrs, underline);
        pango_layout_set_attributes(body.get(), attrs);
        pango_attr_list_unref(attrs);
    }
    int bodyW = 0, bodyH = 0;
    pango_layout_get_pixel_size(body.get(), &bodyW, &bodyH);
    // Long text scrolls so that its end and the caret stay in view.
    const double textW = empty ? 0 : bodyW;
    const double textX = innerX + std::min(0.0, innerW - textW - 2);
    const double textY = fieldY + (fieldH - bodyH) / 2;

    cairo_save(cr);
    cairo_rectangle(cr, innerX, fieldY, innerW, fieldH);
    cairo_clip(cr);
    setColour(cr, empty ? kPlaceholderColour : kTextColour);
    cairo_move_to(cr, empty ? innerX : textX, textY);
    pango_cairo_show_layout(cr, body.get());
    if (caretOn) {
        const double caretX = empty ? innerX : textX + textW;
        setColour(cr, kCaretColour);
        cairo_rectangle(cr, std::round(caretX), fieldY + fieldH * 0.18, 2, fieldH * 0.64);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_surface_flush(frame);
}
