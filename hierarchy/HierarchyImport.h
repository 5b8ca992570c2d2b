#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hierarchy/HierarchyImportLimits.h"
#include "hierarchy/HierarchyRecord.h"

// What a record carries beyond its fields, from files that have it (the outline formats).
struct ImportExtra {
    int icon = 0;
    bool folded = false;
    std::vector<size_t> links;  // indices of the records it is cross-linked to
};

// The import's reading of a whole hierarchy text: the data lines and their records, root first,
// or why the text is refused. Every refusal is shown with the same message and its reason.
struct HierarchyImport {
    enum class Status {
        Accepted,
        NoLine,           // empty, or only line breaks
        NotAHeader,       // the first line is none of the accepted headers
        NoRecord,         // a header and nothing else
        UnusableRootPos,  // the root's PosX or PosY is not above 0: it gives no scale
    };

    static constexpr const char* kInvalidFormatTitle = "Invalid format";
    static constexpr const char* kInvalidFormatMessage =
        "Please check the format of the csv file you are tring to import.";

    static constexpr const char* kUnplacedTitle = "Import";
    // Said when records had no parent in the file: "3 records ..." (or "1 record ...").
    static std::string unplacedMessage(size_t count);

    Status status = Status::NoLine;
    std::string firstLine;  // the header as found (for the log)
    std::string reason;     // why the text is refused: the line, and what was expected there
    // Data lines root first, each one record in the app's own form (fields without quoting, a
    // comma inside as the comma code, but line breaks kept); empty when refused.
    std::vector<std::string> lines;
    std::vector<HierarchyRecord> records;  // the same lines read
    std::vector<ImportExtra> extras;       // one per record, or empty when the file has none
    char separator = ',';
    size_t recoveredIds = 0;     // ids a spreadsheet had shortened, put right
    size_t unplacedRecords = 0;  // records whose parent is no earlier record: hung under the root
    // Every record of the text, also those past the most it reads (which are counted, not read).
    size_t recordsInText = 0;

    bool accepted() const { return status == Status::Accepted; }
    // The refusal as shown: the message, and the reason on a line of its own.
    std::string refusalMessage() const;
};

// Whether a root record's position can give the import its scale factors: both coordinates above
// 0 (positions that are no finite number read as 0).
inline bool hasUsableRootPosition(const HierarchyRecord& root) {
    return root.posX > 0 && root.posY > 0;
}

// Reads text as the import does, as the app writes it or as a spreadsheet saves it: a leading
// byte-order mark and a "sep=X" line skipped; the separator (comma, semicolon or tab) taken from
// the header line, whose names are compared without regard to case and surrounding blanks;
// fields read as CsvTable reads them, columns after the seventh ignored and missing ones empty;
// empty rows dropped; the apostrophe of a guarded text field taken off; shortened ids put right;
// the root record tested for a usable position. Nothing is read from a refused text. Of a text
// with more than maxRecords records only the first maxRecords + 1 are read (enough for the
// record limit to refuse it), the others merely counted, so that a huge text costs no more
// memory than one within the limit.
HierarchyImport parseCSVString(std::string_view text,
                               size_t maxRecords = hierarchy_import_limits::Limits{}.records);
