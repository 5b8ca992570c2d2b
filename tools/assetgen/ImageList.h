#pragma once

#include <span>
#include <string>

#include "tools/assetgen/PaintJob.h"

// Where an image is written.
enum class Place {
    Devices,  // "iPhoneRetina/<name>_IPR.png" and, twice the size, "iPadRetina/<name>_IR.png"
    Root,     // "<name>.png" at the top of the asset folder (asked for without device naming)
    AppIcon,  // "icons/<name>.png", the desktop entry's icon
};

// A tablet image that is not simply the phone image at twice the size.
struct TabletForm {
    double w = 0, h = 0;  // pixels; 0 means twice the phone size
    Painter paint = nullptr;
};

// One row of the image table. A name holding "%d" stands for one image per id from `first`
// to `last`.
struct ImageSpec {
    const char* name;
    int first = 0, last = 0;
    double w = 0, h = 0;  // phone size in pixels
    Painter paint = nullptr;
    Glyph glyph = Glyph::None;
    Tone tone = Tone::Brand;
    int variant = 0;
    TabletForm tablet{};
    Place place = Place::Devices;
};

class ImageList {
public:
    // Every image the app shows.
    static std::span<const ImageSpec> all();
    // The base name of `spec` for `id` ("%d" replaced by the id).
    static std::string nameFor(const ImageSpec& spec, int id);
};
