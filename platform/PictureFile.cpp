/*
 * Turns a PNG or JPEG file into the two PNG pictures a node stores. load() checks the path, the
 * file size and the leading bytes, then the pixel count from the header, so an oversized picture
 * is refused before its pixels are decoded. Cairo decodes PNG and libjpeg decodes JPEG, both into
 * a cairo surface that scaledPng() renders once per size. The kind is told from the content, not
 * the file name, and refusal() turns a failed Result into the user's message.
 */
#include "platform/PictureFile.h"

#include <cairo.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/CairoHandles.h"

namespace {

constexpr unsigned char kPngMagic[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char kJpegMagic[] = {0xFF, 0xD8, 0xFF};
constexpr size_t kPngHeaderBytes = 24;  // signature, IHDR length and name, width, height

bool startsWith(const std::string& bytes, const unsigned char* magic, size_t n) {
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

// Goes through uint8_t first because char may be signed; the bytes 00 00 04 00 give 1024. The
// caller must make sure that four bytes exist at this offset.
uint32_t bigEndian32(const std::string& b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

// Both sides come from 32-bit values, so the product fits in 64 bits. A zero side is refused here
// too, which keeps empty pictures away from the decoders and the scaling.
bool tooManyPixels(unsigned long long w, unsigned long long h) {
    return w == 0 || h == 0 || w * h > static_cast<unsigned long long>(PictureFile::kMaxPixels);
}

// --- PNG through cairo, from memory ---

struct ReadCursor {
    const std::string* bytes;
    size_t at;
};

cairo_status_t readFromMemory(void* closure, unsigned char* data, unsigned int length) {
    auto* c = static_cast<ReadCursor*>(closure);
    // Cairo wants exactly length bytes or an error. at never passes the size, so the subtraction
    // cannot wrap around.
    if (c->bytes->size() - c->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, c->bytes->data() + c->at, length);
    c->at += length;
    return CAIRO_STATUS_SUCCESS;
}

eng::SurfacePtr decodePng(const std::string& bytes) {
    ReadCursor cursor{&bytes, 0};
    eng::SurfacePtr s(cairo_image_surface_create_from_png_stream(readFromMemory, &cursor));
    // Cairo reports failure through an error surface rather than a null pointer, so the status has
    // to be asked.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return s;
}

// --- JPEG through libjpeg ---

struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to mgr, and jpegFail casts it to
    // the whole JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg's error_exit must not return, and its default ends the process; this one jumps back to
// the setjmp in decodeJpegRaw instead.
[[noreturn]] void jpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void jpegQuiet(j_common_ptr) {}

// Decodes into an ARGB32 surface (null on failure), at 1/2, 1/4 or 1/8 of the size when that is
// still at least kBigSide on the longest side. Only plain data lives in this frame: a failure
// returns here through longjmp.
cairo_surface_t* decodeJpegRaw(const std::string& bytes, bool* tooLarge) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = jpegFail;
    error.mgr.output_message = jpegQuiet;
    // Set after setjmp and read after a longjmp: volatile, so that the value is the last one.
    cairo_surface_t* volatile surface = nullptr;
    unsigned char* volatile row = nullptr;
    // A failure in a later libjpeg call comes back here with a nonzero value. Both pointers start
    // as null, so only what was already made is released.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        if (surface) cairo_surface_destroy(surface);
        delete[] row;
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // The header gives the dimensions without decoding, so the limit applies before the surface
    // and row buffer are made.
    if (tooManyPixels(info.image_width, info.image_height)) {
        *tooLarge = true;
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    const unsigned longest = std::max(info.image_width, info.image_height);
    info.scale_num = 1;
    info.scale_denom = 1;
    // Lets the decoder do part of the shrinking while leaving enough for the large picture: a
    // longest side of 5000 passes at 2500 and 1250 but not at 625, so scale_denom ends at 4.
    while (info.scale_denom < 8 && longest / (info.scale_denom * 2) >= unsigned(PictureFile::kBigSide))
        info.scale_denom *= 2;
    // libjpeg turns YCCK into CMYK but does not turn CMYK into RGB, so these pictures are
    // converted in the pixel loop below.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    const int w = static_cast<int>(info.output_width), h = static_cast<int>(info.output_height);
    const int channels = info.output_components;
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || (channels != 3 && channels != 4)) {
        cairo_surface_destroy(surface);
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    row = new unsigned char[static_cast<size_t>(w) * channels];
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(&info, rows, 1);
        auto* out = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = row + static_cast<size_t>(x) * channels;
            uint32_t r = p[0], g = p[1], b = p[2];
            if (cmyk) {  // as written by most programs: the inks stored inverted
                // With inverted inks 255 means no ink, so each colour is its value times the black
                // value over 255: 200 and 128 give 100.
                r = p[0] * p[3] / 255;
                g = p[1] * p[3] / 255;
                b = p[2] * p[3] / 255;
            }
            out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    // The pixels were written directly into the surface's memory, so cairo must be told before it
    // draws from it.
    cairo_surface_mark_dirty(surface);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    delete[] row;
    return surface;
}

// --- scaling and writing ---

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The picture made no larger than maxSide on its longest side, as PNG bytes; empty on failure.
std::string scaledPng(cairo_surface_t* source, int maxSide) {
    const int w = cairo_image_surface_get_width(source), h = cairo_image_surface_get_height(source);
    // The cap of 1.0 prevents enlarging: 3000 by 2000 with maxSide 120 gives 0.04 and so 120 by
    // 80, while 64 by 48 stays as it is. A side that would round to 0, as in 3000 by 10, becomes
    // 1.
    const double factor = std::min(1.0, static_cast<double>(maxSide) / std::max(w, h));
    const int sw = std::max(1, static_cast<int>(w * factor + 0.5)),
              sh = std::max(1, static_cast<int>(h * factor + 0.5));
    eng::SurfacePtr target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh));
    if (cairo_surface_status(target.get()) != CAIRO_STATUS_SUCCESS) return {};
    cairo_t* cr = cairo_create(target.get());
    // Each axis gets its own scale from the rounded size, so the picture reaches the target's
    // edges exactly.
    cairo_scale(cr, static_cast<double>(sw) / w, static_cast<double>(sh) / h);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string png;
    if (cairo_surface_write_to_png_stream(target.get(), appendToString, &png) != CAIRO_STATUS_SUCCESS)
        return {};
    return png;
}

std::string firstBytes(const std::string& path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    // A shorter file keeps only the bytes really read, and one that cannot be opened keeps none,
    // so the zero padding is never compared.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(n)))
        bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

}  // namespace

bool PictureFile::looksLikePicture(const std::string& path) {
    const std::string head = firstBytes(path, sizeof kPngMagic);
    return startsWith(head, kPngMagic, sizeof kPngMagic) || startsWith(head, kJpegMagic, sizeof kJpegMagic);
}

PictureFile::Result PictureFile::load(const std::string& path, Pictures& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Result::MISSING;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return Result::MISSING;
    if (size > static_cast<uintmax_t>(kMaxFileBytes)) return Result::TOO_LARGE;

    std::string bytes(static_cast<size_t>(size), '\0');
    {
        std::ifstream in(path, std::ios::binary);
        // Fails when the file cannot be opened or has become shorter since its size was taken.
        if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return Result::UNREADABLE;
    }
    eng::SurfacePtr picture;
    if (startsWith(bytes, kPngMagic, sizeof kPngMagic)) {
        // Bytes 8 to 11 hold the first chunk's length and 12 to 15 its name; with IHDR there, the
        // width is at 16 and the height at 20.
        if (bytes.size() < kPngHeaderBytes || bytes.compare(12, 4, "IHDR") != 0) return Result::UNREADABLE;
        if (tooManyPixels(bigEndian32(bytes, 16), bigEndian32(bytes, 20))) return Result::TOO_LARGE;
        picture = decodePng(bytes);
    } else if (startsWith(bytes, kJpegMagic, sizeof kJpegMagic)) {
        bool tooLarge = false;
        picture.reset(decodeJpegRaw(bytes, &tooLarge));
        if (tooLarge) return Result::TOO_LARGE;
    } else {
        return Result::NOT_A_PICTURE;
    }
    if (!picture) return Result::UNREADABLE;
    // Both sizes are made from the decoded source, so the small one does not inherit losses from
    // the large one.
    Pictures made{scaledPng(picture.get(), kNodeSide), scaledPng(picture.get(), kBigSide)};
    if (made.node.empty() || made.big.empty()) return Result::UNREADABLE;
    out = std::move(made);
    return Result::OK;
}

std::string PictureFile::refusal(Result result) {
    switch (result) {
        case Result::MISSING:
            return "The picture file could not be found.";
        case Result::TOO_LARGE:
            // These figures repeat kMaxFileBytes and kMaxPixels and have to change together with
            // them.
            return "This picture is too large: at most 50 MB and 40 million pixels.";
        case Result::NOT_A_PICTURE:
            return "This file is not a picture. Use a PNG or JPEG file.";
        case Result::UNREADABLE:
            return "This picture could not be read. Use a PNG or JPEG file.";
        case Result::OK:
            break;
    }
    return {};
}
