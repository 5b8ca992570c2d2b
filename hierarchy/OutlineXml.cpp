/*
 * Parses outline text into a pugixml tree and gives the readers two helpers for walking it. load
 * checks the size, parses, and then looks for a document type declaration, leaving the first
 * problem it meets in reason. textOf flattens a subtree into plain lines, and limitBroken turns an
 * exceeded limit into a message. Nothing is kept between calls.
 */
#include "hierarchy/OutlineXml.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "hierarchy/MapOutline.h"

namespace outline_xml {

namespace {
size_t lineAt(std::string_view text, ptrdiff_t offset) {
    const size_t end = std::min(text.size(), static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)));
    return 1 +
           static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(end), '\n'));
}

bool isBlock(const char* name) {
    return std::strcmp(name, "p") == 0 || std::strcmp(name, "br") == 0 || std::strcmp(name, "div") == 0 ||
           std::strcmp(name, "li") == 0;
}

std::string trimmedLines(const std::string& text) {
    std::string out;
    size_t from = 0;
    // The test includes the text's size so that an empty last piece gets its turn; from then
    // becomes size + 1 and ends the loop.
    while (from <= text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        const size_t a = line.find_first_not_of(" \t\r");
        const size_t b = line.find_last_not_of(" \t\r");
        line = a == std::string::npos ? std::string() : line.substr(a, b - a + 1);
        // Blank lines vanish here, so the result neither starts nor ends with a line break.
        if (!line.empty()) {
            if (!out.empty()) out += '\n';
            out += line;
        }
        from = end + 1;
    }
    return out;
}
}  // namespace

bool load(std::string_view text, pugi::xml_document& doc, std::string& reason) {
    if (text.size() > kMaxOutlineBytes) {
        reason = "The file is larger than " + std::to_string(kMaxOutlineBytes >> 20) + " MB.";
        return false;
    }
    // parse_doctype keeps the declaration as a node, so that it can be refused below.
    const unsigned options = pugi::parse_default | pugi::parse_doctype;
    const pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!result) {
        reason = "Line " + std::to_string(lineAt(text, result.offset)) + ": expected well-formed XML (" +
                 result.description() + ").";
        return false;
    }
    for (const pugi::xml_node& n : doc.children()) {
        if (n.type() == pugi::node_doctype) {
            reason = "Line 1: expected no document type declaration: its entities are not read.";
            return false;
        }
    }
    return true;
}

std::string textOf(const pugi::xml_node& node) {
    // Iterative: a note may nest as deeply as the file does.
    std::string out;
    std::vector<pugi::xml_node> stack{node};
    while (!stack.empty()) {
        const pugi::xml_node n = stack.back();
        stack.pop_back();
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            std::string chunk = n.value();
            // Line breaks in the source are mere spacing; the breaks that count come from block
            // elements.
            std::replace(chunk.begin(), chunk.end(), '\n', ' ');
            out += chunk;
            continue;
        }
        if (n.type() != pugi::node_element && n.type() != pugi::node_document) continue;
        if (n.type() == pugi::node_element && isBlock(n.name())) out += '\n';
        if (stack.size() > kMaxOutlineDepth * 4) continue;
        std::vector<pugi::xml_node> kids(n.begin(), n.end());
        // Pushed last to first, so that the first child is popped next and the text keeps document
        // order.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return trimmedLines(out);
}

std::string limitBroken(size_t depth, size_t taken, const char* what, const char* items) {
    if (depth > kMaxOutlineDepth)
        return std::string("The ") + what + " is nested more than " + std::to_string(kMaxOutlineDepth) +
               " levels deep.";
    // The node about to be taken is not in taken yet, so equality already refuses it, whereas
    // depth is that node's own and may equal its limit.
    if (taken >= kMaxOutlineNodes)
        return std::string("The ") + what + " has more than " + std::to_string(kMaxOutlineNodes) + " " +
               items + ".";
    return {};
}

}  // namespace outline_xml
