/*
 * Converts a MapOutline to mind-map XML and back, where nesting replaces the parent index and a
 * place is a distance from the parent. write hangs each element under its parent's element, so a
 * parent has to come before its children in the list. read walks the elements with a stack of its
 * own instead of recursion and appends nodes in pre-order; it gathers cross-links by ID on the way
 * and turns them into indices after the walk. Both directions pass a branch's side down from the
 * root's children, because the side decides the sign of HGAP.
 */
#include "hierarchy/MindMapXml.h"

#include <cmath>
#include <cstring>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "hierarchy/OutlineStyle.h"
#include "hierarchy/OutlineXml.h"

namespace mind_map_xml {

namespace {
constexpr const char* kFormatVersion = "1.0.1";
// Where the file gives no place for the root, it stands at the centre of a 1024 x 768 screen.
constexpr float kRootX = 512, kRootY = 384;

// Node 0 is "ID_1". The ID attribute and the arrowlink DESTINATION both come from here, which is
// what makes them match.
std::string idOf(size_t i) {
    return "ID_" + std::to_string(i + 1);
}

// Each line of the note becomes one <p>, and an empty line in between becomes an empty <p>. An LF
// at the very end adds no further paragraph.
void appendNote(pugi::xml_node e, const std::string& note) {
    pugi::xml_node rich = e.append_child("richcontent");
    rich.append_attribute("TYPE") = "NOTE";
    pugi::xml_node html = rich.append_child("html");
    html.append_child("head");
    pugi::xml_node body = html.append_child("body");
    std::istringstream lines(note);
    std::string line;
    while (std::getline(lines, line)) body.append_child("p").text() = line.c_str();
}

// Takes the leading number and ignores what follows, so "-87.0 px" gives -87. The bound of 1e7
// keeps the rounded value well inside an int. On false, out is left as it was, which lets the
// caller try a second attribute with the same variable.
bool parseInt(const pugi::xml_attribute& a, int& out) {
    if (!a) return false;
    const char* s = a.value();
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    if (end == s || !std::isfinite(v) || std::fabs(v) > 1e7) return false;
    out = static_cast<int>(std::lround(v));
    return true;
}
}  // namespace

std::string write(const MapOutline& outline) {
    pugi::xml_document doc;
    pugi::xml_node map = doc.append_child("map");
    map.append_attribute("version") = kFormatVersion;
    std::vector<pugi::xml_node> elementOf(outline.nodes.size());
    // A branch's side is its first node's: HGAP counts away from the parent on that side.
    std::vector<bool> onLeft(outline.nodes.size(), false);
    for (size_t i = 0; i < outline.nodes.size(); ++i) {
        const OutlineNode& n = outline.nodes[i];
        const bool hasParent = n.parent >= 0 && static_cast<size_t>(n.parent) < i;
        // The skipped node keeps a null handle in elementOf. pugixml ignores calls on null nodes,
        // so nodes below it are left out as well.
        if (!hasParent && i > 0) continue;  // one root only
        pugi::xml_node e = (hasParent ? elementOf[static_cast<size_t>(n.parent)] : map).append_child("node");
        elementOf[i] = e;
        e.append_attribute("TEXT") = n.title.c_str();
        e.append_attribute("ID") = idOf(i).c_str();
        // A parent without a parent is the root, so POSITION is written on the root's children
        // only. A child counts as right unless both places are known and it lies left of the root.
        if (hasParent && outline.nodes[static_cast<size_t>(n.parent)].parent < 0) {
            const OutlineNode& root = outline.nodes[static_cast<size_t>(n.parent)];
            onLeft[i] = n.hasPosition && root.hasPosition && n.x < root.x;
            e.append_attribute("POSITION") = onLeft[i] ? "left" : "right";
        } else if (hasParent) {
            // The parent has a smaller index, so its side is already settled here.
            onLeft[i] = onLeft[static_cast<size_t>(n.parent)];
        }
        if (n.folded) e.append_attribute("FOLDED") = "true";
        if (!n.link.empty()) e.append_attribute("LINK") = n.link.c_str();
        if (n.color) {
            const std::string hex = outline_style::colorHex(*n.color);
            // A colour for which there is no hex text is left out instead of being written as an
            // empty attribute.
            if (!hex.empty()) e.append_attribute("BACKGROUND_COLOR") = hex.c_str();
        }
        if (hasParent && n.hasPosition && outline.nodes[static_cast<size_t>(n.parent)].hasPosition) {
            const OutlineNode& p = outline.nodes[static_cast<size_t>(n.parent)];
            // For a root at 512, 384 and a left child at 400, 350 this gives HGAP 112 and VSHIFT
            // 34. A node that lies back towards the root from its parent gets a negative HGAP: on
            // the left, a parent at x 400 and a node at 430 give -30.
            e.append_attribute("HGAP") = static_cast<int>(std::lround(onLeft[i] ? p.x - n.x : n.x - p.x));
            e.append_attribute("VSHIFT") = static_cast<int>(std::lround(p.y - n.y));  // its y grows downwards
        }
        const std::string_view icon = outline_style::iconName(n.icon);
        if (!icon.empty()) e.append_child("icon").append_attribute("BUILTIN") = std::string(icon).c_str();
        if (!n.note.empty()) appendNote(e, n.note);
        for (const int t : n.linkTargets) {
            if (t < 0 || static_cast<size_t>(t) >= outline.nodes.size()) continue;
            pugi::xml_node arrow = e.append_child("arrowlink");
            arrow.append_attribute("DESTINATION") = idOf(static_cast<size_t>(t)).c_str();
            arrow.append_attribute("ENDARROW") = "Default";
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

OutlineRead read(std::string_view text) {
    OutlineRead result;
    pugi::xml_document doc;
    // On failure load has put its message in reason, and ok is still false.
    if (!outline_xml::load(text, doc, result.reason)) return result;
    const pugi::xml_node root = doc.child("map").child("node");
    if (!root) {
        result.reason = "Line 1: expected a <map> with a <node>.";
        return result;
    }
    struct Pending {
        pugi::xml_node element;
        int parent;
        size_t depth;
    };
    MapOutline& map = result.outline;
    std::vector<Pending> stack{{root, -1, 0}};
    std::unordered_map<std::string, int> indexOfId;
    std::vector<std::vector<std::string>> destinations;
    std::vector<bool> onLeft;  // by node index: the branch lies left of the root
    while (!stack.empty()) {
        const Pending at = stack.back();
        stack.pop_back();
        // Checked before the node is added, so a file over a limit ends the walk at once. An empty
        // text means that no limit is broken.
        result.reason = outline_xml::limitBroken(at.depth, map.nodes.size(), "map", "nodes");
        if (!result.reason.empty()) return result;
        const pugi::xml_node e = at.element;
        OutlineNode n;
        n.parent = at.parent;
        n.title = e.attribute("TEXT").value();
        n.link = e.attribute("LINK").value();
        n.folded = e.attribute("FOLDED").as_bool();
        if (const auto c = e.attribute("BACKGROUND_COLOR")) n.color = outline_style::colorFromHex(c.value());
        std::vector<std::string> links;
        std::vector<pugi::xml_node> kids;
        for (const pugi::xml_node& k : e.children()) {
            const char* name = k.name();
            if (std::strcmp(name, "node") == 0) {
                kids.push_back(k);
            } else if (std::strcmp(name, "icon") == 0 && n.icon == 0) {
                // Reached only while n.icon is 0, so the first icon that yields a number wins and
                // later ones are passed over.
                n.icon = outline_style::iconFromName(k.attribute("BUILTIN").value());
            } else if (std::strcmp(name, "arrowlink") == 0) {
                links.emplace_back(k.attribute("DESTINATION").value());
            } else if (std::strcmp(name, "richcontent") == 0) {
                const std::string type = k.attribute("TYPE").value();
                if (type == "NOTE") n.note = outline_xml::textOf(k);
                // The TEXT attribute has priority; a rich title is used only when that is missing
                // or empty.
                if (type == "NODE" && n.title.empty()) n.title = outline_xml::textOf(k);
            }
        }
        // A place beside the parent where the file gives one; the root at the screen's centre.
        int hgap = 0, vshift = 0;
        // Newer programs write the quantities with a unit ("-87.0 px").
        const bool hasGap =
                       parseInt(e.attribute("HGAP"), hgap) || parseInt(e.attribute("HGAP_QUANTITY"), hgap),
                   hasShift = parseInt(e.attribute("VSHIFT"), vshift) ||
                              parseInt(e.attribute("VSHIFT_QUANTITY"), vshift);
        if (at.parent < 0) {
            n.hasPosition = true;
            n.x = kRootX;
            n.y = kRootY;
        }
        // The root has no side, a child of the root takes its own POSITION, and a deeper node
        // inherits its parent's side. A missing POSITION reads as "" and so means right.
        const bool left = at.parent < 0 ? false
                          : map.nodes[static_cast<size_t>(at.parent)].parent < 0
                              ? std::strcmp(e.attribute("POSITION").value(), "left") == 0
                              : onLeft[static_cast<size_t>(at.parent)];
        // One of the two distances is enough, and the other then counts as 0. The parent must have
        // a place itself, so below a node without one no node gets a place here.
        if (at.parent >= 0 && (hasGap || hasShift) && map.nodes[static_cast<size_t>(at.parent)].hasPosition) {
            // p points into map.nodes and must not be used after the push_back further down, which
            // may move the nodes.
            const OutlineNode& p = map.nodes[static_cast<size_t>(at.parent)];
            n.hasPosition = true;
            n.x = p.x + static_cast<float>(left ? -hgap : hgap);
            n.y = p.y - static_cast<float>(vshift);
        }
        // destinations, onLeft and map.nodes each gain one entry per turn, so this index is valid
        // in all three.
        const int index = static_cast<int>(map.nodes.size());
        // emplace keeps the first entry, so when two nodes share an ID, links go to the earlier
        // one.
        if (const auto id = e.attribute("ID")) indexOfId.emplace(id.value(), index);
        destinations.push_back(std::move(links));
        onLeft.push_back(left);
        map.nodes.push_back(std::move(n));
        // Pushed last to first, so the first child is popped next and its whole subtree is read
        // before its sibling.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({*it, index, at.depth + 1});
    }
    for (size_t i = 0; i < destinations.size(); ++i) {
        for (const std::string& d : destinations[i]) {
            // Done after the walk because a link may name a node further down the file. Unknown
            // IDs and links to the node itself are dropped.
            if (const auto it = indexOfId.find(d); it != indexOfId.end() && it->second != static_cast<int>(i))
                map.nodes[i].linkTargets.push_back(it->second);
        }
    }
    map.name = map.nodes.front().title;
    result.ok = true;
    return result;
}

}  // namespace mind_map_xml
