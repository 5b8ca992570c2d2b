#pragma once

#include <optional>
#include <string>
#include <string_view>

// One record of a hierarchy text as every reader sees it. The ID is the text before the first
// comma; Items, Notes, Link, Color and PosX each run to the next comma and PosY to the end of the
// line. Fields missing from a short record read as empty.
struct HierarchyRecord {
    std::string id;                 // hierarchy id, "1" for the root
    std::string title, note, link;  // with every comma code turned back into a comma
    std::optional<int> color;       // empty: the field is empty or not a node colour id
    float posX = 0, posY = 0;       // stored position; 0 when it is not a usable number
};

// Reads one line of a hierarchy text (without its LF) as a record.
HierarchyRecord parseRecord(std::string_view line);

// The parent's hierarchy id: id up to (not including) its last "."; an id without "." is its own.
std::string_view parentIdOf(std::string_view id);

// A Color field: empty for an empty field; otherwise its leading decimal integer (as atoi: leading
// white space and a sign allowed, no digits gives 0), empty again when that is no node colour id.
std::optional<int> parseColorField(std::string_view field);

// A PosX or PosY field: its leading decimal number (as atof: leading white space and a sign
// allowed, no number gives 0); 0 too for "nan", "inf" and values a stored position cannot hold.
float parsePositionField(std::string_view field);
