// Prints "WIDTH HEIGHT COLOURS" for a PNG file (COLOURS: distinct pixel values, counted up to
// 4096). The smoke tests use it to tell a real screenshot from a blank one. Exit status 1 when
// the file is not a readable PNG.
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_set>

namespace {

constexpr size_t kMaxCounted = 4096;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.png\n", argv[0]);
        return 2;
    }
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> png(cairo_image_surface_create_from_png(argv[1]));
    if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "%s: %s\n", argv[1], cairo_status_to_string(cairo_surface_status(png.get())));
        return 1;
    }
    cairo_surface_flush(png.get());
    const int w = cairo_image_surface_get_width(png.get());
    const int h = cairo_image_surface_get_height(png.get());
    const int stride = cairo_image_surface_get_stride(png.get());
    const unsigned char* data = cairo_image_surface_get_data(png.get());
    const bool hasAlpha = cairo_image_surface_get_format(png.get()) == CAIRO_FORMAT_ARGB32;
    std::unordered_set<uint32_t> colours;
    for (int y = 0; y < h && colours.size() < kMaxCounted; ++y) {
        for (int x = 0; x < w && colours.size() < kMaxCounted; ++x) {
            uint32_t px;
            std::memcpy(&px, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, sizeof px);
            colours.insert(hasAlpha ? px : (px & 0xFFFFFFu));
        }
    }
    std::printf("%d %d %zu\n", w, h, colours.size());
    return 0;
}
