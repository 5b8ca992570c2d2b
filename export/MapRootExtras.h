#pragma once

// What an export needs of the map's root beyond its record: the model keeps neither its colour
// nor its place, which the editor holds.
struct MapRootExtras {
    int color = 0;
    float x = 0, y = 0;
};
