#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A delimited text as spreadsheets and CSV libraries write it: fields split at the separator,
// a field that starts with a quote runs to the closing quote ("" inside is one quote, and
// separators and line breaks inside are text), rows end at CR LF, LF or a lone CR.
// A quote inside an unquoted field is text. A quoted field whose closing quote is followed by
// anything but a separator or a line end, or that is never closed, is read again as unquoted
// text up to the next separator or line end, so that a title that merely starts with a quote
// (as older exports wrote it) does not swallow the rest of the file.
struct CsvRow {
    std::vector<std::string> fields;
    size_t line = 0;  // the text line (from 1) on which the row starts
};

// Reads rows from text with this separator. Rows with no text at all (an empty line, or only
// separators) are dropped. firstLine is the number given to the text's first line. At most
// maxRows rows are kept; the rows beyond are read one at a time and let go, and with rowCount
// every row is counted there, kept or not.
std::vector<CsvRow> readCsvRows(std::string_view text, char separator, size_t firstLine = 1,
                                size_t maxRows = SIZE_MAX, size_t* rowCount = nullptr);

// The first row of text (as readCsvRows reads it), the rest of the text after it and the number
// of the line that rest starts on.
CsvRow readFirstCsvRow(std::string_view text, char separator, std::string_view* rest, size_t firstLine,
                       size_t* restLine);
