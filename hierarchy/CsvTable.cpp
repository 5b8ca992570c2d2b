/*
 * Splits delimited text into rows of fields with one forward-moving cursor. For each field the
 * cursor tries the quoted reading first and falls back to plain text, and it carries the line
 * number along so that a row knows where it starts. The two public functions each drive a cursor
 * of their own: one collects the rows that hold text, the other stops after a single row and hands
 * back where it stopped.
 */
#include "hierarchy/CsvTable.h"

namespace {
constexpr char kQuote = '"';
constexpr char kCR = '\r';
constexpr char kLF = '\n';

bool isLineEnd(char c) {
    return c == kCR || c == kLF;
}

// Reads rows one at a time from the front of a text.
class CsvCursor {
public:
    CsvCursor(std::string_view text, char separator, size_t firstLine)
        : text_(text), sep_(separator), line_(firstLine) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    std::string_view rest() const { return text_.substr(pos_); }
    size_t line() const { return line_; }

    // Even at the end of the text this gives a row with one empty field, so callers test atEnd()
    // to know when to stop.
    CsvRow next() {
        CsvRow row;
        next(row);
        return row;
    }

    // The next row into row, whose fields' room is used again.
    void next(CsvRow& row) {
        row.line = line_;
        size_t count = 0;
        for (;;) {
            // Fields left from an earlier row are overwritten in place, and the list grows only
            // when this row is longer. A separator at the very end still yields a last empty
            // field: "a," gives "a" and "".
            if (count == row.fields.size()) row.fields.emplace_back();
            field(row.fields[count++]);
            if (atEnd()) break;
            const char c = text_[pos_];
            if (c == sep_) {
                ++pos_;
                continue;
            }
            skipLineEnd();  // c is a line end: field() stops only there or at a separator
            break;
        }
        // Cuts off fields left over from a longer earlier row.
        row.fields.resize(count);
    }

private:
    // Needs pos_ to be on a line end; CR LF is taken as one, so line_ rises once.
    void skipLineEnd() {
        if (text_[pos_] == kCR && pos_ + 1 < text_.size() && text_[pos_ + 1] == kLF) ++pos_;
        ++pos_;
        ++line_;
    }

    void field(std::string& out) {
        out.clear();
        if (pos_ < text_.size() && text_[pos_] == kQuote) {
            if (quotedField(out)) return;
            // The failed attempt may have left part of the text in out; the plain reading starts
            // again at the opening quote and keeps it.
            out.clear();
        }
        const size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != sep_ && !isLineEnd(text_[pos_])) ++pos_;
        out.assign(text_.substr(start, pos_ - start));
    }

    // A quoted field from pos_; false (pos_ and line_ unchanged) when it is not well formed.
    bool quotedField(std::string& out) {
        size_t i = pos_ + 1;
        size_t lines = 0;
        while (i < text_.size()) {
            const char c = text_[i];
            if (c == kQuote) {
                if (i + 1 < text_.size() && text_[i + 1] == kQuote) {
                    out += kQuote;
                    i += 2;
                    continue;
                }
                ++i;
                if (i < text_.size() && text_[i] != sep_ && !isLineEnd(text_[i])) return false;
                pos_ = i;
                line_ += lines;
                return true;
            }
            // Counts a CR LF once, at its LF; a CR counts only when no LF follows.
            if (c == kLF || (c == kCR && (i + 1 >= text_.size() || text_[i + 1] != kLF))) ++lines;
            out += c;
            ++i;
        }
        return false;
    }

    std::string_view text_;
    char sep_;
    size_t pos_ = 0;
    size_t line_;
};

bool isBlankRow(const CsvRow& row) {
    for (const std::string& f : row.fields) {
        if (!f.empty()) return false;
    }
    return true;
}
}  // namespace

std::vector<CsvRow> readCsvRows(std::string_view text, char separator, size_t firstLine, size_t maxRows,
                                size_t* rowCount) {
    std::vector<CsvRow> rows;
    CsvCursor cursor(text, separator, firstLine);
    size_t count = 0;
    // Blank rows do not use up maxRows.
    while (!cursor.atEnd() && count < maxRows) {
        CsvRow row = cursor.next();
        if (isBlankRow(row)) continue;
        rows.push_back(std::move(row));
        ++count;
    }
    if (rowCount) {
        // Beyond the rows kept, one row's room is used over and over.
        CsvRow row;
        while (!cursor.atEnd()) {
            cursor.next(row);
            if (!isBlankRow(row)) ++count;
        }
        *rowCount = count;
    }
    return rows;
}

// Unlike readCsvRows, a blank first row is returned too. Both rest and restLine must be non-null,
// and rest points into text's own characters.
CsvRow readFirstCsvRow(std::string_view text, char separator, std::string_view* rest, size_t firstLine,
                       size_t* restLine) {
    CsvCursor cursor(text, separator, firstLine);
    CsvRow row = cursor.next();
    *rest = cursor.rest();
    *restLine = cursor.line();
    return row;
}
