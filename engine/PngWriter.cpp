/*
 * Turns cairo's packed 32-bit pixels into a tightly packed byte buffer and hands that whole buffer
 * to libpng's simplified write API. Checks on the surface come first, then a flush, the conversion
 * loop and the file write; each failure leaves through one lambda that fills the optional error
 * text and yields false.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace eng {

bool PngWriter::write(cairo_surface_t* surface, const std::string& path, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return fail("not an image");
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
        return fail("unsupported pixel format");
    // Drawing still pending in cairo must reach memory before the pixels are read directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (width <= 0 || height <= 0 || !data) return fail("empty image");

    // cairo keeps native-endian 32-bit pixels with premultiplied alpha; PNG wants straight RGBA.
    const bool alpha = format == CAIRO_FORMAT_ARGB32;
    const int channels = alpha ? 4 : 3;
    std::vector<unsigned char> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * channels);
    unsigned char* out = rows.data();
    for (int y = 0; y < height; ++y) {
        // Rows can carry padding, so each start comes from the stride, not from width * 4.
        const auto* px = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = px[x];
            const unsigned a = alpha ? p >> 24 : 255;
            unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Undoes the premultiplication, rounding to nearest: red 64 at alpha 128 gives (16320
            // + 64) / 128 = 128. Alpha 0 would divide by zero, and at 255 the values are already
            // straight.
            if (a != 0 && a != 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            *out++ = static_cast<unsigned char>(r);
            *out++ = static_cast<unsigned char>(g);
            *out++ = static_cast<unsigned char>(b);
            if (alpha) *out++ = static_cast<unsigned char>(a);
        }
    }

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    image.flags = PNG_IMAGE_FLAG_FAST;
    // A row stride of 0 means rows without padding, as the loop above filled them.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rows.data(), 0, nullptr)) {
        const std::string why = image.message[0] ? image.message : "write failed";
        png_image_free(&image);
        return fail("cannot write " + path + ": " + why);
    }
    return true;
}

}  // namespace eng
