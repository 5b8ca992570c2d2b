#include "hierarchy/HierarchyIdRecovery.h"

#include <functional>
#include <string_view>
#include <unordered_map>

#include "hierarchy/HierarchyRecord.h"

namespace {
// The last number of an id, as written.
std::string_view lastNumberOf(std::string_view id) {
    const size_t dot = id.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : id.substr(dot + 1);
}

// n as a spreadsheet writes the decimals of a number: without trailing zeros.
std::string asDecimals(size_t n) {
    std::string s = std::to_string(n);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    return s;
}

// Looks an id up by its text, without making a string of it.
struct IdHash {
    using is_transparent = void;
    size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
};

bool isDecimalComma(const std::string& id) {
    return id.find(',') != std::string::npos && id.find('.') == std::string::npos;
}
}  // namespace

IdRecovery recoverHierarchyIds(std::vector<std::string>& ids) {
    IdRecovery result;
    if (ids.empty()) return result;
    // Every id seen so far, with the number of its children counted so far.
    std::unordered_map<std::string, size_t, IdHash, std::equal_to<>> seen;
    seen.reserve(ids.size());
    for (std::string& id : ids) {
        if (isDecimalComma(id)) id[id.find(',')] = '.';
    }
    seen.try_emplace(ids.front(), 0);
    for (size_t i = 1; i < ids.size(); ++i) {
        std::string& id = ids[i];
        const std::string_view parent = parentIdOf(id);
        const auto parentEntry = seen.find(parent);
        if (parentEntry == seen.end() || parent == id) {
            ++result.unplaced;
            seen.try_emplace(id, 0);
            continue;
        }
        const size_t expected = parentEntry->second + 1;
        std::string expectedId(parent);
        expectedId += '.';
        expectedId += std::to_string(expected);
        if (id != expectedId && (seen.count(id) || lastNumberOf(id) != std::to_string(expected)) &&
            !seen.count(expectedId) && lastNumberOf(id) == asDecimals(expected)) {
            id = expectedId;
            ++result.recovered;
        }
        if (id == expectedId) parentEntry->second = expected;
        seen.try_emplace(id, 0);
    }
    return result;
}
