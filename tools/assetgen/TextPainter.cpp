/*
 * Lays out text with pango and places it by its ink rather than by its line box. The placing
 * methods run the same layout twice, first to measure and then to paint at a point worked out from
 * the measurement, so both passes must get identical text, size and weight. Releasing the fonts
 * comes last, once no cairo or pango object is in use.
 */
#include "tools/assetgen/TextPainter.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <memory>

#include "tools/assetgen/Shapes.h"

namespace {

struct LayoutRelease {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
struct FontRelease {
    void operator()(PangoFontDescription* f) const { pango_font_description_free(f); }
};
struct OptionsRelease {
    void operator()(cairo_font_options_t* o) const { cairo_font_options_destroy(o); }
};

// Tried in order, with the generic family as the last resort.
constexpr const char* kFamilies = "Liberation Sans, DejaVu Sans, sans-serif";

}  // namespace

TextPainter::Extent TextPainter::draw(cairo_t* cr, const std::string& text, double size, Weight weight,
                                      bool paint) {
    std::unique_ptr<PangoLayout, LayoutRelease> layout(pango_cairo_create_layout(cr));
    // No hinting, so the shapes only depend on the scale and the output is the same everywhere.
    std::unique_ptr<cairo_font_options_t, OptionsRelease> options(cairo_font_options_create());
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options.get());
    // The options were changed on the context after the layout was made, so the layout has to be
    // told to drop what it worked out before.
    pango_layout_context_changed(layout.get());

    std::unique_ptr<PangoFontDescription, FontRelease> font(pango_font_description_new());
    pango_font_description_set_family(font.get(), kFamilies);
    pango_font_description_set_weight(font.get(),
                                      weight == Weight::Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is in user units and ignores the font map's resolution, so text scales like
    // the shapes around it.
    pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_text(layout.get(), text.c_str(), -1);

    PangoRectangle ink, logical;
    // Both rectangles are relative to the layout's top-left corner and in pango units. Only the
    // ink one is used.
    pango_layout_get_extents(layout.get(), &ink, &logical);
    const Extent extent{ink.x / double(PANGO_SCALE), ink.y / double(PANGO_SCALE),
                        ink.width / double(PANGO_SCALE), ink.height / double(PANGO_SCALE)};
    // Painting puts the layout's top-left corner at the current point, so the caller must move
    // there first.
    if (paint) pango_cairo_show_layout(cr, layout.get());
    return extent;
}

void TextPainter::centred(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb colour,
                          Weight weight, double alpha) {
    cairo_save(cr);
    const Extent e = draw(cr, text, size, weight, false);
    // Takes off the ink's own offset, then half its size. With cx = 50, e.x = 2 and e.w = 20 the
    // layout starts at 38, and the ink covers 40 to 60.
    cairo_move_to(cr, cx - e.x - e.w / 2, cy - e.y - e.h / 2);
    Shapes::setColor(cr, colour, alpha);
    draw(cr, text, size, weight, true);
    cairo_restore(cr);
}

void TextPainter::leftAligned(cairo_t* cr, const std::string& text, double x, double cy, double size,
                              Rgb colour, Weight weight, double alpha) {
    cairo_save(cr);
    const Extent e = draw(cr, text, size, weight, false);
    // Subtracting e.x puts the first inked pixel at x, without the glyph's side bearing.
    cairo_move_to(cr, x - e.x, cy - e.y - e.h / 2);
    Shapes::setColor(cr, colour, alpha);
    draw(cr, text, size, weight, true);
    cairo_restore(cr);
}

double TextPainter::width(cairo_t* cr, const std::string& text, double size, Weight weight) {
    // Ink width, so spaces at either end don't count.
    return draw(cr, text, size, weight, false).w;
}

void TextPainter::releaseFonts() {
    // The order matters: pango's font map lets go of its fonts first, then cairo drops its caches,
    // and only then can fontconfig shut down with nothing still holding its data.
    pango_cairo_font_map_set_default(nullptr);
    cairo_debug_reset_static_data();
    FcFini();
}
