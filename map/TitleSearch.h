#pragma once

#include <string>
#include <string_view>

// The search rule of titles, shared by the editor's search and the Star Tree's.
namespace title_search {

// ASCII letters lower-cased, byte by byte (as unsigned bytes); every other byte unchanged.
std::string lowerAscii(std::string_view text);
// Whether the title or any part of it after a space starts with the lower-case query, ASCII
// letters of the title compared without case.
bool matchesWordStart(std::string_view title, std::string_view query);

}  // namespace title_search
