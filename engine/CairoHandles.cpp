/*
 * Releases each handle through its library's own call, defined here so that the header needs no
 * cairo or pango headers.
 */
#include "CairoHandles.h"

#include <cairo.h>
#include <glib-object.h>
#include <pango/pango.h>

namespace eng {

void CairoSurfaceDeleter::operator()(cairo_surface_t* s) const {
    cairo_surface_destroy(s);
}
void CairoContextDeleter::operator()(cairo_t* cr) const {
    cairo_destroy(cr);
}
void GObjectDeleter::operator()(void* object) const {
    g_object_unref(object);
}
void PangoFontDescriptionDeleter::operator()(PangoFontDescription* d) const {
    pango_font_description_free(d);
}

}  // namespace eng
