#include "hierarchy/HierarchyRecord.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "hierarchy/HierarchyText.h"
#include "theme/ThemeTable.h"

namespace {
constexpr char kFieldSeparator = ',';
constexpr char kLevelSeparator = '.';

// The text up to the next separator, taken off the front of rest; all of rest when it has none.
std::string_view takeField(std::string_view& rest) {
    const size_t end = rest.find(kFieldSeparator);
    const std::string_view field = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return field;
}

// C's isspace in the C locale.
bool isCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// field from where its number starts, as atoi and atof see it: leading white space skipped and a
// "+" dropped (from_chars takes a "-" itself). Empty when the "+" is followed by another sign.
std::string_view numberStart(std::string_view field) {
    size_t i = 0;
    while (i < field.size() && isCSpace(field[i])) ++i;
    field.remove_prefix(i);
    if (field.starts_with('+')) {
        field.remove_prefix(1);
        if (field.starts_with('+') || field.starts_with('-')) return {};
    }
    return field;
}
}  // namespace

HierarchyRecord parseRecord(std::string_view line) {
    HierarchyRecord record;
    std::string_view rest = line;
    record.id = std::string(takeField(rest));
    record.title = hierarchy_text::decodeField(takeField(rest));
    record.note = hierarchy_text::decodeField(takeField(rest));
    record.link = hierarchy_text::decodeField(takeField(rest));
    record.color = parseColorField(takeField(rest));
    record.posX = parsePositionField(takeField(rest));
    record.posY = parsePositionField(rest);
    return record;
}

std::string_view parentIdOf(std::string_view id) {
    const size_t dot = id.rfind(kLevelSeparator);
    return dot == std::string_view::npos ? id : id.substr(0, dot);
}

std::optional<int> parseColorField(std::string_view field) {
    if (field.empty()) return std::nullopt;
    const std::string_view digits = numberStart(field);
    if (digits.empty()) return 0;
    int value = 0;
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (res.ec == std::errc::invalid_argument) return 0;
    if (res.ec == std::errc::result_out_of_range || !theme_table::isValidColor(value)) return std::nullopt;
    return value;
}

float parsePositionField(std::string_view field) {
    const std::string_view number = numberStart(field);
    if (number.empty()) return 0;
    double value = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    if (res.ec != std::errc() || !std::isfinite(value) ||
        std::fabs(value) > std::numeric_limits<float>::max()) {
        return 0;
    }
    return static_cast<float>(value);
}
