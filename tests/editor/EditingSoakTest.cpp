// Many random edits of one map, each made as a user makes it (gestures, the node popups'
// choices, the text box, the desktop's keys); after every edit the store must hold what the
// screen shows, and the map opened again from the store must be the map that was on screen.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/editor/EditingRunFixture.h"

namespace {

using EditingSoakTest = EditingRunTest;

TEST_F(EditingSoakTest, TwoHundredRandomEditsKeepTheStoreAndTheScreenAlike) {
    const int map = addMap("Soak");
    const eng::Vec2 c = centre();
    addNode(map, 1, 0, 1, c.x + 250, c.y, "A");
    addNode(map, 2, 0, 1, c.x - 250, c.y, "B");
    addNode(map, 3, 1, 2, c.x + 250, c.y + 120, "A1");
    HelloWorld* editor = openMap(map);
    // IW_SOAK_SEED runs another sequence (for exploring); the default one is the one checked.
    const char* seedText = std::getenv("IW_SOAK_SEED");
    std::mt19937 random(seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 20261223u);
    int made = 0;
    std::map<int, int> done;
    for (int step = 0; step < 200; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const int op = randomEdit(editor, random, made);
        if (op < 0) continue;
        ++done[op];
        ASSERT_EQ(app()->screens.editor, editor);
        expectStoreMatchesScreen(editor, map);
        if (HasFatalFailure()) return;
    }
    // A cut that was never pasted stays in the store until the map is left; leave it and look.
    const Shape onScreen = shapeOf(editor);
    HelloWorld* again = openMap(map);
    EXPECT_EQ(shapeOf(again), onScreen);
    EXPECT_GT(again->allNodes.size(), 4u);
    std::printf("soak: %zu nodes after 200 edits\n", again->allNodes.size());
    for (int op = 0; op <= 7; ++op) EXPECT_GT(done[op], 3) << "edit " << op;
}

// The long run: IW_SOAK_STEPS edits (1000 by default) with theme and line-style changes among
// them, in one process (under the sanitizers, whose leak check then covers them); the store is
// compared with the screen every hundred steps and at the end, and the map read again.
TEST_F(EditingSoakTest, ASeededLongRunEndsWithTheScreenAsStored) {
    const char* stepsText = std::getenv("IW_SOAK_STEPS");
    const int steps = stepsText ? std::atoi(stepsText) : 1000;
    const char* seedText = std::getenv("IW_SOAK_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 20261225u;
    const int map = addMap("Long soak");
    const eng::Vec2 c = centre();
    addNode(map, 1, 0, 1, c.x + 250, c.y, "A");
    addNode(map, 2, 0, 1, c.x - 250, c.y, "B");
    HelloWorld* editor = openMap(map);
    std::mt19937 random(seed);
    int made = 0;
    std::map<int, int> done;
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step) + ", seed " + std::to_string(seed));
        const int op = randomEdit(editor, random, made, true);
        if (op >= 0) ++done[op];
        ASSERT_EQ(app()->screens.editor, editor);
        if (step % 100 == 99) {
            expectStoreMatchesScreen(editor, map);
            if (HasFatalFailure()) return;
        }
    }
    expectStoreMatchesScreen(editor, map);
    // No id twice, and every stored parent there.
    std::set<int> ids{0};
    const std::vector<NodeRow> rows = db()->readNodesOfMap(map);
    for (const NodeRow& r : rows) EXPECT_TRUE(ids.insert(r.nodeId).second) << r.nodeId;
    for (const NodeRow& r : rows) EXPECT_TRUE(ids.count(r.parentId)) << r.nodeId;
    const Shape onScreen = shapeOf(editor);
    HelloWorld* again = openMap(map);
    EXPECT_EQ(shapeOf(again), onScreen);
    std::printf("long soak: %d steps, seed %u, %zu nodes at the end, %d made\n", steps, seed,
                again->allNodes.size(), made);
}

}  // namespace
