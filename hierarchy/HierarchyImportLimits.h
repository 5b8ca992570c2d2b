#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "hierarchy/HierarchyRecord.h"

struct HierarchyImport;

// The limits an import is held to before anything of it is stored, so that a hostile or broken
// text is refused with a message instead of exhausting memory or time. The depth is the depth
// the import would build: a record under the first earlier record with its parent's id, or under
// the root when there is none.
namespace hierarchy_import_limits {

struct Limits {
    size_t records = 100000;              // about 5 KB of memory per node on the canvas
    size_t fieldBytes = size_t{1} << 20;  // an ID, note or link: 1 MB
    size_t titleBytes = 64 * 1024;        // a title is drawn on its node
    int depth = 10000;
};

inline constexpr const char* kTitle = "Import refused";

// The first limit the records break, as the message that says which; empty when they keep all.
std::optional<std::string> firstBrokenLimit(const std::vector<HierarchyRecord>& records,
                                            const Limits& limits = Limits{});
// The same for what the import read of a text, which counts every record the text holds, also
// those past the ones it read.
std::optional<std::string> firstBrokenLimit(const HierarchyImport& read, const Limits& limits = Limits{});

}  // namespace hierarchy_import_limits
