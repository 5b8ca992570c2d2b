/*
 * Builds the Star Tree's texts from a node's title and note, adding the day with its ordinal
 * suffix on maps of days. The search helpers pass straight through to title_search, so matching
 * follows the rules kept there.
 */
#include "startree/StarTreeText.h"

#include <cstdlib>

#include "map/TitleSearch.h"
#include "shell/AppManager.h"

namespace star_text {

namespace {
constexpr int kDeepLevel = 2;  // deeper nodes of a map of days name their grandparent

bool hasNote(const std::string& note) {
    // A single space counts as no note, so such a node gets the plain caption.
    return !note.empty() && note != " ";
}

}  // namespace

const char* ordinalSuffix(int n) {
    // Covers the days of a month; 11, 12 and 13 fall through to "th".
    switch (n) {
        case 1:
        case 21:
        case 31:
            return "st";
        case 2:
        case 22:
            return "nd";
        case 3:
        case 23:
            return "rd";
        default:
            return "th";
    }
}

int noteNumber(const std::string& note) {
    return std::atoi(note.c_str());
}

std::string caption(const std::string& title, const std::string& note, bool treeShown, int mapType) {
    if (treeShown && mapType == kMapTypeDays && hasNote(note)) {
        // A note "3" with the title "Anna" gives "3rd Anna".
        const int n = noteNumber(note);
        return std::to_string(n) + ordinalSuffix(n) + " " +
               AppManager::getSubString(title, kDatedCaptionBytes);
    }
    return AppManager::getSubString(title, kCaptionBytes);
}

std::string detailsTitle(const std::string& title, const std::string& note, int level,
                         const std::string& grandparentTitle, bool treeShown, int mapType) {
    // Level 3 is the first to qualify: "Anna" with note "21" under grandparent "March" reads "Anna
    // - 21st March".
    if (treeShown && mapType == kMapTypeDays && level > kDeepLevel) {
        const int n = noteNumber(note);
        return title + " - " + std::to_string(n) + ordinalSuffix(n) + " " + grandparentTitle;
    }
    return title;
}

std::string lowerAscii(std::string_view text) {
    return title_search::lowerAscii(text);
}

bool matchesWordStart(std::string_view title, std::string_view needle) {
    return title_search::matchesWordStart(title, needle);
}

}  // namespace star_text
