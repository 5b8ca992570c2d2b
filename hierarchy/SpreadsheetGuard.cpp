/*
 * Rewrites the text fields of comma-separated records so that a spreadsheet shows them as text,
 * and takes the apostrophe off again on reading. guardText copies the header as it is, splits each
 * later line at its commas and sends fields 1 to 3, counted from 0, through the same routine as
 * guardField. Splitting this way relies on fields that hold no comma.
 */
#include "hierarchy/SpreadsheetGuard.h"

namespace spreadsheet_guard {

namespace {
constexpr char kQuote = '"';
constexpr size_t kFirstTextField = 1, kLastTextField = 3;  // Items, Notes, Link

bool startsFormula(char c) {
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// The first character picks the case: =1 becomes '=1, and "a" becomes """a""". An empty field
// stays empty.
void appendGuarded(std::string& out, std::string_view field) {
    if (field.empty()) return;
    if (startsFormula(field.front()) || field.front() == kApostrophe) {
        out += kApostrophe;
        out.append(field);
    } else if (field.front() == kQuote) {
        out += kQuote;
        for (const char c : field) {
            if (c == kQuote) out += kQuote;
            out += c;
        }
        out += kQuote;
    } else {
        out.append(field);
    }
}
}  // namespace

std::string guardField(std::string_view field) {
    std::string out;
    appendGuarded(out, field);
    return out;
}

std::string_view unguardField(std::string_view field) {
    // The second character is checked too, so 'tis from another program keeps its apostrophe,
    // while ''tis becomes 'tis.
    if (field.size() >= 2 && field.front() == kApostrophe &&
        (startsFormula(field[1]) || field[1] == kApostrophe)) {
        field.remove_prefix(1);
    }
    return field;
}

std::string guardText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    const size_t headerEnd = text.find('\n');
    if (headerEnd == std::string_view::npos) return std::string(text);
    out.append(text.substr(0, headerEnd + 1));
    size_t pos = headerEnd + 1;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        size_t from = 0;
        // The bound includes the line's size so that an empty field after a last comma is visited.
        for (size_t field = 0; from <= line.size(); ++field) {
            size_t comma = line.find(',', from);
            if (comma == std::string_view::npos) comma = line.size();
            const std::string_view value = line.substr(from, comma - from);
            if (field >= kFirstTextField && field <= kLastTextField)
                appendGuarded(out, value);
            else
                out.append(value);
            if (comma == line.size()) break;
            out += ',';
            from = comma + 1;
        }
        if (end < text.size()) out += '\n';
        pos = end + 1;
    }
    return out;
}

}  // namespace spreadsheet_guard
