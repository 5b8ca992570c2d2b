/*
 * Writes a MapOutline as OPML and reads one back, with the nesting of the elements standing for
 * the parent index. write first marks the nodes that links point to, because such a target may be
 * written before the node that links to it. read walks the elements in pre-order with an explicit
 * stack, keeps the link texts unresolved, and looks up their ids once all nodes are in the list.
 * When read gives up, ok stays false and reason says why.
 */
#include "hierarchy/OpmlFormat.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "hierarchy/OutlineXml.h"

namespace opml_format {

namespace {
constexpr const char* kPrefix = "iw:";

// Used for writing only, where the prefix must match the xmlns:iw declaration; reading takes its
// prefix from prefixIn.
std::string attr(const char* name) {
    return std::string(kPrefix) + name;
}

// Without a precision, to_chars gives the shortest text that reads back as the same float, such as
// "0.1", so positions survive a round trip exactly.
std::string number(float v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// from_chars takes no leading white space or plus sign and ignores text after the number, so
// "12px" gives 12. "inf" and "nan" are parsed but then refused by isfinite, so out may have
// changed even when the result is false.
bool parseFloat(const char* s, float& out) {
    const char* end = s + std::strlen(s);
    return *s && std::from_chars(s, end, out).ec == std::errc() && std::isfinite(out);
}

// The namespace prefix a document gives to this app's namespace ("iw" unless it says otherwise).
std::string prefixIn(const pugi::xml_node& opml) {
    // Looks at the declarations on the given element only. The six characters of "xmlns:" are cut
    // off, so a file that declares "xmlns:foo" for this namespace gives "foo:".
    for (const pugi::xml_attribute& a : opml.attributes()) {
        const std::string name = a.name();
        if (name.rfind("xmlns:", 0) == 0 && std::strcmp(a.value(), kNamespace) == 0)
            return name.substr(6) + ":";
    }
    return kPrefix;
}
}  // namespace

std::string write(const MapOutline& outline) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node opml = doc.append_child("opml");
    opml.append_attribute("version") = "2.0";
    opml.append_attribute("xmlns:iw") = kNamespace;
    opml.append_child("head").append_child("title").text() = outline.name.c_str();
    pugi::xml_node body = opml.append_child("body");
    std::vector<bool> linked(outline.nodes.size(), false);
    for (const OutlineNode& n : outline.nodes) {
        for (const int t : n.linkTargets) {
            if (t >= 0 && static_cast<size_t>(t) < linked.size()) linked[static_cast<size_t>(t)] = true;
        }
    }
    std::vector<pugi::xml_node> elementOf(outline.nodes.size());
    for (size_t i = 0; i < outline.nodes.size(); ++i) {
        const OutlineNode& n = outline.nodes[i];
        // A node without an earlier parent goes directly into the body. A second root therefore
        // becomes another top outline, and read would put both under a new root.
        const bool hasParent = n.parent >= 0 && static_cast<size_t>(n.parent) < i;
        pugi::xml_node e =
            (hasParent ? elementOf[static_cast<size_t>(n.parent)] : body).append_child("outline");
        elementOf[i] = e;
        e.append_attribute("text") = n.title.c_str();
        if (!n.note.empty()) e.append_attribute("_note") = n.note.c_str();
        if (!n.link.empty()) {
            e.append_attribute("type") = "link";
            e.append_attribute("url") = n.link.c_str();
        }
        // The id is the node's index, the same number the links attribute lists. Nodes that
        // neither link nor are linked to get none.
        if (linked[i] || !n.linkTargets.empty())
            e.append_attribute(attr("id").c_str()) = static_cast<unsigned>(i);
        if (n.color) e.append_attribute(attr("color").c_str()) = *n.color;
        if (n.icon > 0) e.append_attribute(attr("icon").c_str()) = n.icon;
        if (n.folded) e.append_attribute(attr("folded").c_str()) = "true";
        if (n.hasPosition) {
            e.append_attribute(attr("x").c_str()) = number(n.x).c_str();
            e.append_attribute(attr("y").c_str()) = number(n.y).c_str();
        }
        if (!n.linkTargets.empty()) {
            std::string ids;
            // Targets 2 and 5 are written as "2 5"; read splits the text at the spaces.
            for (const int t : n.linkTargets) {
                if (!ids.empty()) ids += ' ';
                ids += std::to_string(t);
            }
            e.append_attribute(attr("links").c_str()) = ids.c_str();
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

OutlineRead read(std::string_view text) {
    OutlineRead result;
    pugi::xml_document doc;
    if (!outline_xml::load(text, doc, result.reason)) return result;
    const pugi::xml_node opml = doc.child("opml");
    const pugi::xml_node body = opml.child("body");
    if (!opml || !body) {
        result.reason = "Line 1: expected an <opml> document with a <body>.";
        return result;
    }
    const std::string p = prefixIn(opml);
    const auto own = [&](const pugi::xml_node& e, const char* name) {
        // A missing attribute comes back as a null handle, which pugixml reads as "", 0 or false,
        // so the callers need no check of their own unless absence means something different.
        return e.attribute((p + name).c_str());
    };
    MapOutline& map = result.outline;
    map.name = outline_xml::textOf(opml.child("head").child("title"));
    std::vector<pugi::xml_node> tops;
    for (const pugi::xml_node& e : body.children("outline")) tops.push_back(e);
    if (tops.empty()) {
        result.reason = "The file's <body> holds no <outline>.";
        return result;
    }
    struct Pending {
        pugi::xml_node element;
        int parent;
        size_t depth;
    };
    std::vector<Pending> stack;
    if (tops.size() > 1) {
        // Several top outlines: a root of their own, named after the file.
        OutlineNode root;
        root.title = map.name;
        map.nodes.push_back(root);
        // The added root is node 0, so the top outlines get parent 0 and depth 1. They are pushed
        // in reverse so that the first is popped first.
        for (auto it = tops.rbegin(); it != tops.rend(); ++it) stack.push_back({*it, 0, 1});
    } else {
        stack.push_back({tops.front(), -1, 0});
    }
    std::unordered_map<std::string, int> indexOfId;
    std::vector<std::string> linkTexts;
    while (!stack.empty()) {
        const Pending at = stack.back();
        stack.pop_back();
        // The added root is already in map.nodes, so it counts towards the node limit too.
        result.reason = outline_xml::limitBroken(at.depth, map.nodes.size(), "outline", "entries");
        if (!result.reason.empty()) return result;
        const pugi::xml_node e = at.element;
        OutlineNode n;
        n.parent = at.parent;
        n.title = e.attribute("text").value();
        n.note = e.attribute("_note").value();
        n.link = e.attribute("url").value();
        if (n.link.empty()) n.link = e.attribute("htmlUrl").value();
        // Set only when the attribute is there, so that colour 0 stays distinct from no colour.
        if (const auto c = own(e, "color")) n.color = c.as_int();
        n.icon = own(e, "icon").as_int();
        n.folded = own(e, "folded").as_bool();
        float x = 0, y = 0;
        // Both coordinates have to parse; with only one the node stays without a place.
        if (parseFloat(own(e, "x").value(), x) && parseFloat(own(e, "y").value(), y)) {
            n.hasPosition = true;
            n.x = x;
            n.y = y;
        }
        const int index = static_cast<int>(map.nodes.size());
        // The first node to use an id keeps it; a later duplicate does not take over its links.
        if (const auto id = own(e, "id")) indexOfId.emplace(id.value(), index);
        linkTexts.emplace_back(own(e, "links").value());
        map.nodes.push_back(std::move(n));
        std::vector<pugi::xml_node> kids;
        for (const pugi::xml_node& k : e.children("outline")) kids.push_back(k);
        // index is passed on as the parent of the children, and the reverse order makes the first
        // child the next one read.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({*it, index, at.depth + 1});
    }
    // Cross-links name ids given in the file; ids that name nothing are dropped.
    const size_t offset = map.nodes.size() - linkTexts.size();
    // An added root has no link text, so then offset is 1 and linkTexts[0] belongs to node 1. With
    // a single top outline offset is 0.
    for (size_t i = 0; i < linkTexts.size(); ++i) {
        std::istringstream ids(linkTexts[i]);
        std::string id;
        while (ids >> id) {
            // A link from a node to itself is kept here; importOutline drops it later.
            if (const auto it = indexOfId.find(id); it != indexOfId.end())
                map.nodes[offset + i].linkTargets.push_back(it->second);
        }
    }
    // At least one node exists by now, since the stack started with a top outline. A head title,
    // when present, takes priority over the root's title.
    if (map.name.empty()) map.name = map.nodes.front().title;
    result.ok = true;
    return result;
}

}  // namespace opml_format
