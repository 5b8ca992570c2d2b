#include "hierarchy/HierarchyImport.h"

#include "hierarchy/HierarchyText.h"

HierarchyImport parseCSVString(std::string_view text) {
    namespace ht = hierarchy_text;
    HierarchyImport result;
    const std::vector<std::string_view> lines = ht::splitLines(ht::skipByteOrderMark(text));
    if (lines.empty()) {
        result.status = HierarchyImport::Status::NoLine;
        return result;
    }
    result.firstLine = std::string(lines.front());
    if (!ht::isImportHeader(lines.front())) {
        result.status = HierarchyImport::Status::NotAHeader;
        return result;
    }
    if (lines.size() == 1) {
        result.status = HierarchyImport::Status::NoRecord;
        return result;
    }
    const HierarchyRecord root = parseRecord(lines[1]);
    if (!hasUsableRootPosition(root)) {
        result.status = HierarchyImport::Status::UnusableRootPos;
        return result;
    }
    result.lines.reserve(lines.size() - 1);
    result.records.reserve(lines.size() - 1);
    for (size_t i = 1; i < lines.size(); ++i) {
        result.lines.emplace_back(lines[i]);
        result.records.push_back(i == 1 ? root : parseRecord(lines[i]));
    }
    result.status = HierarchyImport::Status::Accepted;
    return result;
}
