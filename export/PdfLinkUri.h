#pragma once

#include <string>
#include <string_view>

// The address a node's link opens, written so that a PDF reader and cairo's tag attributes take
// it as it is: the app's own rule picks the address (a link without a known scheme is a web
// address), then every byte outside the plain URI characters is percent-encoded, quotes,
// parentheses, backslashes, blanks and non-ASCII included. Empty for an empty link.
namespace pdf_link_uri {

std::string addressFor(std::string_view link);

// The attribute text of a cairo link tag for that address: "uri='...'".
std::string linkAttributes(std::string_view link);

}  // namespace pdf_link_uri
