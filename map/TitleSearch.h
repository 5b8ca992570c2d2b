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
// The same test for a title already passed through lowerAscii, without folding it again.
bool matchesFoldedWordStart(std::string_view foldedTitle, std::string_view query);
// Appends the text with its ASCII letters lower-cased.
void appendFolded(std::string& out, std::string_view text);

// The title a node shows for its stored one: the hierarchy text's comma code read as a comma,
// as the map shows it when plotted.
std::string shownTitle(std::string_view stored);

}  // namespace title_search
