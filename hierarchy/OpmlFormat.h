#pragma once

#include <string>
#include <string_view>

#include "hierarchy/MapOutline.h"

// OPML 2.0, as outliners read and write it: the map's name as the head's title and one
// <outline> per node, its title as "text", its note as "_note" and its link as "url" (with
// type "link"). What OPML has no word for (colour, icon, fold, position, cross-links, an id to
// link to) goes in attributes of this app's own namespace, which other readers ignore.
namespace opml_format {

inline constexpr const char* kNamespace = "https://ideaweave.app/ns/outline/1";
inline constexpr const char* kExtension = ".opml";

std::string write(const MapOutline& outline);
// Reads an OPML file. The body's outlines are the map; a body with several top outlines gets a
// root named after the head's title. Unknown elements and attributes are skipped.
OutlineRead read(std::string_view text);

}  // namespace opml_format
