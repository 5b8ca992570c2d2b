#pragma once

#include <string>

// A picture the user gives a node: a PNG or JPEG file read, checked and scaled into the two
// PNG pictures a node keeps, the one it shows and a large one for the big-picture view.
class PictureFile {
public:
    static constexpr long long kMaxFileBytes = 50LL * 1024 * 1024;
    static constexpr long long kMaxPixels = 40LL * 1000 * 1000;  // width times height
    static constexpr int kNodeSide = 120;                        // longest side shown on the node
    static constexpr int kBigSide = 1024;                        // longest side of the large one

    enum class Result { OK, MISSING, TOO_LARGE, NOT_A_PICTURE, UNREADABLE };
    struct Pictures {
        std::string node, big;  // PNG bytes
    };

    // Reads the file and makes both pictures; anything but OK leaves out as it was.
    static Result load(const std::string& path, Pictures& out);
    // Whether the file begins as a PNG or a JPEG does (a missing file does not).
    static bool looksLikePicture(const std::string& path);
    // What the user is told when a file is refused.
    static std::string refusal(Result result);
};
