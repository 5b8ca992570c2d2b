// Random edits of every kind on the sample map, then undo and redo in every order: the stored
// rows always equal those of the matching earlier state, and the model equals the store.
// IW_MAP_SEEDS=N runs N seeds (from IW_MAP_FIRST_SEED, default 1); CI runs a few.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "map/AddNodeCommand.h"
#include "map/CollapseCommand.h"
#include "map/CrossLinkCommand.h"
#include "map/DeleteSubtreeCommand.h"
#include "map/EditNodeCommand.h"
#include "map/MapSettingCommand.h"
#include "map/MovePositionsCommand.h"
#include "map/PasteSubtreeCommand.h"
#include "map/PictureCommand.h"
#include "tests/map/MapFixture.h"

namespace {

// The history must hold all of these steps, up to 300 and 150 more, because the run ends by
// undoing back to the first state.
constexpr int kEdits = 300;
constexpr int kInterleavedSteps = 150;

// An unset or empty variable gives the fallback. atoi gives 0 for text that is not a number, and a
// count of 0 seeds runs none.
int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// All choices come from rng_, so a seed replays the same run only while the number and order of
// draws stay the same; one more draw changes every later edit of that seed.
class MapHistoryPropertyTest : public maptest::MapFixture {
protected:
    std::mt19937 rng_;

    // Plain modulo is used because the standard fixes what mt19937 yields but not what its
    // distributions make of it. For n of 0 or less, the result is 0 and nothing is drawn.
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    // Gives -250 to 749.75 in steps of a quarter. Such values are exact in a float, so they can be
    // added, stored and read back without rounding, and states can be compared for equality.
    float coordinate() { return static_cast<float>(below(4000) - 1000) / 4.0f; }
    std::string text() {
        // Text beyond ASCII, commas, and a quote that would end an SQL string if titles were
        // pasted into a statement unescaped.
        static const std::vector<std::string> pieces = {"a", "Idea",    "ß",   "日本", "😀",
                                                        ",", "'; DROP", "~!#", " "};
        std::string out;
        // Runs from below(4) down to 0, so one to four pieces are joined and the text is never
        // empty.
        for (int i = below(4); i >= 0; --i) out += pieces[below(static_cast<int>(pieces.size()))];
        return out;
    }
    int anyNode() {
        std::vector<int> ids = model().subtreeOf(0);
        return ids[below(static_cast<int>(ids.size()))];
    }
    int nonRoot() {
        std::vector<int> ids = model().subtreeOf(0);
        // The root comes first in the list and is skipped: with 5 ids, 1 + below(4) picks index 1
        // to 4. A map with only the root gives -1.
        return ids.size() < 2 ? -1 : ids[1 + below(static_cast<int>(ids.size()) - 1)];
    }

    // One random command; it may not fit the map (then the caller draws again).
    std::unique_ptr<MapCommand> randomEdit() {
        const int kind = below(19);
        const int n = nonRoot();
        const int a = anyNode();
        // With only the root left, every kind but 0 becomes a plain add, so no case below ever
        // uses n as -1. Kind 0 adds under a, which is then the root.
        if (n < 0 && kind != 0) return std::make_unique<AddNodeCommand>("add child", 0, MapRecord{});
        switch (kind) {
            case 0:
            case 1: {
                MapRecord r;
                r.title = text();
                r.note = below(2) ? text() : "";
                r.x = coordinate();
                r.y = coordinate();
                r.color = below(12);
                r.icon = below(30);
                return std::make_unique<AddNodeCommand>(kind ? "add sibling" : "add child", a, r);
            }
            case 2:
                return std::make_unique<EditNodeCommand>(a, EditNodeCommand::Fields{.title = text()});
            case 3:
                return std::make_unique<EditNodeCommand>(a, EditNodeCommand::Fields{.note = text()});
            case 4:
                return std::make_unique<EditNodeCommand>(
                    a, EditNodeCommand::Fields{.link = "https://" + text()});
            case 5:
                // Colour is drawn for n, since the root refuses one.
                return std::make_unique<EditNodeCommand>(n, EditNodeCommand::Fields{.color = below(12)});
            case 6:
                return std::make_unique<EditNodeCommand>(a, EditNodeCommand::Fields{.icon = below(30)});
            case 7: {
                if (below(3) == 0) return std::make_unique<PictureCommand>(a, StoredPicture{});
                // 1 to 40 bytes of any value, NUL included.
                std::string bytes(static_cast<size_t>(1 + below(40)), '\0');
                for (char& c : bytes) c = static_cast<char>(below(256));
                return std::make_unique<PictureCommand>(
                    a, StoredPicture{bytes, below(2) ? std::optional(bytes + "big") : std::nullopt});
            }
            case 8:
                // A null command is refused by perform(), so returning one means "draw again".
                // Here it stops deletes from eating up a small map.
                if (model().size() < 8) return nullptr;
                return std::make_unique<DeleteSubtreeCommand>(n);
            case 9:
            case 10:
            case 11: {
                if (model().subtreeOf(n).size() > 25) return nullptr;  // keeps the map from doubling
                // Kinds 9 and 11 cut, kind 10 copies. If a lies inside the subtree of n, a cut is
                // refused while a copy may go ahead.
                const bool cut = kind != 10;
                std::vector<PasteSubtreeCommand::Spot> spots;
                if (below(2)) {
                    for (size_t i = 0; i < model().subtreeOf(n).size(); ++i)
                        spots.push_back({coordinate(), coordinate()});
                }
                return std::make_unique<PasteSubtreeCommand>(kind == 9 ? "drop" : "paste", n, a, cut, spots);
            }
            case 12:
                return std::make_unique<MovePositionsCommand>(
                    "move node", std::vector<MovePositionsCommand::Place>{{n, coordinate(), coordinate()}});
            case 13: {
                std::vector<MovePositionsCommand::Place> places;
                const float dx = coordinate(), dy = coordinate();
                // The whole subtree moves by one offset, so the nodes keep their places relative
                // to each other.
                for (int id : model().subtreeOf(n)) {
                    const MapRecord* r = model().find(id);
                    places.push_back({id, r->x + dx, r->y + dy});
                }
                return std::make_unique<MovePositionsCommand>("move subtree", places);
            }
            case 14:
                // Asks for the opposite of the present state, because setting the same one would
                // be refused.
                return std::make_unique<CollapseCommand>(a, !model().find(a)->collapsed);
            case 15:
                return std::make_unique<CrossLinkCommand>(a, anyNode(), true);
            case 16: {
                const std::vector<int>& links = model().find(a)->linkedIds;
                if (links.empty()) return nullptr;
                return std::make_unique<CrossLinkCommand>(a, links[below(static_cast<int>(links.size()))],
                                                          false);
            }
            case 17:
                return std::make_unique<MapSettingCommand>("theme", "CURRENT_THEME_1", below(6), 0);
            default:
                return std::make_unique<MapSettingCommand>("line style", "CURRENT_LINE_TYPE", below(3), 0);
        }
    }

    void performRandomEdit() {
        // Now and then a few edits as one step, as a drag with its drop makes them.
        if (below(10) == 0) {
            document().history().beginGroup("group");
            for (int i = below(3); i >= 0; --i) {
                // The work is in the condition: it draws and performs until an edit fits, or gives
                // up after 100 draws.
                for (int attempt = 0; attempt < 100 && !document().perform(randomEdit()); ++attempt) {
                }
            }
            document().history().endGroup();
            if (document().history().undoCount() > 0) return;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (document().perform(randomEdit())) return;
        }
        // FAIL() returns from this function only, which is why the callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        FAIL() << "no edit fitted the map in 100 draws";
    }

    void runSeed(unsigned seed) {
        rng_.seed(seed);
        ASSERT_TRUE(document().open(maptest::kSampleMap));
        // states[i] is the store after i edits and states[0] the untouched map, so undoing edit i
        // must lead to states[i - 1] and redoing it to states[i].
        std::vector<maptest::StoredState> states{stored()};
        for (int i = 0; i < kEdits; ++i) {
            ASSERT_NO_FATAL_FAILURE(performRandomEdit());
            states.push_back(stored());
            if (below(30) == 0) {
                ASSERT_NO_FATAL_FAILURE(expectModelMatchesStore()) << "after edit " << i;
            }
        }
        expectModelMatchesStore();
        for (int i = kEdits; i > 0; --i) {
            ASSERT_TRUE(document().undo()) << "undo " << i;
            ASSERT_EQ(stored(), states[i - 1]) << "after undoing edit " << i;
            if (below(30) == 0) expectModelMatchesStore();
        }
        // Nothing may be left after 300 undos: each edit, grouped or single, made exactly one
        // step.
        EXPECT_FALSE(document().undo());
        expectModelMatchesStore();
        for (int i = 1; i <= kEdits; ++i) {
            ASSERT_TRUE(document().redo()) << "redo " << i;
            ASSERT_EQ(stored(), states[i]) << "after redoing edit " << i;
        }
        expectModelMatchesStore();

        // Interleaved: states[cursor] is where the map must be; a new edit drops what was ahead.
        size_t cursor = states.size() - 1;
        for (int step = 0; step < kInterleavedSteps; ++step) {
            const int what = below(3);
            // At either end of the history, an undo or redo draw does nothing and the comparison
            // below just repeats.
            if (what == 0 && cursor > 0) {
                ASSERT_TRUE(document().undo());
                --cursor;
            } else if (what == 1 && cursor + 1 < states.size()) {
                ASSERT_TRUE(document().redo());
                ++cursor;
            } else if (what == 2) {
                ASSERT_NO_FATAL_FAILURE(performRandomEdit());
                // Keeps the states up to the present one and drops those ahead. At cursor 298 of
                // 301 states, cursor becomes 299, states 0 to 298 stay, and the new one is pushed
                // as states[299].
                states.resize(++cursor);
                states.push_back(stored());
                EXPECT_FALSE(document().history().canRedo());
            }
            ASSERT_EQ(stored(), states[cursor]) << "interleaved step " << step;
        }
        expectModelMatchesStore();
        while (document().undo()) --cursor;
        // The number of undos must match the cursor exactly. One too many would wrap the unsigned
        // cursor to a huge value and fail here as well.
        EXPECT_EQ(cursor, 0u);
        EXPECT_EQ(stored(), states[0]);
    }
};

TEST_F(MapHistoryPropertyTest, RandomEditsUndoAndRedoToExactlyTheStoredStatesTheyMade) {
    const int first = envInt("IW_MAP_FIRST_SEED", 1);
    const int seeds = envInt("IW_MAP_SEEDS", 2);
    for (int s = first; s < first + seeds; ++s) {
        SCOPED_TRACE("seed " + std::to_string(s) + " (rerun with IW_MAP_FIRST_SEED=" + std::to_string(s) +
                     " IW_MAP_SEEDS=1)");
        // Each seed on the sample map as a first start makes it.
        TearDown();
        // gtest has already run SetUp() before this body and runs TearDown() after it, so tearing
        // down first keeps the calls in pairs.
        SetUp();
        runSeed(static_cast<unsigned>(s));
        // A fatal failure inside runSeed() ends only that call; this stops the test at the first
        // failing seed.
        if (HasFatalFailure()) return;
    }
}

}  // namespace
