/*
 * Shared helpers for tests that put fully filled map and node rows in the database, open them in
 * the editor and compare the text it writes. That text is read back through the importer.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "hierarchy/HierarchyImport.h"
#include "tests/editor/EditorFixture.h"

// Editor tests with maps whose nodes carry notes, links and colours, and the text the writer
// makes of them.
inline constexpr const char* kHeaderLine = "ID,Items,Notes,Link,Color,PosX,PosY\n";

class HierarchyEditorTest : public EditorTest {
protected:
    // Takes the id after the last one in use and returns it for addFull and open.
    int addMapWith(const std::string& title, const std::string& note, const std::string& link) {
        const int id = db()->getLastRowID_MAP() + 1;
        const std::string now = app()->getCurrentTime();
        db()->insertMapToDB(id, title, note, link, title, now, now, 0, -1, 0, "");
        return id;
    }

    // The position follows from nodeId, so nodes do not coincide: node 2 sits 200 right of the
    // centre and 21 below it.
    void addFull(int map, int nodeId, int parentId, int level, const std::string& title,
                 const std::string& note, const std::string& link, int color) {
        const eng::Vec2 c = centre();
        db()->insertNodeToDB(nodeId, map, parentId, level, false, c.x + 100.0f * nodeId, c.y - 10.5f * nodeId,
                             title, note, link, color, 0);
    }

    // The editor leaves its text in hierarchyText, so the feed must run first.
    static std::string exportText(HelloWorld* editor) {
        editor->feedHierachyNodesInArray("\n");
        return editor->hierarchyText;
    }

    // The ids and titles of the records, in text order.
    static std::vector<std::pair<std::string, std::string>> idsAndTitles(const std::string& text) {
        const HierarchyImport read = parseCSVString(text);
        EXPECT_TRUE(read.accepted());
        std::vector<std::pair<std::string, std::string>> out;
        for (const HierarchyRecord& r : read.records) out.emplace_back(r.id, r.title);
        return out;
    }

    using Rows = std::vector<std::pair<std::string, std::string>>;
};
