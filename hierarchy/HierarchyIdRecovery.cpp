#include "hierarchy/HierarchyIdRecovery.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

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

bool isDecimalComma(const std::string& id) {
    return id.find(',') != std::string::npos && id.find('.') == std::string::npos;
}
}  // namespace

IdRecovery recoverHierarchyIds(std::vector<std::string>& ids) {
    IdRecovery result;
    if (ids.empty()) return result;
    std::unordered_set<std::string> seen;
    std::unordered_map<std::string, size_t> childCount;  // children seen so far per parent id
    seen.reserve(ids.size());
    childCount.reserve(ids.size());
    for (std::string& id : ids) {
        if (isDecimalComma(id)) id[id.find(',')] = '.';
    }
    seen.insert(ids.front());
    for (size_t i = 1; i < ids.size(); ++i) {
        std::string& id = ids[i];
        const std::string parent(parentIdOf(id));
        if (!seen.count(parent) || parent == id) {
            ++result.unplaced;
            seen.insert(id);
            continue;
        }
        const size_t expected = childCount[parent] + 1;
        const std::string expectedId = parent + "." + std::to_string(expected);
        if (id != expectedId && (seen.count(id) || lastNumberOf(id) != std::to_string(expected)) &&
            !seen.count(expectedId) && lastNumberOf(id) == asDecimals(expected)) {
            id = expectedId;
            ++result.recovered;
        }
        if (id == expectedId) childCount[parent] = expected;
        seen.insert(id);
    }
    return result;
}
