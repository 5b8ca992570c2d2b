// The open map's node counters: the Star Tree tooltip at the tenth created node and the
// one-shot analytics buckets of created and imported nodes.
#include "tests/export/ExportFixture.h"

namespace {

// Checks two effects of the per-map node counters: the tooltip shown at ten created nodes and the
// flags that mark a count range as reported. The tests either add real nodes or set a counter and
// call the analytics method directly, then read the flags back from the settings. Those flags are
// stored under the map's id, so newMap() must run before they are read.
class NodeCountersTest : public ExportTest {
protected:
    // The map's id goes into the prefix and the range is appended, so map 7 would have
    // MAP_NODE_CNT_7_0-20. A flag that was never stored reads as false.
    bool bucketSet(const char* prefix, const char* suffix) {
        return settings()->getBoolForKey(AppManager::keyWithId(prefix, map_) + suffix, false);
    }
    // The flags come in the order of kCountBucketSuffixes, which the expected lists must follow.
    std::vector<bool> buckets(const char* prefix) {
        std::vector<bool> out;
        for (const char* suffix : settings_keys::kCountBucketSuffixes)
            out.push_back(bucketSet(prefix, suffix));
        return out;
    }
};

TEST_F(NodeCountersTest, TheTenthCreatedNodeShowsTheStarTreeTooltipOnce) {
    newMap();
    ASSERT_NE(open(), nullptr);
    for (int i = 1; i <= 9; ++i) editor_->addNewNode(editor_->rootNode, numbered("Node ", i));
    EXPECT_EQ(hud_->starTreeToolTip, nullptr);
    editor_->addNewNode(editor_->rootNode, "Tenth");
    EXPECT_EQ(editor_->mapNodesCreated, 10);
    EXPECT_EQ(storedInt("CREATED_MAP_NODES_%d", map_), 10);
    ASSERT_NE(hud_->starTreeToolTip, nullptr);
    // Dismissed, it does not come back with the eleventh.
    hud_->starTreeToolTip->removeFromParent();
    // Removing the node does not reset the HUD's pointer, so it is cleared by hand; otherwise the
    // last check could not tell a new tooltip from the old one.
    hud_->starTreeToolTip = nullptr;
    editor_->addNewNode(editor_->rootNode, "Eleventh");
    EXPECT_EQ(hud_->starTreeToolTip, nullptr);
}

TEST_F(NodeCountersTest, EachBucketFiresOnceWithinItsRangeAndTheGapsFireNothing) {
    newMap();
    ASSERT_NE(open(), nullptr);
    using B = std::vector<bool>;
    struct Step {
        int count;
        B created;  // the five buckets after counting to count
    };
    // Flags stay set, so each row holds those before it: 21 adds the second, 59 the third, 101 the
    // fifth, while 20, 40, 80 and 100 add none. No count lies between 80 and 100, and the fourth
    // stays false throughout.
    const Step steps[] = {
        {1, B{true, false, false, false, false}},  {19, B{true, false, false, false, false}},
        {20, B{true, false, false, false, false}}, {21, B{true, true, false, false, false}},
        {40, B{true, true, false, false, false}},  {59, B{true, true, true, false, false}},
        {80, B{true, true, true, false, false}},   {100, B{true, true, true, false, false}},
        {101, B{true, true, true, false, true}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.count);
        // Written directly, so the count can jump without creating nodes. Created and imported
        // nodes share the same ranges and therefore one expected list.
        editor_->mapNodesCreated = s.count;
        editor_->captureAnalytics_NodeCreate();
        EXPECT_EQ(buckets("MAP_NODE_CNT_%d_"), s.created);
        editor_->mapNodesImported = s.count;
        editor_->captureAnalytics_NodeImported();
        EXPECT_EQ(buckets("MAP_IMPORT_CNT_%d_"), s.created);
    }
}

TEST_F(NodeCountersTest, TheFirstNodeSetsOnlyTheFirstBucketAndTheTwentiethNone) {
    newMap();
    ASSERT_NE(open(), nullptr);
    editor_->addNewNode(editor_->rootNode, "First");
    EXPECT_EQ(buckets("MAP_NODE_CNT_%d_"), (std::vector<bool>{true, false, false, false, false}));
    for (int i = 2; i <= 19; ++i) editor_->addNewNode(editor_->rootNode, numbered("Node ", i));
    // The 20th: no bucket holds it, so nothing changes (and the first is not sent again).
    settings()->setBoolForKey(AppManager::keyWithId("MAP_NODE_CNT_%d_", map_) + "0-20", false);
    editor_->addNewNode(editor_->rootNode, "Twentieth");
    EXPECT_EQ(editor_->mapNodesCreated, 20);
    // With the first flag cleared by hand, a repeated report would show up as true here.
    EXPECT_EQ(buckets("MAP_NODE_CNT_%d_"), (std::vector<bool>(5, false)));
    editor_->increaseImportedNodeCnt();
    // Imports have their own counter: after twenty created nodes it starts at 1 and sets the first
    // import flag.
    EXPECT_EQ(storedInt("IMPORTED_NODES_%d", map_), 1);
    EXPECT_EQ(buckets("MAP_IMPORT_CNT_%d_"), (std::vector<bool>{true, false, false, false, false}));
}

}  // namespace
