#pragma once

#include <string>
#include <string_view>

#include "hierarchy/MapOutline.h"

// The mind-map XML of the desktop mind-map programs (".mm"): <map> holding one root <node>,
// each node with TEXT, ID, LINK, FOLDED, BACKGROUND_COLOR, a place beside its parent as HGAP
// and VSHIFT, <icon BUILTIN>, a note as <richcontent TYPE="NOTE"> HTML and cross-links as
// <arrowlink DESTINATION>. Unknown elements and attributes are skipped.
namespace mind_map_xml {

inline constexpr const char* kExtension = ".mm";

std::string write(const MapOutline& outline);
OutlineRead read(std::string_view text);

}  // namespace mind_map_xml
