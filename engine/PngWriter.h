#pragma once

#include <cairo.h>

#include <string>

namespace eng {

// Writes a cairo image surface (ARGB32 or RGB24) as an 8-bit RGBA or RGB PNG file, favouring
// speed over size: a whole-map picture of 3950 x 3950 points is written in a fraction of the time
// the library's default takes. The file is written in place; callers that must keep an old
// file write beside it and rename.
class PngWriter {
public:
    // False, with the reason in error (when given), if the surface is not an image surface of
    // those formats or the file cannot be written.
    static bool write(cairo_surface_t* surface, const std::string& path, std::string* error = nullptr);
};

}  // namespace eng
