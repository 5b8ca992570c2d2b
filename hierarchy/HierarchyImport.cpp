#include "hierarchy/HierarchyImport.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "hierarchy/CsvTable.h"
#include "hierarchy/HierarchyIdRecovery.h"
#include "hierarchy/HierarchyText.h"
#include "hierarchy/SpreadsheetGuard.h"

namespace {
namespace ht = hierarchy_text;

constexpr std::array<std::string_view, 7> kColumns = {"id",    "items", "notes", "link",
                                                      "color", "posx",  "posy"};
constexpr std::array<char, 3> kSeparators = {',', ';', '\t'};
constexpr std::string_view kSepLine = "sep=";
constexpr size_t kIdField = 0, kTitleField = 1, kNoteField = 2, kLinkField = 3, kColorField = 4,
                 kPosXField = 5, kPosYField = 6;

std::string lowerTrimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isHeaderRow(const CsvRow& row) {
    if (row.fields.size() < kColumns.size()) return false;
    for (size_t i = 0; i < kColumns.size(); ++i) {
        if (lowerTrimmed(row.fields[i]) != kColumns[i]) return false;
    }
    return true;
}

// A "sep=X" line (as spreadsheets write to name the separator) at the front of text: X, and text
// after the line; 0 when there is none.
char takeSepLine(std::string_view& text) {
    if (text.size() < kSepLine.size() + 1 || lowerTrimmed(text.substr(0, kSepLine.size())) != kSepLine)
        return 0;
    const char sep = text[kSepLine.size()];
    std::string_view rest = text.substr(kSepLine.size() + 1);
    if (!rest.empty() && rest.front() == '"') rest.remove_prefix(1);  // sep=," as some writers quote it
    if (!rest.empty() && rest.front() != '\r' && rest.front() != '\n') return 0;
    if (rest.starts_with("\r\n"))
        rest.remove_prefix(2);
    else if (!rest.empty())
        rest.remove_prefix(1);
    text = rest;
    return sep;
}

std::string_view fieldOf(const CsvRow& row, size_t i) {
    return i < row.fields.size() ? std::string_view(row.fields[i]) : std::string_view();
}

// A text field in the app's form: a comma becomes the comma code; a line break (CR LF, LF or
// CR) stays as one LF.
void appendText(std::string& out, std::string_view field) {
    field = spreadsheet_guard::unguardField(field);
    for (size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == ',') {
            out.append(ht::kCommaCode);
        } else if (c == '\r') {
            out += '\n';
            if (i + 1 < field.size() && field[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
}

// A number field in the app's form: a decimal comma (written by spreadsheets in many locales)
// becomes a point.
void appendNumber(std::string& out, std::string_view field) {
    for (const char c : field) out += c == ',' ? '.' : c;
}

// An ID as the app's own lines can carry it: a quoted field may hold line breaks and commas,
// which no record ID has and which would split the line; they are left out.
std::string idOf(std::string_view field) {
    std::string id;
    id.reserve(field.size());
    for (const char c : field) {
        if (c != '\r' && c != '\n' && c != ',') id += c;
    }
    return id;
}

std::string lineOf(const std::string& id, const CsvRow& row) {
    std::string line = id;
    line += ',';
    appendText(line, fieldOf(row, kTitleField));
    line += ',';
    appendText(line, fieldOf(row, kNoteField));
    line += ',';
    appendText(line, fieldOf(row, kLinkField));
    line += ',';
    appendNumber(line, fieldOf(row, kColorField));
    line += ',';
    appendNumber(line, fieldOf(row, kPosXField));
    line += ',';
    appendNumber(line, fieldOf(row, kPosYField));
    return line;
}

HierarchyImport refuse(HierarchyImport result, HierarchyImport::Status status, std::string reason) {
    result.status = status;
    result.reason = std::move(reason);
    return result;
}
}  // namespace

std::string HierarchyImport::refusalMessage() const {
    return reason.empty() ? std::string(kInvalidFormatMessage) : kInvalidFormatMessage + ("\n" + reason);
}

std::string HierarchyImport::unplacedMessage(size_t count) {
    return std::to_string(count) +
           (count == 1 ? " record has no parent in the file and hangs"
                       : " records have no parent in the file and hang") +
           " under the root.";
}

HierarchyImport parseCSVString(std::string_view text, size_t maxRecords) {
    using Status = HierarchyImport::Status;
    HierarchyImport result;
    text = ht::skipByteOrderMark(text);
    if (text.find_first_not_of("\r\n") == std::string_view::npos) {
        return refuse(result, Status::NoLine, "The file is empty.");
    }
    size_t headerLine = 1;
    const char named = takeSepLine(text);
    if (named) headerLine = 2;
    // Empty lines before the header are skipped, as between records.
    while (!text.empty() && (text.front() == '\r' || text.front() == '\n')) {
        if (text.starts_with("\r\n")) text.remove_prefix(1);
        text.remove_prefix(1);
        ++headerLine;
    }
    // The separator named by a "sep=" line, else the first of kSeparators that splits the header.
    std::string candidates(kSeparators.begin(), kSeparators.end());
    if (named) candidates.assign(1, named);
    std::string_view body;
    size_t bodyLine = 0;
    bool found = false;
    for (const char sep : candidates) {
        const CsvRow header = readFirstCsvRow(text, sep, &body, headerLine, &bodyLine);
        if (isHeaderRow(header)) {
            result.separator = sep;
            found = true;
            break;
        }
    }
    result.firstLine = std::string(text.substr(0, text.find_first_of("\r\n")));
    if (!found) {
        return refuse(result, Status::NotAHeader,
                      "Line " + std::to_string(headerLine) + ": expected the header " +
                          std::string(ht::kHeader) + " (separated by commas, semicolons or tabs).");
    }
    const size_t most = maxRecords < SIZE_MAX ? maxRecords + 1 : maxRecords;
    std::vector<CsvRow> rows = readCsvRows(body, result.separator, bodyLine, most, &result.recordsInText);
    if (rows.empty()) {
        return refuse(result, Status::NoRecord,
                      "Line " + std::to_string(bodyLine) + ": expected the root's record after the header.");
    }
    std::vector<std::string> ids;
    ids.reserve(rows.size());
    for (const CsvRow& row : rows) ids.push_back(idOf(fieldOf(row, kIdField)));
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    const HierarchyRecord root = parseRecord(lineOf(ids.front(), rows.front()));
    if (!hasUsableRootPosition(root)) {
        return refuse(result, Status::UnusableRootPos,
                      "Line " + std::to_string(rows.front().line) +
                          ": expected the root's PosX and PosY as numbers above 0.");
    }
    const IdRecovery recovery = recoverHierarchyIds(ids);
    result.recoveredIds = recovery.recovered;
    result.unplacedRecords = recovery.unplaced;
    result.lines.reserve(rows.size());
    result.records.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        result.lines.push_back(lineOf(ids[i], rows[i]));
        result.records.push_back(parseRecord(result.lines.back()));
    }
    result.status = Status::Accepted;
    return result;
}
