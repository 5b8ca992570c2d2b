/*
 * Checks that maps survive being written as OPML and as mind-map XML, and that files from
 * elsewhere are imported or refused with a reason. A map is held as a flat list of nodes in which
 * a parent is an index into the list and -1 marks the root. The first tests call a format's write
 * and read directly. The later ones hand raw text to parseMapFile, which is not told the format
 * and returns import records, with icon, folding and links in a parallel list of extras.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hierarchy/MapFileImport.h"
#include "hierarchy/MindMapXml.h"
#include "hierarchy/OpmlFormat.h"
#include "hierarchy/OutlineStyle.h"

namespace {

// Reads in binary mode so that line breaks reach the parser unchanged. A missing file fails the
// test by name, and the caller then gets an empty string.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(IW_SOURCE_DIR) + "/tests/hierarchy/fixtures/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The texts hold what XML has to escape or may alter: ampersand, angle brackets, quotes, a line
// break inside a note and "]]>", which would end a CDATA section.
MapOutline sampleOutline() {
    MapOutline m;
    m.name = "Plans & <ideas>";
    // Nodes are appended, so a parent has to be added before its children; the number passed is
    // the parent's place in the list.
    auto add = [&](int parent, const char* title, const char* note, const char* link, int color, int icon,
                   bool folded, float x, float y) {
        OutlineNode n;
        n.parent = parent;
        n.title = title;
        n.note = note;
        n.link = link;
        n.color = color;
        n.icon = icon;
        n.folded = folded;
        n.hasPosition = true;
        n.x = x;
        n.y = y;
        m.nodes.push_back(n);
    };
    add(-1, "Plans & <ideas>", "", "", 0, 3, false, 640, 360);
    add(0, "A, \"quoted\"", "two\nlines", "https://example.org/?a=1&b=2", 4, 8, true, 800, 400);
    add(1, "A1", "", "", 12, 0, false, 900, 450);
    add(0, "B ]]> end", "", "", 1, 26, false, 500, 200);
    // Links are list indices as well: B points at A (1) and A1 (2).
    m.nodes[3].linkTargets = {1, 2};
    return m;
}

// Written, read back by the same format: every property the format carries comes back.
TEST(OutlineFormatTest, BothFormatsReadBackWhatTheyWrite) {
    struct Case {
        const char* name;
        std::string (*write)(const MapOutline&);
        OutlineRead (*read)(std::string_view);
        // True if the format keeps coordinates as they are. The mind map keeps only distances, so
        // its places can be compared only relative to the root.
        bool absolutePlaces;
    };
    const Case cases[] = {{"OPML", &opml_format::write, &opml_format::read, true},
                          {"mind map", &mind_map_xml::write, &mind_map_xml::read, false}};
    const MapOutline was = sampleOutline();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OutlineRead got = c.read(c.write(was));
        // Stops here on failure, because the loop below indexes the nodes that were read with the
        // indices of the original.
        ASSERT_TRUE(got.ok) << got.reason;
        ASSERT_EQ(got.outline.nodes.size(), was.nodes.size());
        EXPECT_EQ(got.outline.name, was.name);
        for (size_t i = 0; i < was.nodes.size(); ++i) {
            SCOPED_TRACE(i);
            const OutlineNode &a = was.nodes[i], &b = got.outline.nodes[i];
            EXPECT_EQ(b.parent, a.parent);
            EXPECT_EQ(b.title, a.title);
            EXPECT_EQ(b.note, a.note);
            EXPECT_EQ(b.link, a.link);
            if (i > 0) {
                EXPECT_EQ(b.color, a.color);  // mind-map XML has no colour for the root's own 0
            }
            EXPECT_EQ(b.icon, a.icon);
            EXPECT_EQ(b.folded, a.folded);
            EXPECT_EQ(b.linkTargets, a.linkTargets);
            ASSERT_TRUE(b.hasPosition);
            const OutlineNode &ra = was.nodes[0], &rb = got.outline.nodes[0];
            if (c.absolutePlaces) {
                EXPECT_EQ(b.x, a.x);
                EXPECT_EQ(b.y, a.y);
            } else {
                // Each side is measured from its own root. A, for instance, has to be 800 - 640 =
                // 160 right of it, wherever the reader puts the centre.
                EXPECT_EQ(b.x - rb.x, a.x - ra.x);
                EXPECT_EQ(b.y - rb.y, a.y - ra.y);
            }
        }
    }
}

// A mind-map file's HGAP counts away from the parent on the branch's side, as the desktop
// programs lay it out; a branch left of the root keeps that side all the way down.
TEST(OutlineFormatTest, MindMapGapsCountAwayFromTheParentOnTheBranchsSide) {
    MapOutline m;
    const auto add = [&](int parent, float x, float y) {
        OutlineNode n;
        n.parent = parent;
        n.title = "n" + std::to_string(m.nodes.size());
        n.hasPosition = true;
        n.x = x;
        n.y = y;
        m.nodes.push_back(n);
    };
    add(-1, 640, 360);
    add(0, 400, 300);  // left branch
    add(1, 250, 280);  // further left
    add(1, 450, 250);  // back towards the root
    add(0, 900, 400);  // right branch
    add(4, 850, 420);  // back towards the root
    const std::string text = mind_map_xml::write(m);
    // HGAP is the distance from the parent, positive when it leads away from the root's side;
    // VSHIFT is the parent's y minus the node's. On the left branch n1 gives 640 - 400 = 240 and
    // 360 - 300 = 60, while n3 lies back towards the root and gives 400 - 450 = -50. On the right,
    // n5 gives 850 - 900 = -50 and 400 - 420 = -20. Only the root's direct children carry
    // POSITION; deeper nodes take the side of their branch.
    for (const char* attrs : {"TEXT=\"n1\" ID=\"ID_2\" POSITION=\"left\" HGAP=\"240\" VSHIFT=\"60\"",
                              "TEXT=\"n2\" ID=\"ID_3\" HGAP=\"150\" VSHIFT=\"20\"",
                              "TEXT=\"n3\" ID=\"ID_4\" HGAP=\"-50\" VSHIFT=\"50\"",
                              "TEXT=\"n4\" ID=\"ID_5\" POSITION=\"right\" HGAP=\"260\" VSHIFT=\"-40\"",
                              "TEXT=\"n5\" ID=\"ID_6\" HGAP=\"-50\" VSHIFT=\"-20\""})
        EXPECT_NE(text.find(attrs), std::string::npos) << attrs << "\n" << text;
    const OutlineRead read = mind_map_xml::read(text);
    ASSERT_TRUE(read.ok) << read.reason;
    ASSERT_EQ(read.outline.nodes.size(), m.nodes.size());
    // The same places about the root (which the reader puts at a centre of its own).
    const OutlineNode& root = read.outline.nodes[0];
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        EXPECT_EQ(read.outline.nodes[i].x - root.x, m.nodes[i].x - m.nodes[0].x) << i;
        EXPECT_EQ(read.outline.nodes[i].y - root.y, m.nodes[i].y - m.nodes[0].y) << i;
    }
}

TEST(OutlineFormatTest, FilesOfOtherProgramsImportTheirTrees) {
    struct Case {
        const char* file;
        std::vector<std::string> records;  // "id|title|note|link"
        std::vector<ImportExtra> extras;
    };
    // Extras stand in the same order as the records, as icon, folded and links. In the second file
    // Packing has icon 3 and is folded, and Route north links to index 2, which is Tent.
    const Case cases[] = {
        {"outliner.opml",
         {"1|Reading list||", "1.1|Books|Paper & ink|",
          "1.1.1|Essays, collected||https://example.org/essays?a=1,2", "1.2|Feeds||https://example.org/feed"},
         {}},
        {"desktop.mm",
         {"1|Trip||", "1.1|Packing||", "1.1.1|Tent||", "1.2|Route north|Day one\nDay two|"},
         {{0, false, {}}, {3, true, {}}, {0, false, {}}, {0, false, {2}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const HierarchyImport read = parseMapFile(fixture(c.file), {640, 360});
        ASSERT_TRUE(read.accepted()) << read.reason;
        std::vector<std::string> got;
        for (const HierarchyRecord& r : read.records)
            got.push_back(r.id + "|" + r.title + "|" + r.note + "|" + r.link);
        EXPECT_EQ(got, c.records);
        // The root stands at the given centre.
        EXPECT_EQ(read.records.front().posX, 640);
        EXPECT_EQ(read.records.front().posY, 360);
        // The outline case lists no extras, so the checks below, written for the mind map's nodes,
        // apply to that file alone.
        if (c.extras.empty()) continue;
        ASSERT_EQ(read.extras.size(), c.extras.size());
        for (size_t i = 0; i < c.extras.size(); ++i) {
            EXPECT_EQ(read.extras[i].icon, c.extras[i].icon) << i;
            EXPECT_EQ(read.extras[i].folded, c.extras[i].folded) << i;
            EXPECT_EQ(read.extras[i].links, c.extras[i].links) << i;
        }
        // The nearest colour to pure red, and a place beside the parent (the format's y grows down).
        EXPECT_EQ(read.records[1].color, outline_style::colorFromHex("#f55a5f"));
        // Route north ends up at 520, 330, that is 120 left of the centre and 30 above it.
        EXPECT_EQ(read.records[3].posX, 640 - 120);
        EXPECT_EQ(read.records[3].posY, 360 - 30);
        EXPECT_EQ(read.records[1].posX, 0);  // no place given: the editor places it
    }
}

// A refused file must give its exact reason and no records. The cases cover nesting, size,
// document type declarations, broken XML and well-formed XML without the expected elements.
TEST(OutlineFormatTest, HostileAndBrokenFilesAreRefusedWithAReason) {
    std::string deep = "<map>";
    // 100000 levels are a hundred times the allowed depth. The text is well formed, so the depth
    // limit is the only ground for refusing it.
    for (int i = 0; i < 100000; ++i) deep += "<node TEXT=\"x\">";
    for (int i = 0; i < 100000; ++i) deep += "</node>";
    deep += "</map>";
    std::string deepOpml = "<opml><body>";
    for (int i = 0; i < 100000; ++i) deepOpml += "<outline text=\"x\">";
    for (int i = 0; i < 100000; ++i) deepOpml += "</outline>";
    deepOpml += "</body></opml>";
    std::string huge = "<map><node TEXT=\"";
    // The title alone fills the permitted size, and the markup around it takes the text just past
    // the limit.
    huge.append(kMaxOutlineBytes, 'a');
    huge += "\"/></map>";
    // Fully expanded, the entities come to only 6 * 6 * 10 = 360 characters, so it is the
    // declaration itself that is refused and not the size of the result.
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE map [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;\">]><map><node TEXT=\"&c;\"/></map>";
    const std::string external =
        "<?xml version=\"1.0\"?><!DOCTYPE opml [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<opml><body><outline text=\"&x;\"/></body></opml>";
    const std::pair<std::string, std::string> cases[] = {
        {deep, "The map is nested more than 1000 levels deep."},
        {deepOpml, "The outline is nested more than 1000 levels deep."},
        {huge, "The file is larger than 64 MB."},
        {laughs, "Line 1: expected no document type declaration: its entities are not read."},
        {external, "Line 1: expected no document type declaration: its entities are not read."},
        {"<map><node TEXT=\"a\">\n<node>\n</map>",
         "Line 3: expected well-formed XML (Start-end tags mismatch)."},
        {"<map><hook/></map>", "Line 1: expected a <map> with a <node>."},
        {"<opml><head/></opml>", "Line 1: expected an <opml> document with a <body>."},
        {"<opml><body/></opml>", "The file's <body> holds no <outline>."},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(reason);
        const HierarchyImport read = parseMapFile(text);
        EXPECT_FALSE(read.accepted());
        EXPECT_EQ(read.reason, reason);
        // No partly read tree is handed on: a caller finds either a complete list or an empty one.
        EXPECT_TRUE(read.records.empty());
    }
}

TEST(OutlineFormatTest, ColoursAndIconsFindTheirNearest) {
    // Going from number to hex and back to the same number also proves that the twelve colours
    // differ from one another; two equal ones could not both return. Colour 0 is left out because
    // its hex text is empty.
    for (int c = 1; c <= 12; ++c) EXPECT_EQ(outline_style::colorFromHex(outline_style::colorHex(c)), c);
    for (int i = 1; i <= 26; ++i) EXPECT_EQ(outline_style::iconFromName(outline_style::iconName(i)), i);
    EXPECT_EQ(outline_style::colorHex(0), "");
    // Text that is not a hex colour gives no value at all, whereas an unknown icon name gives 0.
    // Callers have to handle the two differently.
    EXPECT_EQ(outline_style::colorFromHex("red"), std::nullopt);
    EXPECT_EQ(outline_style::colorFromHex("#12345g"), std::nullopt);
    // The short form doubles each digit, so "#fff" means "#ffffff".
    EXPECT_EQ(outline_style::colorFromHex("#fff"), outline_style::colorFromHex("#ffffff"));
    EXPECT_EQ(outline_style::iconFromName("stop-sign"), 5);
    EXPECT_EQ(outline_style::iconFromName("no-such-icon"), 0);
    EXPECT_EQ(outline_style::iconName(27), "");
}

}  // namespace
