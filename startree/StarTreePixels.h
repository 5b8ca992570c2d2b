#pragma once

#include <cairo.h>

#include <cstdint>

#include "engine/Types.h"

// Direct drawing into the pixels of the image surface a cairo context draws on, for the many
// small things of a Star Tree frame (thin lines, far nodes a few pixels wide) where a cairo call
// each would cost more than the pixels. Coordinates are device pixels, y down. Only 32-bit image
// surfaces can be written; valid() is false for anything else and callers draw through cairo.
//
// While a batch is open (beginBatch), the writes are kept and drawn together at flush(), in bands
// of rows on several threads: every pixel gets the same writes in the same order, so the pixels
// are those of drawing at once. Whoever draws through cairo while a batch is open calls flush()
// first.
class StarTreePixels {
public:
    explicit StarTreePixels(cairo_t* cr);
    ~StarTreePixels();
    StarTreePixels(const StarTreePixels&) = delete;
    StarTreePixels& operator=(const StarTreePixels&) = delete;

    // What a context shows of its target (image, clip) is looked up once and kept for the
    // following writers on that context; the view forgets it at the start of every frame.
    static void forgetTarget();

    // Batches nest; the outermost end draws what is kept.
    static void beginBatch();
    static void endBatch();
    // Draws what the open batch keeps (nothing when none is open or nothing is kept).
    static void flush();
    // Threads a flush may use; 0, the default: those of the machine, up to four.
    static void setThreads(int threads);
    static int threads();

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

    // The writable pixels of a target: [minX, maxX) × [minY, maxY).
    struct Target {
        cairo_surface_t* surface = nullptr;
        unsigned char* data = nullptr;
        int stride = 0;
        int minX = 0, minY = 0, maxX = 0, maxY = 0;
        bool operator==(const Target&) const = default;
    };
    // An image ready to be copied: its pixels and where they are clear, opaque or in between.
    struct Picture {
        const unsigned char* data = nullptr;
        int width = 0, height = 0, stride = 0;
        const void* runs = nullptr;  // null: every pixel is blended
    };
    // A colour ready for blending: red and blue, and alpha and green, each pair in the two
    // 16-bit halves of a word as a pixel holds them, and its alpha out of 256.
    struct Ink {
        Ink() = default;
        explicit Ink(const eng::Color4F& c);
        uint32_t rb = 0, ag = 0;
        float alpha = 0;  // 0..256
    };
    // A line worked out for drawing: along its major axis u (x, or y when steep) from u0 to
    // u1, its centre at v0 + slope * (u - u0) across, half its span across on either side.
    struct Stroke {
        double u0 = 0, u1 = 0, v0 = 0, slope = 0, half = 0;
        Ink ink;
        bool steep = false;
    };
    // False when the line draws nothing anywhere (no width, not finite, too far out).
    static bool prepare(double ax, double ay, double bx, double by, double width, eng::Color4F c,
                        Stroke& out);

    // Writes straight into the rows [minY, maxY) of a target (a batch's band).
    StarTreePixels(const Target& target, int minY, int maxY);
    // The same writes with their arguments ready: what a batch keeps.
    void drawBox(double x0, double y0, double x1, double y1, const Ink& ink);
    void drawStroke(const Stroke& stroke);
    void copy(const Picture& picture, int x, int y, uint32_t opacity256);

private:
    cairo_surface_t* surface_ = nullptr;  // marked as changed when done; null for a batch's writers
    unsigned char* data_ = nullptr;
    int stride_ = 0;
    int minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;  // writable pixels: [min, max)
    bool keep_ = false;                              // writes go to the open batch
};
