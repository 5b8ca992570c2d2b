// The search's index of titles: the order it is given, each id once, narrowing that finds what
// a full pass finds, and following the model's changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/MapModel.h"
#include "map/MapRecord.h"
#include "map/TitleSearch.h"
#include "map/TitleSearchIndex.h"

namespace {

MapRecord record(int id, int parent, const std::string& title) {
    MapRecord r;
    r.id = id;
    r.parentId = parent;
    r.title = title;
    return r;
}

class TitleSearchIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<std::string> titles = {
            "Map",      "Roadmap",      "My map", "road MAP", "map of maps", "Plan~!# map", "x a bc",
            "x    map", "\xC3\x89mile", "",       "ma",       "Mapping",     "m a p",       "MAP "};
        int id = 1;
        for (const std::string& t : titles) {
            ASSERT_TRUE(model_.insert(record(id, id > 3 ? 2 : 0, t)));
            order_.push_back(id++);
        }
        model_.addObserver(&index_);
    }
    void TearDown() override { model_.removeObserver(&index_); }

    // The ids a test of every title in the given order finds.
    std::vector<int> everyTitle(const std::string& query) const {
        std::vector<int> out;
        for (int id : order_) {
            if (title_search::matchesWordStart(title_search::shownTitle(model_.find(id)->title), query))
                out.push_back(id);
        }
        return out;
    }

    MapModel model_;
    TitleSearchIndex index_;
    std::vector<int> order_;
};

TEST_F(TitleSearchIndexTest, KeepsTheOrderItIsGivenEachIdOnceAndLeavesOutUnknownIds) {
    index_.rebuild(model_, {3, 1, 3, 99, 0, 2, 1});
    EXPECT_EQ(index_.size(), 4u);  // 3, 1, the root, 2
    EXPECT_EQ(index_.find("ma"), (std::vector<int>{3, 1}));
    EXPECT_EQ(index_.find("road"), (std::vector<int>{2}));
    EXPECT_TRUE(index_.find("").empty());
    // The comma code reads as the comma the node shows.
    index_.rebuild(model_, order_);
    EXPECT_EQ(index_.find("plan, m"), (std::vector<int>{6}));
    EXPECT_TRUE(index_.find("plan~").empty());
}

// Typing on, deleting back and starting again: each step finds what a full pass over the
// titles finds, in the same order.
TEST_F(TitleSearchIndexTest, NarrowingFindsWhatAFullPassFinds) {
    index_.rebuild(model_, order_);
    const std::vector<std::vector<std::string>> sequences = {
        {"m", "ma", "map", "map ", "map o", "map of maps", "map of mapsx"},
        {"ma", "m", "ma", "map", "ma p", "ma"},
        {"x", "x ", "x a", "x a b", "a", "a b", "a bc"},
        {" ", "  ", "   m", " m"},
        {"\xC3\xA9", "\xC3\x89", "\xC3\x89m", "mi", "r", "ro", "roa", "road m"},
    };
    for (const auto& steps : sequences) {
        for (const std::string& q : steps) {
            SCOPED_TRACE('"' + q + '"');
            EXPECT_EQ(index_.find(q), everyTitle(q));
        }
    }
}

// Renames, new nodes and removed ones are followed without a build, also when the next query
// extends the last one; only what it cannot follow makes it stale.
TEST_F(TitleSearchIndexTest, FollowsTheModelAndGoesStaleOnlyWhenItCannot) {
    index_.rebuild(model_, order_);
    ASSERT_EQ(index_.find("ma"), everyTitle("ma"));

    // Moved only: nothing the search reads.
    MapRecord moved = *model_.find(1);
    moved.x += 40;
    ASSERT_TRUE(model_.update(moved));
    model_.notifySetting("CURRENT_THEME_1", 2);
    EXPECT_EQ(index_.find("map"), everyTitle("map"));

    MapRecord renamed = *model_.find(1);
    renamed.title = "Marsh";  // matched "map", matches "mar"
    ASSERT_TRUE(model_.update(renamed));
    MapRecord named = *model_.find(10);
    named.title = "Maze~!#x";  // was empty
    ASSERT_TRUE(model_.update(named));
    EXPECT_EQ(index_.find("map"), everyTitle("map"));
    EXPECT_EQ(index_.find("maz"), (std::vector<int>{10}));
    EXPECT_EQ(index_.find("maze,x"), (std::vector<int>{10}));

    ASSERT_TRUE(model_.insert(record(50, 0, "Mast")));
    ASSERT_TRUE(model_.insert(record(40, 50, "Map mast")));
    order_.push_back(50);
    order_.push_back(40);
    EXPECT_EQ(index_.addedSinceSync(), (std::vector<int>{50, 40}));
    EXPECT_EQ(index_.find("ma"), everyTitle("ma"));
    ASSERT_TRUE(model_.erase(40));
    std::erase(order_, 40);
    EXPECT_EQ(index_.removedSinceSync(), 1u);
    EXPECT_EQ(index_.find("mas"), (std::vector<int>{50}));
    EXPECT_EQ(index_.size(), order_.size());
    index_.sync();
    EXPECT_TRUE(index_.addedSinceSync().empty());
    EXPECT_FALSE(index_.isStale());

    // A node it was not given changes: it cannot tell where that node belongs.
    index_.rebuild(model_, {1, 2});
    MapRecord other = *model_.find(3);
    other.title = "Elsewhere";
    ASSERT_TRUE(model_.update(other));
    EXPECT_TRUE(index_.isStale());
}

}  // namespace
