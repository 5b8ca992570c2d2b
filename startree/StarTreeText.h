#pragma once

#include <string>
#include <string_view>

// Texts the Star Tree shows: node captions, the details panel's title and the search label.
// Every cut is in bytes but keeps whole UTF-8 characters.
namespace star_text {

inline constexpr int kCaptionBytes = 18;
inline constexpr int kDatedCaptionBytes = 12;  // the title's share of a caption with a day
inline constexpr int kSearchLabelBytes = 25;
inline constexpr int kMapTypeDays = 1;  // maps whose node notes hold a day of the month

// "st", "nd", "rd" or "th" for n.
const char* ordinalSuffix(int n);
// The note read as an integer, as atoi does (0 when it starts with no number).
int noteNumber(const std::string& note);
// A node's caption: for a map of days (treeShown, map type 1) whose node has a note,
// "%d%s %s" with the day, its suffix and the title cut to 12 bytes; otherwise the title cut to 18.
std::string caption(const std::string& title, const std::string& note, bool treeShown, int mapType);
// The details panel's title: for a map of days, a node deeper than level 2 reads
// "%s - %d%s %s" with its title, the day, the suffix and its grandparent's title.
std::string detailsTitle(const std::string& title, const std::string& note, int level,
                         const std::string& grandparentTitle, bool treeShown, int mapType);

// ASCII letters lower-cased, byte by byte (as unsigned bytes); every other byte unchanged.
std::string lowerAscii(std::string_view text);
// Whether the title or any part of it after a space starts with the lower-case needle, ASCII
// letters of the title compared without case and all other bytes exactly.
bool matchesWordStart(std::string_view title, std::string_view needle);

}  // namespace star_text
