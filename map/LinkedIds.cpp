/*
 * Converts between a node's stored link text and a list of ids. parse takes loose text without
 * failing and format writes the plain form, so one after the other tidies a text: " 7,,12x"
 * becomes "7,12".
 */
#include "map/LinkedIds.h"

#include <climits>

namespace linked_ids {

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The leading integer of a piece, as a C library's atoi reads it, clamped to int.
int leadingInt(std::string_view piece) {
    size_t i = 0;
    while (i < piece.size() && isBlank(piece[i])) ++i;
    bool negative = false;
    // Takes one sign at most: "--5" meets a second sign where a digit is expected and reads as 0.
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    long long value = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
        value = value * 10 + (piece[i] - '0');
        // Capped after each digit, so a long run of digits cannot overflow the multiplication. The
        // cap is one above INT_MAX because its negative is exactly INT_MIN.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}
}  // namespace

std::vector<int> parse(std::string_view text) {
    std::vector<int> ids;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        // With no comma left, comma is npos and substr takes the rest as the last piece.
        const std::string_view piece = text.substr(0, comma);
        if (!piece.empty()) ids.push_back(leadingInt(piece));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return ids;
}

std::string format(const std::vector<int>& ids) {
    std::string out;
    for (int id : ids) {
        if (!out.empty()) out += ',';
        out += std::to_string(id);
    }
    return out;
}

}  // namespace linked_ids
