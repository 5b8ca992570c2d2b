#pragma once

#include <cairo.h>

#include "engine/Types.h"

// Direct drawing into the pixels of the image surface a cairo context draws on, for the many
// small things of a Star Tree frame (thin lines, far nodes a few pixels wide) where a cairo call
// each would cost more than the pixels. Coordinates are device pixels, y down. Only 32-bit image
// surfaces can be written; valid() is false for anything else and callers draw through cairo.
class StarTreePixels {
public:
    explicit StarTreePixels(cairo_t* cr);
    ~StarTreePixels();
    StarTreePixels(const StarTreePixels&) = delete;
    StarTreePixels& operator=(const StarTreePixels&) = delete;

    // What a context shows of its target (image, clip) is looked up once and kept for the
    // following writers on that context; the view forgets it at the start of every frame.
    static void forgetTarget();

    bool valid() const { return data_ != nullptr; }
    // A box with edges anti-aliased by coverage.
    void fillBox(double x0, double y0, double x1, double y1, eng::Color4F c);
    // A premultiplied 32-bit image with its top-left corner at (x, y), over what is there, at
    // the given opacity (0..1); at full opacity the pixels are those of cairo's source-over.
    // Other images are left out (false). Where an image is clear, opaque or in between is found
    // on its first blit and kept with it: an image must not change once it has been blitted.
    bool blit(cairo_surface_t* image, int x, int y, float opacity);
    // A line of the given width, anti-aliased across it; ends are cut square.
    void line(double ax, double ay, double bx, double by, double width, eng::Color4F c);

private:
    cairo_surface_t* surface_ = nullptr;
    unsigned char* data_ = nullptr;
    int stride_ = 0;
    int minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;  // writable pixels: [min, max)
};
