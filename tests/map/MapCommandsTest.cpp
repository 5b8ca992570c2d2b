/*
 * Runs the map's edit commands through the open document and checks that the stored rows and
 * settings, the model in memory and the undo history stay in step. The fixture opens the sample
 * map and picks three nodes by their place in the tree, and the tests build commands from those
 * ids. A test takes a snapshot with stored(), performs, undoes or redoes, then compares snapshots
 * and sets the model against one freshly loaded from the store. Commands are handed over by
 * unique_ptr, and perform() answers false for one it refuses. Later tests cover a store that
 * refuses writes, the history's limits, grouped steps and the choice of ids in a bulk insert.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map/AddNodeCommand.h"
#include "map/CollapseCommand.h"
#include "map/CrossLinkCommand.h"
#include "map/DeleteSubtreeCommand.h"
#include "map/EditNodeCommand.h"
#include "map/MapRowStore.h"
#include "map/MapSettingCommand.h"
#include "map/MovePositionsCommand.h"
#include "map/PasteSubtreeCommand.h"
#include "map/PictureCommand.h"
#include "store/DatabaseTransaction.h"
#include "tests/map/MapFixture.h"

using maptest::kSampleMap;
using storetest::exec;
using storetest::query;

namespace {

// The nodes are found by shape instead of by fixed ids, so the tests need only a sample map whose
// root has a child with children and one more child.
class MapCommandsTest : public maptest::MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        // A branch (a child of the root with children of its own) and another child of the root.
        for (int id : model().childrenOf(0)) {
            // The first child with children becomes the branch. A later one fails this test and
            // can become other_, so other_ may have children too.
            if (branch_ == 0 && !model().childrenOf(id).empty()) {
                branch_ = id;
            } else if (other_ == 0) {
                other_ = id;
            }
        }
        ASSERT_NE(branch_, 0);
        ASSERT_NE(other_, 0);
        // subtreeOf() lists the node itself first, and the branch has children, so the last entry
        // is a descendant and never the branch itself.
        leaf_ = model().subtreeOf(branch_).back();
    }

    // Reads one cell as text straight from the database, past the model. at(0) throws if the node
    // has no row, so a missing node fails the test instead of reading as empty.
    std::string column(const std::string& col, int nodeId) {
        return query(dbPath(), "SELECT " + col +
                                   " FROM table_node WHERE root_id=1 AND node_id=" + std::to_string(nodeId))
            .at(0)
            .at(0);
    }

    int branch_ = 0, other_ = 0, leaf_ = 0;
};

using Make = std::function<std::unique_ptr<MapCommand>(int branch, int other, int leaf)>;

// A command is used up by perform(), so a case holds a maker that is called with the ids once the
// map is open.
struct Case {
    const char* what;
    Make make;
};

MapRecord titled(const std::string& title) {
    MapRecord r;
    r.title = title;
    r.x = 10;
    r.y = 20;
    r.color = 3;
    return r;
}

// Every kind of edit changes the store and the model alike; undo puts both back exactly
// (rows, rowids, pictures, settings), redo brings the edit back exactly.
TEST_F(MapCommandsTest, EveryEditUndoesToTheStartAndRedoesToItsEnd) {
    // The last argument of PasteSubtreeCommand says whether the source is cut. "drop" cuts the
    // branch and puts it under other_; "copy and paste" leaves it and pastes under a node of the
    // branch itself, which only a copy can do.
    const std::vector<Case> cases = {
        {"add child",
         [](int b, int, int) { return std::make_unique<AddNodeCommand>("add child", b, titled("c")); }},
        {"rename root",
         [](int, int, int) {
             return std::make_unique<EditNodeCommand>(0, EditNodeCommand::Fields{.title = "Map"});
         }},
        {"note",
         [](int, int, int l) {
             return std::make_unique<EditNodeCommand>(l, EditNodeCommand::Fields{.note = "n"});
         }},
        {"link",
         [](int, int o, int) {
             return std::make_unique<EditNodeCommand>(o,
                                                      EditNodeCommand::Fields{.link = "https://x.example"});
         }},
        {"colour",
         [](int b, int, int) {
             return std::make_unique<EditNodeCommand>(b, EditNodeCommand::Fields{.color = 5});
         }},
        {"icon",
         [](int, int, int) {
             return std::make_unique<EditNodeCommand>(0, EditNodeCommand::Fields{.icon = 9});
         }},
        {"picture",
         [](int, int, int l) {
             // The length is given because the bytes hold a NUL: without the 6, the string would
             // end after the fourth byte.
             return std::make_unique<PictureCommand>(
                 l, StoredPicture{std::string("\x89PNG\0x", 6), std::string("big")});
         }},
        {"root picture",
         [](int, int, int) {
             return std::make_unique<PictureCommand>(0, StoredPicture{std::string("png"), std::nullopt});
         }},
        {"delete branch", [](int b, int, int) { return std::make_unique<DeleteSubtreeCommand>(b); }},
        {"drop", [](int b, int o, int) { return std::make_unique<PasteSubtreeCommand>("drop", b, o, true); }},
        {"copy and paste",
         [](int b, int, int l) { return std::make_unique<PasteSubtreeCommand>("paste", b, l, false); }},
        {"move subtree",
         [](int b, int, int l) {
             return std::make_unique<MovePositionsCommand>(
                 "move subtree", std::vector<MovePositionsCommand::Place>{{b, 1, 2}, {l, 3, 4}});
         }},
        {"add cross-link", [](int b, int o, int) { return std::make_unique<CrossLinkCommand>(o, b, true); }},
        {"theme",
         [](int, int, int) { return std::make_unique<MapSettingCommand>("theme", "CURRENT_THEME_1", 4, 0); }},
        {"line style",
         [](int, int, int) {
             // The fixture starts this setting at 0, so 2 is a real change; setting the value
             // already held is refused.
             return std::make_unique<MapSettingCommand>("line style", "CURRENT_LINE_TYPE", 2, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens the map anew and ends with an undo, so branch_, other_ and leaf_ still
        // name the same nodes in the next case.
        ASSERT_TRUE(document().open(kSampleMap));
        const maptest::StoredState start = stored();
        const std::vector<MapRecord> startModel = recordsOf(model());
        ASSERT_TRUE(document().perform(c.make(branch_, other_, leaf_)));
        const maptest::StoredState end = stored();
        const std::vector<MapRecord> endModel = recordsOf(model());
        // Without this, a command that reports success and changes nothing would pass all the undo
        // and redo checks below.
        EXPECT_NE(end, start);
        expectModelMatchesStore();
        ASSERT_TRUE(document().undo());
        EXPECT_EQ(stored(), start);
        EXPECT_EQ(recordsOf(model()), startModel);
        ASSERT_TRUE(document().redo());
        // Redo must give the same ids and rowids as the first run, because later steps in a
        // history refer to nodes by id.
        EXPECT_EQ(stored(), end);
        EXPECT_EQ(recordsOf(model()), endModel);
        ASSERT_TRUE(document().undo());
    }
}

TEST_F(MapCommandsTest, UndoOfABranchDeleteBringsBackItsIdsPicturesNotesAndTheLinksIntoIt) {
    // Ten bytes with a NUL as the ninth, so a picture cut short at the NUL on its way through the
    // store would be noticed.
    const std::string picture("\x89PNG\r\n\x1a\n\0\1", 10);
    ASSERT_TRUE(document().perform(std::make_unique<PictureCommand>(leaf_, StoredPicture{picture, picture})));
    // The three links cover both directions: from another node into the branch, from the root into
    // it, and from inside the branch out to a node that stays.
    ASSERT_TRUE(document().perform(std::make_unique<CrossLinkCommand>(other_, leaf_, true)));
    ASSERT_TRUE(document().perform(std::make_unique<CrossLinkCommand>(0, branch_, true)));
    ASSERT_TRUE(document().perform(std::make_unique<CrossLinkCommand>(leaf_, other_, true)));
    const std::vector<int> ids = model().subtreeOf(branch_);
    const maptest::StoredState before = stored();

    ASSERT_TRUE(document().perform(std::make_unique<DeleteSubtreeCommand>(branch_)));
    EXPECT_EQ(document().history().nextUndoName(), "delete branch");
    for (int id : ids) EXPECT_EQ(model().find(id), nullptr);
    // Deleting the branch must also take its ids out of the link lists of nodes that remain. The
    // root's list is checked in table_map, where the store keeps it, the other node's in
    // table_node.
    EXPECT_EQ(column("node_linked_str", other_), "");
    EXPECT_EQ(model().root().linkedIds, std::vector<int>{});
    EXPECT_EQ(query(dbPath(), "SELECT map_linked_str FROM table_map WHERE map_id=1")[0][0], "");

    ASSERT_TRUE(document().undo());
    EXPECT_EQ(stored(), before);
    // The bytes are read from the store; the model is asked only whether the node has a picture.
    EXPECT_EQ(MapRowStore(*store()).readPicture(kSampleMap, leaf_), (StoredPicture{picture, picture}));
    EXPECT_TRUE(model().find(leaf_)->hasPicture);
    EXPECT_EQ(model().find(other_)->linkedIds, std::vector<int>{leaf_});
    EXPECT_EQ(model().find(leaf_)->linkedIds, std::vector<int>{other_});
    expectModelMatchesStore();
}

TEST_F(MapCommandsTest, ADropMakesNewIdsAndItsUndoBringsBackTheOriginalRows) {
    ASSERT_TRUE(
        document().perform(std::make_unique<PictureCommand>(leaf_, StoredPicture{"pic", std::nullopt})));
    const std::vector<int> ids = model().subtreeOf(branch_);
    const maptest::StoredState before = stored();
    // One spot for each node of the subtree, the branch included; all are the same here, so every
    // copy must land at 7, 8.
    auto drop = std::make_unique<PasteSubtreeCommand>(
        "drop", branch_, other_, true, std::vector<PasteSubtreeCommand::Spot>(ids.size(), {7, 8}));
    // perform() takes the unique_ptr and leaves drop empty. The plain pointer stays usable while
    // the history keeps the step.
    PasteSubtreeCommand* command = drop.get();
    ASSERT_TRUE(document().perform(std::move(drop)));
    const std::vector<int> copies = command->copyIds();
    ASSERT_EQ(copies.size(), ids.size());
    // copyIds() runs in the order of subtreeOf(), so copies[i] stands for ids[i], and the last
    // copy is that of leaf_.
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(model().find(ids[i]), nullptr);
        const MapRecord* copy = model().find(copies[i]);
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(model().isInSubtree(copies[i], other_));
        // Both branch_ and other_ are children of the root, so each copy sits one level deeper
        // than its source and the level must be worked out anew.
        EXPECT_EQ(copy->level, model().find(copy->parentId)->level + 1);
        EXPECT_EQ(copy->x, 7);
        // The column holds a floating-point number, which SQLite turns into text as 8.0, not 8.
        EXPECT_EQ(column("pos_y", copies[i]), "8.0");
    }
    EXPECT_EQ(MapRowStore(*store()).readPicture(kSampleMap, copies.back()).image, "pic");
    ASSERT_TRUE(document().undo());
    EXPECT_EQ(stored(), before);
    expectModelMatchesStore();
}

// The refusals fall into four kinds: a node that does not exist (4242), something the root may not
// do, a tree or link that would refer to itself, and an edit that changes nothing.
TEST_F(MapCommandsTest, EditsThatDoNotFitTheMapAreRefusedAndLeaveNoTrace) {
    const maptest::StoredState before = stored();
    std::vector<std::unique_ptr<MapCommand>> refused;
    refused.push_back(std::make_unique<DeleteSubtreeCommand>(0));
    refused.push_back(std::make_unique<DeleteSubtreeCommand>(4242));
    refused.push_back(std::make_unique<AddNodeCommand>("add child", 4242, titled("x")));
    // The root takes a title, an icon or a picture, but no colour.
    refused.push_back(std::make_unique<EditNodeCommand>(0, EditNodeCommand::Fields{.color = 2}));
    refused.push_back(std::make_unique<EditNodeCommand>(
        other_, EditNodeCommand::Fields{.title = model().find(other_)->title}));
    refused.push_back(std::make_unique<CrossLinkCommand>(other_, other_, true));
    refused.push_back(std::make_unique<CrossLinkCommand>(other_, 4242, true));
    // Taking away a link that is not there counts as no change.
    refused.push_back(std::make_unique<CrossLinkCommand>(other_, branch_, false));
    // leaf_ lies inside the branch, so cutting the branch and placing it there would leave it
    // without a parent outside itself.
    refused.push_back(std::make_unique<PasteSubtreeCommand>("drop", branch_, leaf_, true));
    refused.push_back(std::make_unique<PasteSubtreeCommand>("drop", 0, other_, true));
    // The place for the root would fit, but one unknown node refuses the whole move.
    refused.push_back(std::make_unique<MovePositionsCommand>(
        "move", std::vector<MovePositionsCommand::Place>{{0, 5, 5}, {4242, 1, 1}}));
    refused.push_back(std::make_unique<CollapseCommand>(branch_, false));
    refused.push_back(std::make_unique<MapSettingCommand>("theme", "CURRENT_THEME_1", 0, 0));
    refused.push_back(nullptr);
    for (auto& command : refused) {
        // The name is read first, since the pointer is empty once it has been moved into
        // perform().
        const std::string what = command ? command->name() : "none";
        EXPECT_FALSE(document().perform(std::move(command))) << what;
    }
    EXPECT_FALSE(document().history().canUndo());
    EXPECT_EQ(stored(), before);
    expectModelMatchesStore();

    // One refused inside a larger edit leaves that edit whole: a node dropped back where it
    // was, with a rename in the same scope.
    const MapRecord* leaf = model().find(leaf_);
    ASSERT_NE(leaf, nullptr);
    DatabaseTransaction bulk(*store());
    EXPECT_FALSE(document().perform(std::make_unique<MovePositionsCommand>(
        "move node", std::vector<MovePositionsCommand::Place>{{leaf_, leaf->x, leaf->y}})));
    EXPECT_TRUE(document().perform(
        std::make_unique<EditNodeCommand>(other_, EditNodeCommand::Fields{.title = "Renamed"})));
    // The commit must still succeed: a refusal inside the scope may not mark the outer transaction
    // as failed.
    EXPECT_TRUE(bulk.commit());
    EXPECT_EQ(model().find(other_)->title, "Renamed");
    expectModelMatchesStore();
}

TEST_F(MapCommandsTest, AStoreThatRefusesTheWriteLeavesModelAndHistoryAsTheyWere) {
    ASSERT_TRUE(document().perform(std::make_unique<AddNodeCommand>("add child", 0, titled("kept"))));
    const maptest::StoredState before = stored();
    const std::vector<MapRecord> model0 = recordsOf(model());
    // RAISE(ABORT) undoes only the statement that fired the trigger, not the transaction around
    // it, so rolling back the rest is left to the code under test. Updates are not blocked.
    exec(dbPath(),
         "CREATE TRIGGER no_writes BEFORE INSERT ON table_node BEGIN SELECT RAISE(ABORT, 'no'); END;"
         "CREATE TRIGGER no_deletes BEFORE DELETE ON table_node BEGIN SELECT RAISE(ABORT, 'no'); END;");
    // A paste writes many rows; the first refusal rolls all of them back.
    EXPECT_FALSE(document().perform(std::make_unique<PasteSubtreeCommand>("paste", branch_, other_, false)));
    EXPECT_FALSE(document().perform(std::make_unique<DeleteSubtreeCommand>(branch_)));
    // The undo of the add (a delete) is refused too: the step stays to be undone later.
    EXPECT_FALSE(document().undo());
    EXPECT_EQ(document().history().undoCount(), 1u);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(recordsOf(model()), model0);

    exec(dbPath(), "DROP TRIGGER no_writes; DROP TRIGGER no_deletes");
    // The refused undo kept its step, so the same call succeeds once the triggers are gone.
    EXPECT_TRUE(document().undo());
    EXPECT_EQ(query(dbPath(), "SELECT count(*) FROM table_node WHERE node_name='kept'")[0][0], "0");
}

TEST_F(MapCommandsTest, HistoryDropsRedoOnANewEditKeepsItsDepthAndEndsWithTheMap) {
    MapRecord r = titled("a");
    ASSERT_TRUE(document().perform(std::make_unique<AddNodeCommand>("add child", 0, r)));
    ASSERT_TRUE(document().perform(std::make_unique<CollapseCommand>(branch_, true)));
    EXPECT_TRUE(model().find(branch_)->collapsed);
    ASSERT_TRUE(document().undo());
    EXPECT_FALSE(model().find(branch_)->collapsed);
    EXPECT_TRUE(document().history().canRedo());
    ASSERT_TRUE(document().perform(std::make_unique<AddNodeCommand>("add sibling", 0, r)));
    EXPECT_FALSE(document().history().canRedo());
    EXPECT_FALSE(document().redo());
    // Two steps: the first add and the sibling. The collapse was undone and then dropped by the
    // new edit.
    EXPECT_EQ(document().history().undoCount(), 2u);

    UndoHistory shallow(3);
    // The context lets this separate history run commands on the same model and store without
    // adding steps to the document's own history.
    MapCommandContext context{model(), *store(), settings_};
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(shallow.perform(std::make_unique<AddNodeCommand>("add child", 0, r), context));
    // With a depth of 3, five adds push out the two oldest steps; their nodes stay in the map but
    // can no longer be undone.
    EXPECT_EQ(shallow.undoCount(), 3u);
    EXPECT_GE(UndoHistory::kDefaultDepth, 1000u);

    document().close();
    EXPECT_FALSE(document().history().canUndo());
    EXPECT_FALSE(document().undo());
    EXPECT_FALSE(document().perform(std::make_unique<AddNodeCommand>("add child", 0, r)));
}

}  // namespace

namespace {

TEST_F(MapCommandsTest, AGroupOfEditsIsOneStepThatUndoesWholeAndRedoesInOrder) {
    const maptest::StoredState before = stored();
    UndoHistory& history = document().history();
    history.beginGroup("drag");
    ASSERT_TRUE(document().perform(std::make_unique<MovePositionsCommand>(
        "move node", std::vector<MovePositionsCommand::Place>{{branch_, 3, 4}})));
    history.beginGroup("inner");  // joins the open group
    ASSERT_TRUE(document().perform(std::make_unique<PasteSubtreeCommand>("drop", branch_, other_, true)));
    // Ends only the inner group; the step is closed by the endGroup() that matches the first
    // beginGroup().
    history.endGroup();
    EXPECT_FALSE(document().undo());  // not while the group is open
    ASSERT_TRUE(document().perform(std::make_unique<MapSettingCommand>("theme", "CURRENT_THEME_1", 3, 0)));
    history.endGroup();
    history.beginGroup("nothing");
    history.endGroup();
    // Move, drop and theme make one step under the outer name, and the group with no edits adds
    // none.
    EXPECT_EQ(history.undoCount(), 1u);
    EXPECT_EQ(history.nextUndoName(), "drag");
    const maptest::StoredState after = stored();

    // The parts have to be undone last to first: the drop removed branch_, so it must be back
    // before its move can be undone.
    ASSERT_TRUE(document().undo());
    EXPECT_EQ(stored(), before);
    expectModelMatchesStore();
    ASSERT_TRUE(document().redo());
    EXPECT_EQ(stored(), after);
    expectModelMatchesStore();
}

// A bulk insert knows its map's highest id between its own inserts; a row written by any other
// statement in the same scope (here a row put back) is still seen by the next id chosen.
TEST_F(MapCommandsTest, AnIdWrittenByAnotherStatementInABulkInsertIsNotHandedOutAgain) {
    const int top =
        std::stoi(query(dbPath(), "SELECT max(node_id) FROM table_node WHERE root_id=1").at(0).at(0));
    DatabaseTransaction scope(*store());
    // insertNodeToDB() takes the id asked for and returns the id used. With top at 20, asking for
    // 21 and 22 gives just those.
    EXPECT_EQ(store()->insertNodeToDB(top + 1, kSampleMap, 0, 1, false, 0, 0, "bulk", "", "", 1, 0), top + 1);
    EXPECT_EQ(store()->insertNodeToDB(top + 2, kSampleMap, 0, 1, false, 0, 0, "bulk", "", "", 1, 0), top + 2);
    const MapRowStore rows(*store());
    std::vector<StoredNodeRow> copy = rows.readRows(kSampleMap, {leaf_});
    ASSERT_EQ(copy.size(), 1u);
    // The source row is still in the table and a rowid belongs to one row, so the copy cannot
    // carry it along.
    copy[0].rowid = 0;
    const auto& names = *copy[0].columns;
    const size_t idColumn =
        static_cast<size_t>(std::find(names.begin(), names.end(), "node_id") - names.begin());
    // values runs parallel to the column names. A name not found gives an index equal to the size,
    // which must stop here before it is used.
    ASSERT_LT(idColumn, names.size());
    copy[0].values[idColumn].integer = top + 5;
    ASSERT_TRUE(rows.insertRow(copy[0]));
    // With top at 20, the row put back holds 25, so asking for 25 gives 26, one above the highest.
    // Then 27 is free and granted, and so is 23, although it lies below the highest id.
    EXPECT_EQ(store()->insertNodeToDB(top + 5, kSampleMap, 0, 1, false, 0, 0, "bulk", "", "", 1, 0), top + 6);
    EXPECT_EQ(store()->insertNodeToDB(top + 7, kSampleMap, 0, 1, false, 0, 0, "bulk", "", "", 1, 0), top + 7);
    EXPECT_EQ(store()->insertNodeToDB(top + 3, kSampleMap, 0, 1, false, 0, 0, "bulk", "", "", 1, 0), top + 3);
    ASSERT_TRUE(scope.commit());
    EXPECT_TRUE(
        query(dbPath(), "SELECT node_id FROM table_node WHERE root_id=1 GROUP BY node_id HAVING count(*) > 1")
            .empty());
}

}  // namespace
