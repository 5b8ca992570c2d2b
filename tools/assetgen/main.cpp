// Draws every image the app shows into an asset folder (run by the build), or a contact
// sheet of them for a look over the set.
#include <iostream>
#include <string>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/TextPainter.h"

namespace {

void usage(std::ostream& out) {
    out << "usage: iw_assetgen OUTPUT_DIR      draw every image into OUTPUT_DIR\n"
           "       iw_assetgen --sheet FILE    draw a contact sheet of the phone images\n"
           "       iw_assetgen --sheet-tablet FILE   the same for the tablet images\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        usage(std::cout);
        return 0;
    }
    int status = 0;
    if (argc == 3 && std::string(argv[1]) == "--sheet") {
        status = ContactSheet::write(argv[2]) ? 0 : 1;
    } else if (argc == 3 && std::string(argv[1]) == "--sheet-tablet") {
        status = ContactSheet::write(argv[2], AssetWriter::Device::Tablet) ? 0 : 1;
    } else if (argc != 2 || std::string(argv[1]).starts_with("-")) {
        usage(std::cerr);
        status = 2;
    } else {
        AssetWriter writer(argv[1]);
        const int failures = writer.writeAll();
        if (failures > 0) std::cerr << "iw_assetgen: " << failures << " image(s) could not be written\n";
        status = failures == 0 ? 0 : 1;
    }
    TextPainter::releaseFonts();
    return status;
}
