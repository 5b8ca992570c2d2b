#pragma once

#include <string>

// Whether the maps file can be used at all. A file that cannot (a directory, not a database,
// refused by the library) is left exactly as it is: no first start is made on it, no map is
// made in it, and the user is told which file it is and why, once a run when the home screen
// comes up and again on each attempt to make a map.
class StoreAvailability {
public:
    static constexpr const char* kTitle = "Maps cannot be opened";
    static constexpr const char* kPattern =
        "The maps file %s cannot be used (%s). It is left as it is; until it is repaired or moved "
        "away, no maps can be made.";

    // Why the file cannot be used; empty when it can.
    static std::string problem();
    // The message for a file that cannot be used, once a run (per file); false when usable.
    static bool tellOnce();
    // Refuses an attempt to make a map with the message; false when the file is usable.
    static bool refuseNewMap();
};
