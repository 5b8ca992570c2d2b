#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The hierarchy text of a map: a header line and one comma-separated record per node, root first,
// every line ended by the terminator. Fields carry no quoting; a comma inside a title, note or link
// is written as kCommaCode. These are the rules the writer and every reader share.
namespace hierarchy_text {

inline constexpr std::string_view kHeader = "ID,Items,Notes,Link,Color,PosX,PosY";
// The first lines the import accepts, compared exactly (the writer writes the first).
inline constexpr std::array<std::string_view, 3> kImportHeaders = {
    kHeader, "Id,Items,Notes,Link,Color,PosX,PosY", "id,Items,Notes,Link,Color,PosX,PosY"};
inline constexpr std::string_view kTerminator = "\n";
inline constexpr std::string_view kCommaCode = "~!#";
inline constexpr std::string_view kComma = ",";
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";  // UTF-8; spreadsheets write one

// text with every occurrence of search replaced by replacement, each replacement followed by a
// new search from the start of the text. An empty search changes nothing; where replacement itself
// holds search (which would never end), the search goes on after the inserted text instead.
std::string replaceStrWith(std::string text, std::string_view search, std::string_view replacement);

// A title, note or link as written: every comma becomes kCommaCode and every line break (CR LF,
// LF or CR) one space, so that a record stays one line.
std::string encodeField(std::string_view text);
void appendEncodedField(std::string& out, std::string_view text);
// A title, note or link as read: every kCommaCode becomes a comma.
std::string decodeField(std::string_view field);

// Appends one record "%s,%s,%s,%s,%d,%f,%f%s" (C locale, six decimals), the title, note and link
// encoded as encodeField does.
void appendRecord(std::string& out, std::string_view id, std::string_view title, std::string_view note,
                  std::string_view link, int color, double x, double y, std::string_view terminator);

// text without a leading byte-order mark.
std::string_view skipByteOrderMark(std::string_view text);

// The import's lines: text cut at each LF, empty lines dropped. A CR before the LF stays part of
// its line; a last line without LF counts.
std::vector<std::string_view> splitLines(std::string_view text);

// The Star Tree's lines, header included: one line at a time from the front, until what is left
// is empty or a single space. Empty lines in between are kept; a last line without LF counts.
std::vector<std::string_view> splitStarTreeLines(std::string_view text);

// True when line is exactly one of kImportHeaders.
bool isImportHeader(std::string_view line);

}  // namespace hierarchy_text
