/*
 * Checks records that have been read against size and depth limits and words the message for the
 * first limit broken. The count is tested before any record is looked at, then field and title
 * sizes, then depth, so a list that is too long costs no further work. Depth is worked out in one
 * pass from the ids alone, without building a tree.
 */
#include "hierarchy/HierarchyImportLimits.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "hierarchy/HierarchyImport.h"

namespace hierarchy_import_limits {

namespace {
std::string number(size_t n) {
    return std::to_string(n);
}

// "1 MB", "64 KB" or a count of bytes.
std::string bytes(size_t n) {
    // The largest unit that divides n exactly is used: 65536 gives "64 KB", 1536 gives "1536
    // bytes".
    if (n % (size_t{1} << 20) == 0) return number(n >> 20) + " MB";
    if (n % 1024 == 0) return number(n / 1024) + " KB";
    return number(n) + " bytes";
}
std::string tooManyRecords(size_t count, const Limits& limits) {
    return "The file holds " + number(count) + " records; at most " + number(limits.records) +
           " can be imported as one map.";
}
}  // namespace

std::optional<std::string> firstBrokenLimit(const std::vector<HierarchyRecord>& records,
                                            const Limits& limits) {
    if (records.size() > limits.records) return tooManyRecords(records.size(), limits);
    for (size_t i = 0; i < records.size(); ++i) {
        const HierarchyRecord& r = records[i];
        const size_t field = std::max({r.id.size(), r.note.size(), r.link.size()});
        if (field > limits.fieldBytes) {
            return "Record " + number(i + 1) + " has a field larger than " + bytes(limits.fieldBytes) +
                   ", which cannot be imported.";
        }
        if (r.title.size() > limits.titleBytes) {
            return "Record " + number(i + 1) + " has a title larger than " + bytes(limits.titleBytes) +
                   ", which cannot be imported.";
        }
    }
    // The depths the import gives: under the first earlier record with the parent's id, else
    // under the root.
    std::unordered_map<std::string_view, int> depthOf;
    // The keys are views of the records' own ids, so records must stay unchanged while the map is
    // in use.
    depthOf.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        const HierarchyRecord& r = records[i];
        int depth = 0;
        if (i > 0) {
            // An id without a dot is its own parent id, so a later "1" under a root "1" gets depth
            // 1. With "1", "1.2", "1.2.1" the depths are 0, 1, 2.
            const auto it = depthOf.find(parentIdOf(r.id));
            depth = (it != depthOf.end() ? it->second : 0) + 1;
        }
        if (depth > limits.depth) {
            return "The map in the file would be more than " + number(static_cast<size_t>(limits.depth)) +
                   " levels deep, which cannot be imported.";
        }
        // Entered after the lookup, so a record never finds itself; a repeated id keeps the depth
        // of its first record.
        depthOf.try_emplace(r.id, depth);
    }
    return std::nullopt;
}

std::optional<std::string> firstBrokenLimit(const HierarchyImport& read, const Limits& limits) {
    // The larger count is taken because reading may have stopped early: with 250000 records in the
    // text and 100001 read, the message names 250000.
    const size_t count = std::max(read.recordsInText, read.records.size());
    if (count > limits.records) return tooManyRecords(count, limits);
    return firstBrokenLimit(read.records, limits);
}

}  // namespace hierarchy_import_limits
