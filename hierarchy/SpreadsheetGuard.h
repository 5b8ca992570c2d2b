#pragma once

#include <string>
#include <string_view>

// Keeps the text fields of an exported hierarchy text (title, note, link) text when a spreadsheet
// opens the file. A field that starts with "=", "+", "-", "@", a tab or a CR would be taken as a
// formula, so it is written with a leading apostrophe (as is a field that starts with an
// apostrophe already, so that taking one off on import gives back every text exactly). A field
// that starts with a quote is written quoted, its quotes doubled, so that CSV readers do not
// read the rest of the file into it. The import undoes both.
namespace spreadsheet_guard {

inline constexpr char kApostrophe = '\'';

// One field as written.
std::string guardField(std::string_view field);
// One field as read back: the apostrophe taken off where guardField put one.
std::string_view unguardField(std::string_view field);

// A whole hierarchy text as the writer makes it (header, then records whose fields hold no comma
// and no line break), with the title, note and link of every record guarded.
std::string guardText(std::string_view text);

}  // namespace spreadsheet_guard
