#pragma once

#include <pango/pangocairo.h>

// Draws one laid-out line of text at cairo's current point, as pango_cairo_show_layout_line
// does. Glyphs of colour fonts (emoji) are each drawn in a group of their own: cairo's PDF
// surface puts a colour glyph on the page as an image and names that image again in the
// page's resources for every time the glyph is drawn, which gives a dictionary with duplicated
// keys; inside its own group each use names it once.
void drawPdfTextLine(cairo_t* cr, PangoLayoutLine* line);
