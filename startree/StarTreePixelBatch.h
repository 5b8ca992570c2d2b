#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Types.h"
#include "startree/StarTreePixels.h"

// The writes of a Star Tree frame kept while a batch is open (see StarTreePixels), drawn together
// in bands of rows, several bands at a time on threads of their own. Each band draws every write
// that reaches its rows, in the order they were made, clipped to those rows.
class StarTreePixelBatch {
public:
    static StarTreePixelBatch& current();
    ~StarTreePixelBatch();  // lets go of what is kept, undrawn

    bool isOpen() const { return depth_ > 0; }
    void begin() { ++depth_; }
    // The outermost end draws what is kept.
    void end();
    // The writes that follow are for this target; those kept for another one are drawn first.
    void use(const StarTreePixels::Target& target);
    void box(double x0, double y0, double x1, double y1, const StarTreePixels::Ink& ink);
    void stroke(const StarTreePixels::Stroke& stroke);
    // Holds a reference on image until it is drawn.
    void copy(cairo_surface_t* image, const StarTreePixels::Picture& picture, int x, int y,
              uint32_t opacity256);
    void draw();
    // 0: the machine's threads, up to kMaxThreads.
    void setThreads(int threads) { threads_ = threads; }
    int threads() const;

    static constexpr int kMaxThreads = 4;
    // Each thread takes this many bands on average: the middle of a tree holds more than its
    // edges, and a thread that is done with its band takes the next one left.
    static constexpr int kBandsPerThread = 3;

private:
    StarTreePixelBatch() = default;
    struct Box {
        double x0, y0, x1, y1;
        StarTreePixels::Ink ink;
    };
    struct Copy {
        StarTreePixels::Picture picture;
        cairo_surface_t* image;  // referenced while kept
        int x, y;
        uint32_t opacity;
    };
    struct Command {
        enum class Kind : uint8_t { Box, Stroke, Copy };
        Kind kind;
        union {
            Box box;
            StarTreePixels::Stroke stroke;
            Copy copy;
        };
        Command() : kind(Kind::Box), box() {}
    };
    // Files a write under the bands of the rows [top, bottom) it may reach.
    void keep(const Command& command, double top, double bottom);
    void drawBand(size_t band) const;
    void release();
    // The processors this process may run on (fewer than the machine has under a CPU mask).
    static int machineThreads();

    int depth_ = 0;
    int threads_ = 0;
    StarTreePixels::Target target_;
    std::vector<Command> commands_;
    std::vector<std::vector<uint32_t>> bands_;  // the commands reaching each band, in order
    int bandRows_ = 1;
    size_t usedBands_ = 0;
};
