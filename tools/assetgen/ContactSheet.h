#pragma once

#include <string>

#include "tools/assetgen/AssetWriter.h"

// One PNG showing every image of one device with its name, for looking the set over.
class ContactSheet {
public:
    // Returns false (with a message on standard error) when the sheet cannot be written.
    static bool write(const std::string& path, AssetWriter::Device device = AssetWriter::Device::Phone);
};
