#pragma once

#include <optional>
#include <utility>

#include "engine/Types.h"

// Lays the app out again for a new window size: the metrics are decided as at start (the phone
// layout up to 1600 wide, the tablet one above) and the open screen is built afresh. In the
// editor the point of the map at the window's centre stays there and a text being typed is
// committed first. The size is kept in the settings for the next start.
class WindowResize {
public:
    static constexpr int kMinWidth = 800, kMinHeight = 480;
    static constexpr int kMaxSide = 16384;
    static constexpr const char* kLastSizeKey = "LAST_WINDOW_SIZE";  // "1200x670"

    // Returns false while the open screen cannot be built again yet (an import, an export or
    // the busy indicator is under way): ask again next frame.
    static bool apply(eng::Size size);
    // The size the window had when the app last ran, if one was kept and is usable.
    static std::optional<std::pair<int, int>> lastSize();
};
