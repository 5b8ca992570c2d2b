/*
 * Gives cairo and pango handles unique_ptr owners that release them at the end of their scope.
 */
#pragma once

#include <memory>

// Repeating an identical typedef is legal in C++, so these can meet the libraries' own headers.
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoFontDescription PangoFontDescription;

namespace eng {

// Owners for the C handles of cairo and pango; each releases its one reference.
struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* s) const;
};
struct CairoContextDeleter {
    void operator()(cairo_t* cr) const;
};
// Layouts and contexts are both GObjects, so one deleter serves them; unique_ptr does not call it
// for null.
struct GObjectDeleter {
    void operator()(void* object) const;
};
struct PangoFontDescriptionDeleter {
    void operator()(PangoFontDescription* d) const;
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using CairoPtr = std::unique_ptr<cairo_t, CairoContextDeleter>;
using PangoLayoutPtr = std::unique_ptr<PangoLayout, GObjectDeleter>;
using PangoContextPtr = std::unique_ptr<PangoContext, GObjectDeleter>;
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, PangoFontDescriptionDeleter>;

}  // namespace eng
