// Any bytes as an OPML or mind-map XML file: the readers must neither crash nor hang, an outline
// they accept must be a tree in pre-order whose cross-links name its own nodes, and writing it
// again and reading that back must give the same tree.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "hierarchy/MapFileImport.h"
#include "hierarchy/MindMapXml.h"
#include "hierarchy/OpmlFormat.h"

namespace {
void check(bool holds) {
    if (!holds) __builtin_trap();
}

void checkOutline(const OutlineRead& read) {
    if (!read.ok) {
        check(!read.reason.empty());
        return;
    }
    const auto& nodes = read.outline.nodes;
    check(!nodes.empty() && nodes.front().parent == -1);
    for (size_t i = 1; i < nodes.size(); ++i)
        check(nodes[i].parent >= 0 && static_cast<size_t>(nodes[i].parent) < i);
    for (const OutlineNode& n : nodes) {
        for (const int t : n.linkTargets) check(t >= 0 && static_cast<size_t>(t) < nodes.size());
    }
}

void checkRoundTrip(const OutlineRead& read, std::string (*write)(const MapOutline&),
                    OutlineRead (*readBack)(std::string_view)) {
    if (!read.ok) return;
    const OutlineRead again = readBack(write(read.outline));
    check(again.ok);
    check(again.outline.nodes.size() == read.outline.nodes.size());
    for (size_t i = 0; i < read.outline.nodes.size(); ++i) {
        check(again.outline.nodes[i].parent == read.outline.nodes[i].parent);
        check(again.outline.nodes[i].link == read.outline.nodes[i].link);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const OutlineRead opml = opml_format::read(text);
    checkOutline(opml);
    checkRoundTrip(opml, &opml_format::write, &opml_format::read);
    const OutlineRead mm = mind_map_xml::read(text);
    checkOutline(mm);
    checkRoundTrip(mm, &mind_map_xml::write, &mind_map_xml::read);
    const HierarchyImport read = parseMapFile(text);
    check(read.accepted() == !read.records.empty());
    check(read.extras.empty() || read.extras.size() == read.records.size());
    return 0;
}
