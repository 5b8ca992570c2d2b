// The editor when the store refuses a write: the screen goes back to what is stored, the user
// is told once, and the next edit tries again. Also what the editor makes of a damaged store.
#include <sqlite3.h>

#include <functional>

#include "engine/MessageBox.h"
#include "map/MapDocument.h"
#include "map/MapModel.h"
#include "shell/SaveFailureNotice.h"
#include "store/DatabaseTransaction.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/FaultVfs.h"

namespace {

// These tests drive the real editor while the fault layer makes SQLite refuse writes, then compare
// three things: titles on screen, titles in the store and messages shown. A test arms a fault,
// runs an edit, lets some time pass, disarms and only then checks. The message handler set for
// each test collects what the user would see into one list. The later tests use the same list to
// check what the editor says about stray nodes and a very deep map.
class StoreRefusalTest : public EditorTest {
protected:
    void SetUp() override {
        // SQLite ties a connection to its VFS when it is opened, so the fault layer goes in before
        // the base set-up.
        faultvfs::install();
        EditorTest::SetUp();
        // The notice keeps its quiet time between tests; without the reset, an earlier test's
        // message could silence this one's.
        SaveFailureNotice::resetForTests();
        eng::MessageBox::setHandler([this](const std::string& text, const std::string& title) {
            messages.push_back(title + ": " + text);
        });
    }
    void TearDown() override {
        // A failed ASSERT can leave a test with the fault still armed, so it is lifted before the
        // base class cleans up.
        faultvfs::disarm();
        // The handler captures this fixture and must not outlive it.
        eng::MessageBox::setHandler(nullptr);
        EditorTest::TearDown();
    }

    // The titles on screen and in the store, each sorted.
    static std::vector<std::string> shownTitles(HelloWorld* editor) {
        // The root is left out because the node rows hold no entry for it; its title belongs to
        // the map.
        std::vector<std::string> out;
        for (const auto& n : editor->allNodes)
            if (n->isAlive && !n->isRoot) out.push_back(n->title);
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> storedTitles(int map) {
        std::vector<std::string> out;
        for (const NodeRow& r : db()->readNodesOfMap(map)) out.push_back(r.name);
        std::sort(out.begin(), out.end());
        return out;
    }

    std::vector<std::string> messages;
};

TEST_F(StoreRefusalTest, RefusedEditsAreUndoneOnScreenToldOnceAndStoredOnceSpaceIsBack) {
    const int map = addMap("Plan");
    addNode(map, 1, 0, 1, centre().x + 250, centre().y, "kept");
    addNode(map, 2, 1, 2, centre().x + 250, centre().y + 150, "leaf");
    HelloWorld* editor = openMap(map);
    ASSERT_NE(editor, nullptr);
    const std::vector<std::string> stored = storedTitles(map);
    ASSERT_EQ(shownTitles(editor), stored);

    struct Edit {
        const char* name;
        std::function<void(HelloWorld*)> run;
    };
    // Nodes are looked up by title when an edit runs, not beforehand, since an earlier refusal may
    // have replaced them. Deleting "kept" would take "leaf" with it, so a refusal has to bring
    // back both.
    const Edit edits[] = {
        {"add a child", [](HelloWorld* e) { e->addNewNode(e->rootNode, "never stored"); }},
        {"rename",
         [](HelloWorld* e) {
             SprtNode* n = byTitle(e, "kept");
             e->setEditId(HelloWorld::kEditNodeTitle);
             e->editTarget = n;
             e->close_keyboard("renamed", false);
         }},
        {"delete a branch", [](HelloWorld* e) { e->deleteNode(byTitle(e, "kept")); }},
        {"delete a note", [](HelloWorld* e) { byTitle(e, "leaf")->deleteNote(nullptr); }},
    };
    // Two codes times four edits give eight refusals, all inside one quiet time. SQLITE_FULL comes
    // first, which is why the single message speaks of a full disk.
    for (const int code : {SQLITE_FULL, SQLITE_READONLY}) {
        for (const Edit& edit : edits) {
            SCOPED_TRACE(std::string(edit.name) + (code == SQLITE_FULL ? ", full" : ", read-only"));
            faultvfs::arm(0, code);
            edit.run(editor);
            // The fault stays armed for three frames so that work put off to a later frame meets
            // it too.
            advance(kFrame * 3);
            faultvfs::disarm();
            // The editor is fetched again because the old pointer may not survive the return to
            // the stored state.
            editor = app()->screens.editor;
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(storedTitles(map), stored);
            EXPECT_EQ(shownTitles(editor), stored);
        }
    }
    // All of it within a few seconds: one message, naming the first reason.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Not saved: The change could not be saved: the disk is full.");

    // Space is back: the next edit is stored and shown.
    editor->addNewNode(editor->rootNode, "stored now");
    advance(kFrame * 3);
    EXPECT_EQ(storedTitles(map).size(), stored.size() + 1);
    EXPECT_EQ(shownTitles(app()->screens.editor), storedTitles(map));
    EXPECT_EQ(messages.size(), 1u);
    // And a refusal after the quiet time is told again.
    advance(SaveFailureNotice::kQuietSeconds);
    faultvfs::arm(0, SQLITE_FULL);
    app()->screens.editor->addNewNode(app()->screens.editor->rootNode, "refused again");
    advance(kFrame * 3);
    faultvfs::disarm();
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(StoreRefusalTest, ANewMapWhoseRowIsRefusedOpensNoEditor) {
    HelloWorld* editor = openMap(1);
    ASSERT_NE(editor, nullptr);
    const int maps = db()->getNoOfMapsFromFromDB();
    faultvfs::arm(0, SQLITE_FULL);
    editor->addNewMap(editor->nextMapId, "Lost title", "Lost title");
    // Half a second leaves time for an editor to open, if one were going to.
    advance(0.5f);
    faultvfs::disarm();
    EXPECT_EQ(db()->getNoOfMapsFromFromDB(), maps);
    EXPECT_TRUE(app()->onHomeScreen);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("the disk is full"), std::string::npos);
}

TEST_F(StoreRefusalTest, StrayNodesAreShownUnderTheRootAndToldOnce) {
    const int map = addMap("Strays");
    // Parent 42 has no row, and the next node is its own parent, a loop that no walk from the root
    // reaches. Together they are the two nodes in the message.
    addNode(map, 1, 42, 1, centre().x + 200, centre().y, "parent missing");
    addNode(map, 2, 2, 1, centre().x - 200, centre().y, "own parent");
    HelloWorld* editor = openMap(map);
    for (const char* title : {"parent missing", "own parent"})
        EXPECT_EQ(byTitle(editor, title)->parent, editor->rootNode);
    EXPECT_EQ(messages, (std::vector<std::string>{"Nodes re-attached: 2 nodes of this map had no place in "
                                                  "its tree; they are shown under its root."}));
    openMap(map);
    EXPECT_EQ(messages.size(), 1u);

    // Shown under the root, they are edited as any node is: renamed and given a child.
    editor = app()->screens.editor;
    SprtNode* stray = byTitle(editor, "parent missing");
    // This changes only the node on screen; storeNodeText then writes it.
    stray->updateTitle("found");
    editor->storeNodeText(stray);
    editor->addNewNode(stray, "child of a stray");
    EXPECT_EQ(messages.size(), 1u);  // nothing refused
    // Loads a fresh model from the store on each call, so the answer cannot come from the editor's
    // own copy.
    auto storedTitle = [&](int id) {
        MapModel stored;
        stored.load(*db(), map);
        return stored.find(id) ? stored.find(id)->title : std::string("(none)");
    };
    EXPECT_EQ(storedTitle(1), "found");
    EXPECT_EQ(editor->document().model().childrenOf(1).size(), 1u);
    // Undo runs backwards: the first call takes away the child, the second restores the old title.
    EXPECT_TRUE(editor->undoEdit());
    EXPECT_TRUE(editor->undoEdit());
    EXPECT_EQ(storedTitle(1), "parent missing");
}

TEST_F(StoreRefusalTest, AMapAHundredThousandLevelsDeepOpens) {
    constexpr int kDepth = 100000;
    const int map = addMap("Deep");
    {
        // One transaction spares a commit per row, and it must be finished before the map is
        // opened.
        DatabaseTransaction t(*db());
        // Each id hangs under the one before, with node 1 under the root (0), so a node's level
        // equals its id.
        for (int id = 1; id <= kDepth; ++id)
            addNode(map, id, id - 1, id, centre().x + static_cast<float>(id % 7), centre().y, "d");
        ASSERT_TRUE(t.commit());
    }
    HelloWorld* editor = openMap(map);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->allNodes.size(), static_cast<size_t>(kDepth) + 1);
    SprtNode* deepest = editor->getNodeWithID(kDepth);
    EXPECT_EQ(deepest->level, kDepth);
    // For 100000 levels that is 200001 characters.
    EXPECT_EQ(deepest->hierarchyId().size(), 2u * kDepth + 1);  // "1" and ".1" per level
    EXPECT_TRUE(messages.empty());
}

}  // namespace
