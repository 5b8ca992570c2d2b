#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hierarchy/HierarchyRecord.h"

// The import's reading of a whole hierarchy text: the data lines and their records, root first,
// or why the text is refused. Every refusal is shown with the same message.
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

    Status status = Status::NoLine;
    std::string firstLine;                 // the header as found (for the log)
    std::vector<std::string> lines;        // data lines as in the text, root first; empty when refused
    std::vector<HierarchyRecord> records;  // the same lines read

    bool accepted() const { return status == Status::Accepted; }
};

// Whether a root record's position can give the import its scale factors: both coordinates above
// 0 (positions that are no finite number read as 0).
inline bool hasUsableRootPosition(const HierarchyRecord& root) {
    return root.posX > 0 && root.posY > 0;
}

// Reads text as the import does: a leading byte-order mark skipped, cut into lines with empty
// lines dropped, the first line tested as the header and the root record tested for a usable
// position. Nothing is read from a refused text.
HierarchyImport parseCSVString(std::string_view text);
