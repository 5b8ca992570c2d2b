/*
 * Renders each row of the image table to PNG and checks the result on disk. writeAll makes the
 * folders first, then walks each row's id range; for every id it asks render for a fresh canvas
 * and hands it to write, which saves and counts it. A canvas that cairo could not make comes back
 * unpainted and write reports it, so a bad image costs a failure and the run goes on.
 */
#include "tools/assetgen/AssetWriter.h"

#include <array>
#include <iostream>
#include <system_error>

namespace {

struct DeviceFolder {
    AssetWriter::Device device;
    const char* folder;
    const char* suffix;
};

constexpr std::array<DeviceFolder, 2> kFolders{{{AssetWriter::Device::Phone, "iPhoneRetina", "_IPR"},
                                                {AssetWriter::Device::Tablet, "iPadRetina", "_IR"}}};
constexpr double kTabletScale = 2.0;
constexpr const char* kIconFolder = "icons";

}  // namespace

AssetWriter::AssetWriter(std::filesystem::path root) : root_(std::move(root)) {}

std::unique_ptr<Canvas> AssetWriter::render(const ImageSpec& spec, int id, Device device) {
    const bool tablet = device == Device::Tablet;
    // A row has its own tablet form only when its tablet width is above zero. That form is given
    // in pixels, so 2732 x 160 becomes 1366 x 80 units at scale 2; other rows keep their phone
    // units and double in pixels.
    const bool ownForm = tablet && spec.tablet.w > 0;
    // A tablet form is painted at the tablet's scale too, in units of half its pixels.
    const double scale = tablet ? kTabletScale : 1.0;
    const double w = ownForm ? spec.tablet.w / kTabletScale : spec.w;
    const double h = ownForm ? spec.tablet.h / kTabletScale : spec.h;
    auto canvas = std::make_unique<Canvas>(w, h, scale);
    const Painter paint = ownForm && spec.tablet.paint ? spec.tablet.paint : spec.paint;
    if (canvas->ok() && paint) {
        const PaintJob job{.id = id, .glyph = spec.glyph, .tone = spec.tone, .variant = spec.variant};
        paint(*canvas, job);
    }
    return canvas;
}

bool AssetWriter::write(const Canvas& canvas, const std::filesystem::path& file) {
    std::string error;
    std::error_code ec;
    if (!canvas.writePng(file.string(), error)) {
        std::cerr << "iw_assetgen: cannot write " << file << ": " << error << "\n";
        return false;
    }
    // On an error file_size returns the largest value, not zero, so ec has to be tested as well,
    // and after the call that sets it.
    if (std::filesystem::file_size(file, ec) == 0 || ec) {
        std::cerr << "iw_assetgen: " << file << " is empty after writing\n";
        return false;
    }
    ++written_;
    return true;
}

int AssetWriter::writeAll() {
    for (const std::filesystem::path& dir :
         {root_ / kFolders[0].folder, root_ / kFolders[1].folder, root_ / kIconFolder}) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            std::cerr << "iw_assetgen: cannot create " << dir << ": " << ec.message() << "\n";
            return -1;
        }
    }
    int failures = 0;
    for (const ImageSpec& spec : ImageList::all()) {
        for (int id = spec.first; id <= spec.last; ++id) {
            const std::string name = ImageList::nameFor(spec, id);
            switch (spec.place) {
                case Place::Devices:
                    // One id gives two files here, such as iPhoneRetina/popup_icon_3_IPR.png for
                    // the phone, and can count as two failures.
                    for (const DeviceFolder& d : kFolders)
                        if (!write(*render(spec, id, d.device),
                                   root_ / d.folder / (name + d.suffix + ".png")))
                            ++failures;
                    break;
                case Place::Root:
                    if (!write(*render(spec, id, Device::Phone), root_ / (name + ".png"))) ++failures;
                    break;
                case Place::AppIcon:
                    if (!write(*render(spec, id, Device::Phone), root_ / kIconFolder / (name + ".png")))
                        ++failures;
                    break;
            }
        }
    }
    return failures;
}
