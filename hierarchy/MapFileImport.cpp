/*
 * Takes the text of a map file and gives back hierarchy records. parseMapFile picks the format
 * with kindOf: a hierarchy text goes straight to parseCSVString, while OPML and mind-map XML are
 * read into a MapOutline, which importOutline turns into record lines. Each of those lines is read
 * again by parseRecord, so an outline node gets its record the same way a line of text does.
 * Lines, records and extras grow in step, one entry per node, and the links in extras are indices
 * into that order.
 */
#include "hierarchy/MapFileImport.h"

#include <charconv>
#include <string>

#include "hierarchy/HierarchyText.h"
#include "hierarchy/MindMapXml.h"
#include "hierarchy/OpmlFormat.h"

namespace {
namespace ht = hierarchy_text;

enum class Kind { Csv, Opml, MindMap };

// The kind of a file from its first element: "<opml" or "<map"; anything else is a hierarchy text.
Kind kindOf(std::string_view text) {
    text = ht::skipByteOrderMark(text);
    size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string_view::npos || text[i] != '<') return Kind::Csv;
    // Past the declaration, comments and a doctype to the first element.
    while (i != std::string_view::npos && i < text.size()) {
        i = text.find('<', i);
        if (i == std::string_view::npos || i + 1 >= text.size()) break;
        const char next = text[i + 1];
        if (next == '?' || next == '!') {
            // Steps off this '<' so that the next find reaches a later one; without it the loop
            // would stay here.
            ++i;
            continue;
        }
        const std::string_view name = text.substr(i + 1);
        if (name.starts_with("opml")) return Kind::Opml;
        if (name.starts_with("map")) return Kind::MindMap;
        break;
    }
    return Kind::Csv;
}

// Unlike encodeField, this keeps an LF, because the finished line goes to parseRecord whole and is
// not cut at line breaks here. A CR is dropped, so CR LF leaves one LF.
void appendText(std::string& out, const std::string& text) {
    for (const char c : text) {
        if (c == ',')
            out.append(ht::kCommaCode);
        else if (c != '\r')
            out += c;
    }
}

void appendFloat(std::string& out, float v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    out.append(buf, res.ptr);
}
}  // namespace

HierarchyImport importOutline(const MapOutline& outline, ScreenCentre centre) {
    HierarchyImport result;
    if (outline.nodes.empty()) {
        result.status = HierarchyImport::Status::NoRecord;
        result.reason = "The file holds no node.";
        return result;
    }
    std::vector<std::string> ids(outline.nodes.size());
    std::vector<size_t> childCount(outline.nodes.size(), 0);
    result.lines.reserve(outline.nodes.size());
    result.extras.reserve(outline.nodes.size());
    for (size_t i = 0; i < outline.nodes.size(); ++i) {
        const OutlineNode& n = outline.nodes[i];
        // A parent counts only when it comes earlier in the list, since its id must already be set
        // to build the child's.
        const bool hasParent = i > 0 && n.parent >= 0 && static_cast<size_t>(n.parent) < i;
        if (hasParent) {
            const size_t p = static_cast<size_t>(n.parent);
            // The count is kept per parent: the second child of "1" is "1.2", and the first child
            // of that node is "1.2.1".
            ids[i] = ids[p] + "." + std::to_string(++childCount[p]);
        } else {
            ids[i] =
                i == 0 ? "1" : "1." + std::to_string(++childCount[0]);  // a second root hangs under the first
        }
        std::string line = ids[i] + ",";
        appendText(line, n.title);
        line += ',';
        appendText(line, n.note);
        line += ',';
        appendText(line, n.link);
        line += ',';
        if (n.color) line += std::to_string(*n.color);
        line += ',';
        float x = n.x, y = n.y;
        bool placed = n.hasPosition;
        // Written as !(x > 0) so that a NaN also sends the root to the centre, as 0 and negative
        // values do.
        if (i == 0 && (!placed || !(x > 0) || !(y > 0))) {
            x = centre.x;
            y = centre.y;
            placed = true;
        }
        // Without a place both fields stay empty but their commas are still written, as in
        // "1.1,Title,,,,,", so the fields keep their order.
        if (placed) appendFloat(line, x);
        line += ',';
        if (placed) appendFloat(line, y);
        result.lines.push_back(std::move(line));
        result.records.push_back(parseRecord(result.lines.back()));
        ImportExtra extra;
        extra.icon = n.icon;
        extra.folded = n.folded;
        for (const int t : n.linkTargets) {
            // Targets outside the node list and links from a node to itself are dropped.
            if (t >= 0 && static_cast<size_t>(t) < outline.nodes.size() && static_cast<size_t>(t) != i)
                extra.links.push_back(static_cast<size_t>(t));
        }
        result.extras.push_back(std::move(extra));
    }
    result.firstLine = outline.name;
    result.status = HierarchyImport::Status::Accepted;
    return result;
}

HierarchyImport parseMapFile(std::string_view text, ScreenCentre centre) {
    const Kind kind = kindOf(text);
    if (kind == Kind::Csv) return parseCSVString(text);
    OutlineRead read = kind == Kind::Opml ? opml_format::read(text) : mind_map_xml::read(text);
    if (!read.ok) {
        HierarchyImport refused;
        refused.status = HierarchyImport::Status::NotAHeader;
        refused.reason = read.reason;
        return refused;
    }
    if (kind == Kind::MindMap) {
        // Places beside the parents, from a root at the centre.
        MapOutline& map = read.outline;
        // A successful read holds at least the root, so front() exists. With the root at 512, 384
        // and a centre of 400, 300 the shift is -112, -84, and a child at 600, 350 moves to 488,
        // 266.
        const float dx = centre.x - map.nodes.front().x, dy = centre.y - map.nodes.front().y;
        for (OutlineNode& n : map.nodes) {
            if (!n.hasPosition) continue;
            n.x += dx;
            n.y += dy;
        }
    }
    return importOutline(read.outline, centre);
}
