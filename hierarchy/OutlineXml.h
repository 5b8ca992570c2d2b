#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

// The XML parsing both outline readers share, with the limits that keep a hostile file out:
// no more than kMaxOutlineBytes, no document type declaration (so no entity is ever declared,
// let alone expanded), and a well-formed document. The readers walk the tree themselves, with
// their own stack and kMaxOutlineDepth, so deep nesting cannot exhaust the call stack.
namespace outline_xml {

// Parses text into doc; false with the reason ("Line 3: ...") when it is refused.
bool load(std::string_view text, pugi::xml_document& doc, std::string& reason);

// Why a reader must stop before taking one more node at this depth, having taken `taken`
// already ("The map is nested more than 1000 levels deep."); empty while both limits hold.
// `what` names the document ("map", "outline") and `items` its nodes ("nodes", "entries").
std::string limitBroken(size_t depth, size_t taken, const char* what, const char* items);

// The text of an element and everything inside it, with <p> and <br> as line breaks and
// surrounding white space trimmed from each line (for notes written as HTML).
std::string textOf(const pugi::xml_node& node);

}  // namespace outline_xml
