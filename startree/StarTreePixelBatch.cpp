/*
 * Records boxes, strokes and picture copies as commands and replays them later, split by rows
 * among threads. A write passes through keep(), which files its index under each band of rows it
 * may touch; draw() then lets the threads take bands until none is left. use() must come before
 * the writes, since it sets the target and the band layout they are filed by. Bands share no rows,
 * so the threads need no lock on the pixels.
 */
#include "startree/StarTreePixelBatch.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

StarTreePixelBatch& StarTreePixelBatch::current() {
    static StarTreePixelBatch batch;
    return batch;
}

StarTreePixelBatch::~StarTreePixelBatch() {
    release();
}

void StarTreePixelBatch::end() {
    // An end without a begin is ignored, so the depth never drops below zero.
    if (depth_ == 0) return;
    if (--depth_ == 0) draw();
}

void StarTreePixelBatch::use(const StarTreePixels::Target& target) {
    if (target == target_) return;
    // What is kept was filed by the old target's bands, so it has to be drawn before they change.
    draw();
    target_ = target;
    const int rows = std::max(0, target.maxY - target.minY);
    const int bands = std::max(1, std::min(rows, threads() * kBandsPerThread));
    // Rounded up so the bands cover all rows: 1000 rows on 4 threads ask for 12 bands, which gives
    // 84 rows each. A target without rows gets no bands, and keep() then drops its writes.
    bandRows_ = std::max(1, (rows + bands - 1) / bands);
    bands_.resize(static_cast<size_t>((rows + bandRows_ - 1) / bandRows_));
}

void StarTreePixelBatch::keep(const Command& command, double top, double bottom) {
    // Written as negated comparisons so that a NaN edge is dropped too.
    if (!(bottom > target_.minY) || !(top < target_.maxY) || bands_.empty()) return;
    // Clamped before the cast, as converting a double outside the range of int is undefined.
    const int firstRow = top <= target_.minY ? target_.minY : static_cast<int>(std::floor(top));
    const int lastRow = bottom >= target_.maxY ? target_.maxY - 1 : static_cast<int>(std::ceil(bottom));
    if (lastRow < firstRow) return;
    const auto index = static_cast<uint32_t>(commands_.size());
    commands_.push_back(command);
    const size_t first = static_cast<size_t>((firstRow - target_.minY) / bandRows_);
    const size_t last =
        std::min(bands_.size() - 1, static_cast<size_t>((lastRow - target_.minY) / bandRows_));
    for (size_t b = first; b <= last; ++b) bands_[b].push_back(index);
    usedBands_ = std::max(usedBands_, last + 1);
}

void StarTreePixelBatch::box(double x0, double y0, double x1, double y1, const StarTreePixels::Ink& ink) {
    Command command;
    command.kind = Command::Kind::Box;
    command.box = {x0, y0, x1, y1, ink};
    keep(command, y0, y1);
}

void StarTreePixelBatch::stroke(const StarTreePixels::Stroke& stroke) {
    Command command;
    command.kind = Command::Kind::Stroke;
    command.stroke = stroke;
    // A steep line's rows are its major axis; a flat one's lie between its ends' across, widened
    // by the span across.
    double top = stroke.u0, bottom = stroke.u1;
    if (!stroke.steep) {
        const double v1 = stroke.v0 + stroke.slope * (stroke.u1 - stroke.u0);
        top = std::min(stroke.v0, v1) - stroke.half;
        bottom = std::max(stroke.v0, v1) + stroke.half;
    }
    // A spare row on each side: one too many is merely clipped away in drawBand(), one too few
    // would leave a gap at a band's edge.
    keep(command, top - 1, bottom + 1);
}

void StarTreePixelBatch::copy(cairo_surface_t* image, const StarTreePixels::Picture& picture, int x, int y,
                              uint32_t opacity256) {
    Command command;
    command.kind = Command::Kind::Copy;
    command.copy = {picture, image, x, y, opacity256};
    const size_t before = commands_.size();
    keep(command, y, static_cast<double>(y) + picture.height);
    // Only a copy that was kept takes a reference, because release() gives back one per kept copy.
    if (commands_.size() > before) cairo_surface_reference(image);
}

void StarTreePixelBatch::drawBand(size_t band) const {
    const int top = target_.minY + static_cast<int>(band) * bandRows_;
    StarTreePixels pixels(target_, top, std::min(target_.maxY, top + bandRows_));
    for (const uint32_t i : bands_[band]) {
        const Command& c = commands_[i];
        switch (c.kind) {
            case Command::Kind::Box:
                pixels.drawBox(c.box.x0, c.box.y0, c.box.x1, c.box.y1, c.box.ink);
                break;
            case Command::Kind::Stroke:
                pixels.drawStroke(c.stroke);
                break;
            case Command::Kind::Copy:
                pixels.copy(c.copy.picture, c.copy.x, c.copy.y, c.copy.opacity);
                break;
        }
    }
}

int StarTreePixelBatch::threads() const {
    int threads = threads_;
    if (threads <= 0) {
        static const int machine = machineThreads();  // asked once: a frame asks for it
        threads = machine;
    }
    // Also lifts a count of 0, which hardware_concurrency() may return when it cannot tell, to one
    // thread.
    return std::clamp(threads, 1, kMaxThreads);
}

int StarTreePixelBatch::machineThreads() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}

void StarTreePixelBatch::draw() {
    if (commands_.empty()) return;
    if (target_.surface) cairo_surface_flush(target_.surface);
    const size_t bands = usedBands_;
    const int threads = std::min(this->threads(), static_cast<int>(bands));
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic counter hands each band to exactly one thread.
        for (size_t b = next++; b < bands; b = next++) drawBand(b);
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no thread to be had: the calling one draws the rest
        }
    }
    work();
    // All helpers must be done before release() empties the commands they read.
    for (std::thread& h : helpers) h.join();
    if (target_.surface) cairo_surface_mark_dirty(target_.surface);
    release();
}

void StarTreePixelBatch::release() {
    for (const Command& c : commands_)
        if (c.kind == Command::Kind::Copy) cairo_surface_destroy(c.copy.image);
    commands_.clear();
    for (size_t b = 0; b < usedBands_ && b < bands_.size(); ++b) bands_[b].clear();
    usedBands_ = 0;
}
