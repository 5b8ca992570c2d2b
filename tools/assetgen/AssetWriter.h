#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/ImageList.h"

// Draws every image of the table and writes it under the asset folder.
class AssetWriter {
public:
    enum class Device { Phone, Tablet };

    explicit AssetWriter(std::filesystem::path root);

    // Writes every file; returns the number of files that could not be written (each one is
    // reported on standard error), or -1 when the folders cannot be made.
    int writeAll();
    int filesWritten() const { return written_; }

    // The image of `spec` for `id` as drawn for `device`.
    static std::unique_ptr<Canvas> render(const ImageSpec& spec, int id, Device device);

private:
    bool write(const Canvas& canvas, const std::filesystem::path& file);

    std::filesystem::path root_;
    int written_ = 0;
};
