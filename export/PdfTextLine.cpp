/*
 * Draws a line in one call to pango if none of its runs uses a colour font. Otherwise it goes run
 * by run, moving x along the baseline by each run's width, and hands the colour runs on to be
 * drawn glyph by glyph.
 */
#include "export/PdfTextLine.h"

#include <hb-ot.h>

namespace {

bool isColourFont(PangoFont* font) {
    if (!font) return false;
    hb_font_t* hb = pango_font_get_hb_font(font);  // owned by the font
    if (!hb) return false;
    hb_face_t* face = hb_font_get_face(hb);
    // Judged by the font's tables, so plain glyphs in such a font take the colour path too.
    return hb_ot_color_has_png(face) || hb_ot_color_has_layers(face) || hb_ot_color_has_svg(face);
}

// x is a copy: it advances from glyph to glyph here, while the caller adds the whole run's width
// itself.
void drawColourGlyphs(cairo_t* cr, PangoFont* font, const PangoGlyphString* glyphs, double x, double y) {
    PangoGlyphString* one = pango_glyph_string_new();
    pango_glyph_string_set_size(one, 1);
    one->log_clusters[0] = 0;
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
        one->glyphs[0] = glyphs->glyphs[i];
        cairo_save(cr);
        // The group collects this one glyph, then becomes the source and is painted once; the save
        // and restore around it bring back the caller's source colour for the next run.
        cairo_push_group(cr);
        cairo_move_to(cr, x, y);
        pango_cairo_show_glyph_string(cr, font, one);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
        cairo_restore(cr);
        x += static_cast<double>(glyphs->glyphs[i].geometry.width) / PANGO_SCALE;
    }
    pango_glyph_string_free(one);
}

}  // namespace

void drawPdfTextLine(cairo_t* cr, PangoLayoutLine* line) {
    bool colour = false;
    for (GSList* r = line->runs; r && !colour; r = r->next)
        colour = isColourFont(static_cast<PangoGlyphItem*>(r->data)->item->analysis.font);
    if (!colour) {
        pango_cairo_show_layout_line(cr, line);
        return;
    }
    double x = 0, y = 0;
    // The caller must have set the current point to the left end of the baseline.
    cairo_get_current_point(cr, &x, &y);
    for (GSList* r = line->runs; r; r = r->next) {
        const auto* run = static_cast<PangoGlyphItem*>(r->data);
        PangoFont* font = run->item->analysis.font;
        if (isColourFont(font)) {
            drawColourGlyphs(cr, font, run->glyphs, x, y);
        } else {
            cairo_move_to(cr, x, y);
            pango_cairo_show_glyph_string(cr, font, run->glyphs);
        }
        x += static_cast<double>(pango_glyph_string_get_width(run->glyphs)) / PANGO_SCALE;
    }
    cairo_move_to(cr, x, y);
}
