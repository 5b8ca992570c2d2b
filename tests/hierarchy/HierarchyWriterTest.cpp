/*
 * Checks the text a map is written as, mostly along the whole path from stored rows to export. A
 * test stores a map and its nodes, opens it in the editor, may edit it, and compares the export as
 * a whole, by fragments, or after reading it back with the import reader. Rows go in before the
 * map is opened. Hierarchy ids such as 1.2.1 follow from a node's place among its siblings, and
 * the export refreshes them on the nodes, so several tests read them only afterwards. One test
 * feeds a bare model to the writer without an editor.
 */
#include <sqlite3.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "export/HierarchyWriter.h"
#include "hierarchy/HierarchyImport.h"
#include "hierarchy/HierarchyText.h"
#include "map/MapModel.h"
#include "platform/Gateway.h"
#include "tests/hierarchy/HierarchyEditorTest.h"

namespace {

using HierarchyWriterTest = HierarchyEditorTest;

TEST_F(HierarchyWriterTest, AMapWithOnlyItsRootIsTheHeaderAndOneRecord) {
    HelloWorld* editor = openMap(addMapWith("Trip, 2024", "pack, go", "http://x.org/?a=1,2"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(exportText(editor),
              std::string(kHeaderLine) +
                  "1,Trip~!# 2024,pack~!# go,http://x.org/?a=1~!#2,0,640.000000,360.000000\n");
    EXPECT_EQ(editor->hierarchyTerminator, "\n");
    // A new build replaces the text.
    EXPECT_EQ(exportText(editor), editor->hierarchyText);
    // One newline ends the header and one ends the root's record. Two exports have run by now, so
    // a text that was appended to would hold four.
    EXPECT_EQ(std::count(editor->hierarchyText.begin(), editor->hierarchyText.end(), '\n'), 2);
}

TEST_F(HierarchyWriterTest, TextFieldsSurviveEveryReaderWithTheirCommas) {
    const int map = addMapWith("Root", "", "");
    addFull(map, 1, 0, 1, "Plan, do", "note, with, commas", "http://a.b/?q=1,2", 3);
    addFull(map, 2, 0, 1, "typed", "two\nlines", "", -1);
    HelloWorld* editor = openMap(map);
    ASSERT_EQ(editor->allNodes.size(), 3u);
    SprtNode* typed = byTitle(editor, "typed");
    typed->title = "x~!#y";  // typed by the user with the code in it
    editor->storeNodeText(typed);

    const std::string text = exportText(editor);
    EXPECT_NE(text.find("\n1.1,Plan~!# do,note~!# with~!# commas,http://a.b/?q=1~!#2,3,"), std::string::npos);
    // The note's line break became a space: the record is one line, colour -1 written as -1.
    EXPECT_NE(text.find("\n1.2,x~!#y,two lines,,-1,"), std::string::npos);

    // The import reader decodes the code wherever it stands, so the title typed as "x~!#y" returns
    // as "x,y" just like a title with a real comma. The round trip cannot tell the two apart.
    const HierarchyImport imported = parseCSVString(text);
    ASSERT_TRUE(imported.accepted());
    ASSERT_EQ(imported.records.size(), 3u);
    EXPECT_EQ(imported.records[1].title, "Plan, do");
    EXPECT_EQ(imported.records[1].note, "note, with, commas");
    EXPECT_EQ(imported.records[1].link, "http://a.b/?q=1,2");
    EXPECT_EQ(imported.records[2].title, "x,y");
    EXPECT_EQ(imported.records[2].note, "two lines");
    EXPECT_EQ(imported.records[2].color, -1);

    std::vector<std::string> treeTitles;
    const auto lines = hierarchy_text::splitStarTreeLines(text);
    // Starts at 1 because the first line is the header, not a record.
    for (size_t i = 1; i < lines.size(); ++i) treeTitles.push_back(parseRecord(lines[i]).title);
    EXPECT_EQ(treeTitles, (std::vector<std::string>{"Root", "Plan, do", "x,y"}));
}

TEST_F(HierarchyWriterTest, RecordsCarryTheStoredColourAndPosition) {
    const int map = addMapWith("Root", "", "");
    addFull(map, 1, 0, 1, "A", "", "", -1);
    addFull(map, 2, 1, 2, "B", "", "", 13);
    HelloWorld* editor = openMap(map);
    // The theme changes what a node shows, not what is written.
    editor->changeTheme(0);
    SprtNode* a = byTitle(editor, "A");
    a->storedX = -12.25f;
    a->storedY = 0.1f;
    editor->storeNodePositions({a}, "Move");
    const std::string text = exportText(editor);
    char expectedA[128];
    // The expected places go through the same %f as the record. The node holds floats, so 0.1f is
    // widened here too and both sides format the same binary value.
    snprintf(expectedA, sizeof expectedA, "\n1.1,A,,,-1,%f,%f\n", -12.25, static_cast<double>(0.1f));
    EXPECT_NE(text.find(expectedA), std::string::npos) << text;
    // B was not moved, so its record still has the place it was stored with.
    EXPECT_NE(text.find("\n1.1.1,B,,,13,840.000000,339.000000\n"), std::string::npos) << text;
}

TEST_F(HierarchyWriterTest, NotesAreLeftOutWhileTheMapOpensAsAStarTree) {
    const int map = addMapWith("Root", "root note", "");
    addFull(map, 1, 0, 1, "A", "a note", "http://a", 2);
    HelloWorld* editor = openMap(map);
    // The flag belongs to the app's session and not to this editor, so it is put back as soon as
    // the text is built.
    app()->session.treeShown = true;
    const std::string text = exportText(editor);
    app()->session.treeShown = false;
    // Cuts the root's record from after the header up to its x place, leaving the first five
    // fields. The note column stays but is empty, so the later columns keep their positions for a
    // reader that splits at commas.
    EXPECT_EQ(text.substr(text.find('\n') + 1, text.find(",640.") - text.find('\n') - 1), "1,Root,,,0");
    EXPECT_NE(text.find("\n1.1,A,,http://a,2,"), std::string::npos) << text;
}

TEST_F(HierarchyWriterTest, DeletedChildrenAreRenumberedDensely) {
    const int map = addMapWith("Root", "", "");
    addFull(map, 1, 0, 1, "A", "", "", 1);
    addFull(map, 2, 0, 1, "B", "", "", 1);
    addFull(map, 3, 0, 1, "C", "", "", 1);
    addFull(map, 4, 3, 2, "C1", "", "", 1);
    HelloWorld* editor = openMap(map);
    // Opening the map has already numbered the nodes; this fixes the starting point, so that the
    // later 1.2 is known to be a change.
    ASSERT_EQ(byTitle(editor, "C")->hierarchyId(), "1.3");
    editor->deleteNode(byTitle(editor, "B"));

    // Ids count the siblings that remain, not the stored node ids. With B gone, C moves from 1.3
    // to 1.2, and its child C1 follows to 1.2.1 although nothing about C1 itself was edited.
    EXPECT_EQ(idsAndTitles(exportText(editor)),
              (Rows{{"1", "Root"}, {"1.1", "A"}, {"1.2", "C"}, {"1.2.1", "C1"}}));
    EXPECT_EQ(byTitle(editor, "A")->hierarchyId(), "1.1");
    EXPECT_EQ(byTitle(editor, "C")->hierarchyId(), "1.2");
    EXPECT_EQ(byTitle(editor, "C1")->hierarchyId(), "1.2.1");
    EXPECT_EQ(editor->rootNode->hierarchyId(), "1");
}

// Records come depth first: a node, then its whole branch, then its next sibling. Siblings keep
// the order of their rows, so A1 (row 3) precedes A2 (row 6), and both precede B although B's row
// is older than theirs.
TEST_F(HierarchyWriterTest, SubtreesComeWholeBeforeTheNextSibling) {
    const int map = addMapWith("Root", "", "");
    addFull(map, 1, 0, 1, "A", "", "", 1);
    addFull(map, 2, 0, 1, "B", "", "", 1);
    addFull(map, 3, 1, 2, "A1", "", "", 1);  // placed after B
    addFull(map, 4, 2, 2, "B1", "", "", 1);
    addFull(map, 5, 3, 3, "A1a", "", "", 1);
    addFull(map, 6, 1, 2, "A2", "", "", 1);
    HelloWorld* editor = openMap(map);
    ASSERT_EQ(editor->allNodes.size(), 7u);
    EXPECT_EQ(idsAndTitles(exportText(editor)), (Rows{{"1", "Root"},
                                                      {"1.1", "A"},
                                                      {"1.1.1", "A1"},
                                                      {"1.1.1.1", "A1a"},
                                                      {"1.1.2", "A2"},
                                                      {"1.2", "B"},
                                                      {"1.2.1", "B1"}}));
}

// The walk as a scan of the whole node list for each node's children.
void scanWalk(HelloWorld* editor, int parentNodeId) {
    // Counts only the children that are written, so ids start at 1 and have no gaps.
    int n = 1;
    for (const auto& node : editor->allNodes) {
        // The root is skipped because the caller has already fed it; writing it again as a child
        // would repeat its record.
        if (node->isRoot || node->parentId != parentNodeId) continue;
        // The number has to be set before the record is fed and before the children are visited,
        // because the node's own id and the ids below it are built from it.
        node->hierarchyNumber = n;
        editor->feedHierarchyData(node.get());
        scanWalk(editor, node->nodeId);
        ++n;
    }
}

// Compares the export with a plain reference walk that looks through all nodes for each parent.
// Both must give the same text and leave the same ids on the nodes, over a tree large and
// irregular enough to mix depths and widths.
TEST_F(HierarchyWriterTest, TheIndexedWalkWritesWhatAFullScanPerNodeWrites) {
    const int map = addMapWith("Big", "", "");
    // The seed is fixed and the raw generator output is used, so the same tree is built on each
    // run.
    std::mt19937 rng(7);
    // Holds the level of each node at the index of its id, with the root as entry 0, so a child's
    // level is its parent's entry plus one.
    std::vector<int> levels{0};
    for (int id = 1; id < 400; ++id) {
        // Mostly recent parents, so deep chains and wide fans both occur.
        const int span = std::min(id, 12);
        // The parent id is always smaller than id, so the parent's row and level exist already and
        // no cycle can form. For id 20 the span is 12: three times in four the parent is one of 8
        // to 19, otherwise any of 0 to 19.
        const int parent =
            (rng() % 4 == 0) ? static_cast<int>(rng() % id) : id - 1 - static_cast<int>(rng() % span);
        levels.push_back(levels[static_cast<size_t>(parent)] + 1);
        addFull(map, id, parent, levels.back(), numbered("n", id), "", "", static_cast<int>(rng() % 15) - 1);
    }
    HelloWorld* editor = openMap(map);
    ASSERT_EQ(editor->allNodes.size(), 400u);
    for (int id : {17, 90, 91, 250}) {
        // An earlier delete may have removed this node along with its branch, so a missing id is
        // skipped.
        if (SprtNode* n = editor->getNodeWithID(id)) editor->deleteNode(n);
    }
    // Four deletes of leaves would leave 396 nodes. Fewer means at least one delete took
    // descendants with it, which is the case this test wants.
    ASSERT_LT(editor->allNodes.size(), 396u);

    // The reference text is built by hand in the order an export needs: terminator and header
    // first, then the root, then the walk, which leaves the root out.
    editor->hierarchyTerminator = "\n";
    editor->hierarchyText = kHeaderLine;
    editor->feedHierarchyData(editor->rootNode);
    scanWalk(editor, editor->rootNode->nodeId);
    const std::string scanned = editor->hierarchyText;
    std::vector<std::string> scannedIds;
    for (const auto& n : editor->allNodes) scannedIds.push_back(n->hierarchyId());
    for (const auto& n : editor->allNodes) {
        // Spoils the numbers left by the reference walk. The ids can match afterwards only if the
        // export assigns them again.
        if (!n->isRoot) n->hierarchyNumber = -1;  // stale
    }

    EXPECT_EQ(exportText(editor), scanned);
    std::vector<std::string> ids;
    for (const auto& n : editor->allNodes) ids.push_back(n->hierarchyId());
    EXPECT_EQ(ids, scannedIds);
    EXPECT_EQ(parseCSVString(scanned).records.size(), editor->allNodes.size());
}

TEST_F(HierarchyWriterTest, RowsRepeatingAnIdAreWrittenOnceAndTheWalkEnds) {
    const int map = addMapWith("Root", "", "");
    addFull(map, 1, 0, 1, "A", "", "", 1);
    // A damaged store: a row with the root's id and one repeating A's id, each a child of the
    // other's id. The map read from it holds every id once, so the walk cannot go round.
    sqlite3* db = nullptr;
    // Writes to the store's file directly, since the aim is a state with repeated ids that the
    // map's own model would not hold.
    ASSERT_EQ(sqlite3_open((dir_ + "/Nodes.db").c_str(), &db), SQLITE_OK);
    const std::string rows =
        "insert into table_node (node_id, root_id, parent_id, level_id, pos_x, pos_y, is_root, node_name, "
        "node_note, node_link, node_color, node_icon) values (0, " +
        std::to_string(map) + ", 1, 2, 700, 300, 0, 'root twin', '', '', 2, 0), (1, " + std::to_string(map) +
        ", 0, 1, 800, 300, 0, 'A twin', '', '', 2, 0)";
    EXPECT_EQ(sqlite3_exec(db, rows.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // Without an open transaction SQLite commits the insert on its own, so the rows are in the
    // file before the map is opened below.
    sqlite3_close(db);
    HelloWorld* editor = openMap(map);
    // The rows stored first win: the titles are Root and A, not those of the twins. Following the
    // twins' parent ids instead would lead from 0 to 1 and back to 0.
    EXPECT_EQ(idsAndTitles(exportText(editor)), (Rows{{"1", "Root"}, {"1.1", "A"}}));
}

// An undone delete puts the branch back where it was in the map, while its nodes come back on
// the canvas after the others: the text follows the map, as it reads when the map is opened again.
TEST_F(HierarchyWriterTest, AnUndoneDeleteIsWrittenWhereTheBranchWas) {
    const int map = addMapWith("Root", "", "");
    addFull(map, 1, 0, 1, "A", "", "", 1);
    addFull(map, 2, 0, 1, "B", "", "", 1);
    addFull(map, 3, 0, 1, "C", "", "", 1);
    addFull(map, 4, 2, 2, "B1", "", "", 1);
    HelloWorld* editor = openMap(map);
    editor->deleteNode(byTitle(editor, "B"));
    advance(0.5f);
    ASSERT_TRUE(editor->undoEdit());
    advance(0.5f);
    const std::string text = exportText(editor);
    // B stands between A and C again with B1 below it, so C is back at 1.3. Text that followed the
    // canvas order would put B last.
    EXPECT_EQ(idsAndTitles(text),
              (Rows{{"1", "Root"}, {"1.1", "A"}, {"1.2", "B"}, {"1.2.1", "B1"}, {"1.3", "C"}}));
    EXPECT_EQ(byTitle(editor, "C")->hierarchyId(), "1.3");
    // The map opened anew gives the same text, so the undo has restored the stored order and
    // places and not just the nodes on screen.
    EXPECT_EQ(exportText(openMap(map)), text);
}

// An import stores its nodes outside the edit history and leaves the model to be read again: a
// text written before any edit still holds every imported node.
TEST_F(HierarchyWriterTest, AMapJustImportedIsWrittenWhole) {
    const std::string text = exportText(openMap(1));
    Gateway().parseCSVStringAndPlotMap(text);
    advance(1.0f);
    HelloWorld* imported = app()->screens.editor;
    // The import must have opened a map of its own; otherwise the comparison below would only
    // export map 1 a second time.
    ASSERT_NE(app()->session.currentMapId, 1);
    ASSERT_EQ(imported->allNodes.size(), parseCSVString(text).records.size());
    EXPECT_EQ(exportText(imported), text);
}

// Ids far apart (a store written by hand or by another program) write what dense ids write.
TEST_F(HierarchyWriterTest, IdsFarApartWriteWhatDenseIdsWrite) {
    const auto build = [](const std::vector<int>& ids) {
        MapModel model;
        // parent index into ids (0 is the root), title
        const std::vector<std::pair<size_t, std::string>> shape = {{0, "A"},   {0, "B"},  {1, "A1"},
                                                                   {3, "A1a"}, {1, "A2"}, {2, "B1"}};
        // Entry i becomes the node ids[i + 1], since ids[0] is the root. A1a is entry 3 with
        // parent index 3, so in the spread-out list it has id 123456789 and parent 1000000, which
        // is A1. Parents come before their children in the list.
        for (size_t i = 0; i < shape.size(); ++i) {
            MapRecord r;
            r.id = ids[i + 1];
            r.parentId = ids[shape[i].first];
            r.title = shape[i].second;
            r.note = "note, " + shape[i].second;
            r.color = static_cast<int>(i) - 1;
            r.x = 10.5f * static_cast<float>(i);
            EXPECT_TRUE(model.insert(r));
        }
        HierarchyWriter::Options options;
        // The root is no row of this model. Its place is given here and its title stays empty,
        // hence the {"1", ""} expected below.
        options.root = {0, 640, 360};
        return HierarchyWriter::text(model, options);
    };
    const std::string dense = build({0, 1, 2, 3, 4, 5, 6});
    EXPECT_EQ(build({0, 2000000000, 7, 1000000, 123456789, 42, 999999999}), dense);
    EXPECT_EQ(idsAndTitles(dense), (Rows{{"1", ""},
                                         {"1.1", "A"},
                                         {"1.1.1", "A1"},
                                         {"1.1.1.1", "A1a"},
                                         {"1.1.2", "A2"},
                                         {"1.2", "B"},
                                         {"1.2.1", "B1"}}));
    // A2 is entry 4, so its colour is 4 - 1 = 3 and its x is 10.5 * 4 = 42. Its note is "note, A2"
    // with the comma coded.
    EXPECT_NE(dense.find("\n1.1.2,A2,note~!# A2,,3,42.000000,0.000000\n"), std::string::npos) << dense;
}

// Every record of the sample map comes back from the import reader as the node it was written from.
TEST_F(HierarchyWriterTest, TheSampleMapReadsBackAsWritten) {
    HelloWorld* editor = openMap(1);
    // Keeps the test from passing on an almost empty map.
    ASSERT_GT(editor->allNodes.size(), 10u);
    const HierarchyImport read = parseCSVString(exportText(editor));
    ASSERT_TRUE(read.accepted());
    ASSERT_EQ(read.records.size(), editor->allNodes.size());
    for (const HierarchyRecord& r : read.records) {
        SCOPED_TRACE(r.id);
        // Finds the node by the id in the text. This works after the export, which has left the
        // same ids on the nodes.
        SprtNode* node = editor->getNodeWithHierarchyID(r.id);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(r.title, node->title);
        EXPECT_EQ(r.note, node->note);
        EXPECT_EQ(r.link, node->link);
        EXPECT_EQ(r.color, node->colorId);
        // Places pass through text with six decimals, so they are compared with a tolerance,
        // unlike the text fields and the colour.
        EXPECT_NEAR(r.posX, node->storedX, 1e-3);
        EXPECT_NEAR(r.posY, node->storedY, 1e-3);
        if (!node->isRoot) {
            // Cutting the last part off an id must give the parent's id, as "1.2" from "1.2.1".
            // The root has no parent to compare.
            EXPECT_EQ(parentIdOf(r.id), node->parent->hierarchyId());
        }
    }
}

}  // namespace
