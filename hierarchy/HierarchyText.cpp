/*
 * Writes nodes as the lines of a hierarchy text and cuts such a text back into lines and fields.
 * appendRecord appends to the caller's string and sends the title, note and link through
 * appendEncodedField; decodeField puts the commas back. The two splitters do not remove a
 * byte-order mark, so skipByteOrderMark has to run before them. They return views into the text
 * they were given, which must outlive the result.
 */
#include "hierarchy/HierarchyText.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace hierarchy_text {

namespace {
constexpr std::string_view kLineBreakSpace = " ";
constexpr std::string_view kStarTreeEnd = " ";
constexpr char kLF = '\n';
constexpr char kCR = '\r';
constexpr int kDecimals = 6;

void appendNumber(std::string& out, double value) {
    // Room for any double in fixed notation (309 digits before the point).
    char buf[400];
    // to_chars ignores the locale, so the decimal point cannot become a comma and split the
    // record. 1.5 gives "1.500000".
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, kDecimals);
    if (res.ec == std::errc()) out.append(buf, res.ptr);
}
}  // namespace

std::string replaceStrWith(std::string text, std::string_view search, std::string_view replacement) {
    if (search.empty()) return text;
    const bool selfMatching = replacement.find(search) != std::string_view::npos;
    // Text before a replacement held no match, so a search from the start can first match where
    // the new text could complete one: search.size() - 1 characters before it.
    size_t at = text.find(search);
    while (at != std::string::npos) {
        text.replace(at, search.size(), replacement);
        // Stepping back finds matches made by the replacement: with "ab" replaced by nothing,
        // "aabb" becomes "ab" after the match at 1, and the search from 0 finds the new one. min
        // keeps the step from going below the start.
        const size_t from = selfMatching ? at + replacement.size() : at - std::min(at, search.size() - 1);
        at = text.find(search, from);
    }
    return text;
}

std::string encodeField(std::string_view text) {
    std::string out;
    appendEncodedField(out, text);
    return out;
}

// One pass gives what replaceStrWith(text, kComma, kCommaCode) gives: the code holds no comma, so
// no replacement can complete a new match.
void appendEncodedField(std::string& out, std::string_view text) {
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != kComma.front() && c != kCR && c != kLF) continue;
        out.append(text.substr(from, i - from));
        if (c == kComma.front()) {
            out.append(kCommaCode);
        } else {
            out.append(kLineBreakSpace);
            if (c == kCR && i + 1 < text.size() && text[i + 1] == kLF) ++i;  // CR LF: one break
        }
        // Set after i may have passed the LF of a CR LF, so that LF is not copied with the next
        // run.
        from = i + 1;
    }
    out.append(text.substr(from));
}

std::string decodeField(std::string_view field) {
    return replaceStrWith(std::string(field), kCommaCode, kComma);
}

void appendRecord(std::string& out, std::string_view id, std::string_view title, std::string_view note,
                  std::string_view link, int color, double x, double y, std::string_view terminator) {
    out.append(id).append(kComma);
    appendEncodedField(out, title);
    out.append(kComma);
    appendEncodedField(out, note);
    out.append(kComma);
    appendEncodedField(out, link);
    out.append(kComma);
    // An int takes at most 11 characters with its sign, so this conversion cannot run out of room.
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, color);
    out.append(buf, res.ptr).append(kComma);
    appendNumber(out, x);
    out.append(kComma);
    appendNumber(out, y);
    out.append(terminator);
}

std::string_view skipByteOrderMark(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    return text;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find(kLF);
        const std::string_view line = text.substr(0, end);
        if (!line.empty()) lines.push_back(line);
        if (end == std::string_view::npos) break;
        // When the text ends with an LF this leaves it empty, and the loop stops without an extra
        // line.
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<std::string_view> splitStarTreeLines(std::string_view text) {
    std::vector<std::string_view> lines;
    // The test looks at all that is left, not at one line: "a\n " gives only "a", while a line " "
    // followed by an LF is kept.
    while (!text.empty() && text != kStarTreeEnd) {
        const size_t end = text.find(kLF);
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool isImportHeader(std::string_view line) {
    return std::find(kImportHeaders.begin(), kImportHeaders.end(), line) != kImportHeaders.end();
}

}  // namespace hierarchy_text
