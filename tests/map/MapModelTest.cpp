/*
 * Checks a map model against the store it was loaded from, then against rows and edits the tests
 * make themselves. The fixture supplies the store, the loaded model and the document whose
 * commands change both. Rows inserted straight into the database show up only in a model loaded
 * afterwards, so that test loads a second one. The last test follows the notices an observer
 * receives while a node is added, renamed, undone and redone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/AddNodeCommand.h"
#include "map/MapModel.h"
#include "map/MapObserver.h"
#include "tests/map/MapFixture.h"

using maptest::kSampleMap;
using storetest::exec;
using storetest::query;

namespace {

class MapModelTest : public maptest::MapFixture {};

TEST_F(MapModelTest, LoadsEveryStoredNodeWithAnIndexByIdChildrenAndHierarchyIds) {
    const int stored = store()->getNoOfNodesInMap(kSampleMap);
    ASSERT_GT(stored, 5);
    // The root has no node row of its own and takes its title from the map, hence one record more
    // than the store counts.
    EXPECT_EQ(model().size(), static_cast<size_t>(stored) + 1);
    EXPECT_EQ(model().root().title, store()->getTitleOfMap(kSampleMap));

    for (const NodeRow& row : store()->readNodesOfMap(kSampleMap)) {
        const MapRecord* r = model().find(row.nodeId);
        ASSERT_NE(r, nullptr) << row.nodeId;
        EXPECT_EQ(r->parentId, row.parentId);
        EXPECT_EQ(r->title, row.name);
        EXPECT_GE(model().nextFreeId(), row.nodeId + 1);
        // Every hierarchy id leads back to its node.
        const std::string hid = model().hierarchyIdOf(row.nodeId);
        EXPECT_EQ(model().findByHierarchyId(hid), r) << hid;
    }
    // Children in storage order, and the whole map once, parents first.
    std::vector<int> seen;
    model().forEach([&](const MapRecord& r) {
        if (!r.isRoot()) {
            EXPECT_NE(std::find(seen.begin(), seen.end(), r.parentId), seen.end());
        }
        seen.push_back(r.id);
    });
    EXPECT_EQ(seen.size(), model().size());
    // Positions in a hierarchy id count from one while childAt counts from zero, so index 1 under
    // the root reads "1.2".
    EXPECT_EQ(model().hierarchyIdOf(0), "1");
    EXPECT_EQ(model().hierarchyIdOf(childAt(0, 1)), "1.2");
}

TEST_F(MapModelTest, HierarchyIdsThatNameNoNodeFindNothing) {
    // Some ids are malformed, such as an empty part, a sign or a letter. Others are well formed
    // but name nothing: "1.999" passes the last child, and 1234567890123 does not fit a 32-bit
    // int.
    for (const char* id : {"", "2", "1.", "1..1", "1.0", "1.x", "1.-1", "1.999", "1.1234567890123", "11"})
        EXPECT_EQ(model().findByHierarchyId(id), nullptr) << id;
    EXPECT_EQ(model().hierarchyIdOf(12345), "");
}

TEST_F(MapModelTest, RowsAreReadAsTheEditorShowsThemParentsFirstAndOrphansUnderTheRoot) {
    const std::string map = std::to_string(kSampleMap);
    exec(dbPath(),
         "INSERT INTO table_node(node_id, root_id, parent_id, level_id, node_name) VALUES"
         "(900, " +
             map + ", 901, 2, 'before its parent'), (901, " + map +
             ", 0, 1, 'parent'),"
             "(902, " +
             map + ", 777, 3, 'orphan'), (0, " + map + ", 0, 1, 'claims the root')");
    MapModel fresh;
    ASSERT_TRUE(fresh.load(*store(), kSampleMap));
    // A row stored before its parent comes after it; an orphan hangs from the root, as the
    // editor shows it; a row claiming the root's id is left out.
    ASSERT_NE(fresh.find(901), nullptr);
    ASSERT_NE(fresh.find(900), nullptr);
    EXPECT_EQ(fresh.find(900)->parentId, 901);
    ASSERT_NE(fresh.find(902), nullptr);
    EXPECT_EQ(fresh.find(902)->parentId, 0);
    // The row stores level 3, but the level follows the parent the node ends up with.
    EXPECT_EQ(fresh.find(902)->level, 1);
    EXPECT_EQ(fresh.root().title, store()->getTitleOfMap(kSampleMap));
    // Four rows went in and the one with id 0 is left out, which leaves three more nodes.
    EXPECT_EQ(fresh.size(), model().size() + 3);

    // A map without a map row: only an empty root.
    EXPECT_FALSE(fresh.load(*store(), 4242));
    // A failed load still replaces what the model held before.
    EXPECT_EQ(fresh.size(), 1u);
}

class RecordingObserver : public MapObserver {
public:
    std::vector<std::string> told;
    void nodeAdded(const MapRecord& r) override { told.push_back("added " + std::to_string(r.id)); }
    void nodeRemoved(const MapRecord& r) override { told.push_back("removed " + std::to_string(r.id)); }
    void nodeChanged(const MapRecord& r) override { told.push_back("changed " + r.title); }
    void settingChanged(const std::string& key, int value) override {
        told.push_back(key + "=" + std::to_string(value));
    }
    void mapReloaded() override { told.push_back("reloaded"); }
};

TEST_F(MapModelTest, ObserversAreToldWhatChangedAndNothingWhenNothingDid) {
    RecordingObserver observer;
    model().addObserver(&observer);
    MapRecord child;
    child.title = "new";
    ASSERT_TRUE(document().perform(std::make_unique<AddNodeCommand>("add child", 0, child)));
    // The command gave the node the next free id, so that id is now one below the new next.
    const int id = model().nextFreeId() - 1;
    MapRecord renamed = *model().find(id);
    model().update(renamed);  // unchanged: no notice
    renamed.title = "renamed";
    model().update(renamed);
    ASSERT_TRUE(document().undo());
    model().removeObserver(&observer);
    // The observer is already removed, so this second adding must not appear in its list.
    document().redo();
    EXPECT_EQ(observer.told, (std::vector<std::string>{"added " + std::to_string(id), "changed renamed",
                                                       "removed " + std::to_string(id)}));
    // The rename went to the model directly, not through a command, so redo stores the node under
    // the title it was added with.
    EXPECT_EQ(query(dbPath(), "SELECT count(*) FROM table_node WHERE node_name='new'")[0][0], "1");
}

}  // namespace
