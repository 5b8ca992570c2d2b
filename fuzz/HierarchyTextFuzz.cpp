// Any bytes as a hierarchy text (as the app or a spreadsheet writes it): the import's reading,
// the Star Tree's line rule and the record rules must neither crash nor hang, and what they give
// must hold the readers' promises. Every
// record read is also written again and read back, which must give the same fields, and the bytes
// as one title must encode as the plain comma replacement plus line breaks as spaces would.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "hierarchy/HierarchyImport.h"
#include "hierarchy/HierarchyRecord.h"
#include "hierarchy/HierarchyText.h"
#include "theme/ThemeTable.h"

namespace {
namespace ht = hierarchy_text;

void check(bool holds) {
    if (!holds) __builtin_trap();
}

// The field encoding done the long way: the comma replacement, then each line break a space.
std::string referenceEncode(std::string_view text) {
    const std::string coded = ht::replaceStrWith(std::string(text), ",", "~!#");
    std::string out;
    for (size_t i = 0; i < coded.size(); ++i) {
        if (coded[i] == '\r' && i + 1 < coded.size() && coded[i + 1] == '\n') continue;
        out += (coded[i] == '\r' || coded[i] == '\n') ? ' ' : coded[i];
    }
    return out;
}

bool usablePosition(float v) {
    return std::isfinite(v);
}

// Invariants of one record as any reader gets it, and its trip through the writer.
void checkRecord(const HierarchyRecord& r) {
    check(!r.color || theme_table::isValidColor(*r.color));
    check(usablePosition(r.posX) && usablePosition(r.posY));
    check(r.id.find(',') == std::string::npos);
    check(parentIdOf(r.id).size() <= r.id.size());

    std::string line;
    ht::appendRecord(line, r.id, r.title, r.note, r.link, r.color.value_or(theme_table::kRootColor), r.posX,
                     r.posY, "");
    check(line.find('\n') == std::string::npos);
    const HierarchyRecord back = parseRecord(line);
    check(back.id == r.id);
    check(back.title == ht::decodeField(ht::encodeField(r.title)));
    check(back.note == ht::decodeField(ht::encodeField(r.note)));
    check(back.link == ht::decodeField(ht::encodeField(r.link)));
    check(back.color == r.color.value_or(theme_table::kRootColor));
    // Six decimals: the position comes back within rounding of the float.
    check(std::fabs(back.posX - r.posX) <= 1e-6f * std::fmax(1.0f, std::fabs(r.posX)) + 5e-7f);
    check(std::fabs(back.posY - r.posY) <= 1e-6f * std::fmax(1.0f, std::fabs(r.posY)) + 5e-7f);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const HierarchyImport read = parseCSVString(text);
    check(read.lines.size() == read.records.size());
    if (read.accepted()) {
        check(!read.records.empty());
        check(!read.firstLine.empty());
        check(read.records.front().posX > 0 && read.records.front().posY > 0);
        check(read.unplacedRecords < read.records.size() && read.recoveredIds < read.records.size());
        // Each line handed on reads back as its record (notes may keep their line breaks).
        for (size_t i = 0; i < read.lines.size(); ++i) {
            const HierarchyRecord again = parseRecord(read.lines[i]);
            check(again.id == read.records[i].id && again.title == read.records[i].title &&
                  again.note == read.records[i].note && again.link == read.records[i].link);
        }
    } else {
        check(read.records.empty());
    }
    for (const HierarchyRecord& r : read.records) checkRecord(r);

    // The bytes as a title: one line, and the same as the long way.
    const std::string encoded = ht::encodeField(text);
    check(encoded.find_first_of("\r\n,") == std::string::npos);
    check(encoded == referenceEncode(text));

    // The Star Tree's reading of the same bytes.
    const auto lines = ht::splitStarTreeLines(text);
    for (size_t i = 1; i < lines.size(); ++i) checkRecord(parseRecord(lines[i]));
    return 0;
}
