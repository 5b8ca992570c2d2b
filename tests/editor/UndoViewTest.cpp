// Undo and redo shown node by node: after random edits made as a user makes them, every undo
// and redo leaves the sprites as the model has the map and as the store holds it, and undoing
// everything (then redoing it) brings back exactly the nodes that were on screen.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/DrawNode.h"
#include "map/MapDocument.h"
#include "map/MapModel.h"
#include "store/DatabaseManager.h"
#include "tests/editor/EditingRunFixture.h"

namespace {

// A node as shown or held: parent, title, note, link, colour, icon, stored place, links, fold.
using NodeView =
    std::tuple<int, std::string, std::string, std::string, int, int, long, long, std::vector<int>, bool>;
using MapView = std::map<int, NodeView>;

MapView shownBy(HelloWorld* editor) {
    MapView out;
    for (const auto& n : editor->allNodes) {
        if (!n->isAlive) continue;
        std::vector<int> links = n->linkedIds();
        std::sort(links.begin(), links.end());
        const bool root = n->isRoot;
        out[n->nodeId] = {root ? 0 : n->parentId,
                          n->title,
                          n->note,
                          n->link,
                          root ? 0 : n->colorId,
                          n->iconId,
                          root ? 0 : std::lround(n->storedX),
                          root ? 0 : std::lround(n->storedY),
                          links,
                          n->isCollapsed};
    }
    return out;
}

MapView heldBy(const MapModel& model) {
    MapView out;
    model.forEach([&](const MapRecord& r) {
        std::vector<int> links = r.linkedIds;
        std::sort(links.begin(), links.end());
        const bool root = r.isRoot();
        out[r.id] = {root ? 0 : r.parentId,
                     r.title,
                     r.note,
                     r.link,
                     root ? 0 : r.color,
                     r.icon,
                     root ? 0 : std::lround(r.x),
                     root ? 0 : std::lround(r.y),
                     links,
                     r.collapsed};
    });
    return out;
}

class UndoViewTest : public EditingRunTest {
protected:
    // Once settled, every node is at full size: none stopped while it grew back in.
    static void expectSettled(HelloWorld* editor) {
        advance(1.5f);
        for (const auto& n : editor->allNodes) {
            if (n->isAlive) {
                EXPECT_FLOAT_EQ(n->getScale(), 1.0f) << n->title;
            }
        }
    }
    // The sprites against the model, and the model's nodes against a fresh read of the store
    // (folds are not stored).
    void expectViewsAgree(HelloWorld* editor) {
        const MapView shown = shownBy(editor);
        EXPECT_EQ(shown, heldBy(editor->document().model()));
        MapModel fresh;
        ASSERT_TRUE(fresh.load(*db(), app()->session.currentMapId));
        MapView stored = heldBy(fresh);
        MapView unfolded = shown;
        for (auto& [id, v] : unfolded) std::get<9>(v) = false;
        EXPECT_EQ(unfolded, stored);
        // A node is hidden exactly when a node above it is folded.
        for (const auto& n : editor->allNodes) {
            if (!n->isAlive || n->isRoot || n->isCut) continue;
            bool folded = false;
            for (SprtNode* p = n->parent; p && p != p->parent; p = p->parent) folded |= p->isCollapsed;
            folded |= editor->rootNode->isCollapsed;
            EXPECT_EQ(n->isShown, !folded) << n->title;
        }
        expectCellsAsFullWalk(editor);
    }
    // What a frame draws from the map's cells (the nodes changed since they were filed asked
    // besides) is what a walk over the whole map draws; once nothing grows, the cull too.
    static void expectCellsAsFullWalk(HelloWorld* editor) {
        using Dots = std::vector<std::tuple<float, float, float>>;
        auto dots = [editor] {
            Dots out;
            for (const auto& d : editor->linesDrawNode->getDots())
                out.emplace_back(d.centre.x, d.centre.y, d.color.r);
            for (const auto& g : editor->linesDrawNode->getSegments())
                out.emplace_back(g.from.x, g.to.x, g.to.y);
            return out;
        };
        editor->nodeGenerationAniTimerFunc(0);
        const Dots fromCells = dots();
        editor->drawLines();
        EXPECT_EQ(fromCells, dots());
        if (editor->generationTimerRunning) return;
        auto shown = [editor] {
            std::vector<int> out;
            for (const auto& n : editor->allNodes) {
                if (n->isAlive && n->isVisible()) out.push_back(n->nodeId);
            }
            return out;
        };
        editor->zoomAround(centre(), editor->canvasScale);
        const std::vector<int> culled = shown();
        for (const auto& n : editor->allNodes) editor->chkIfNodeInside(n.get());
        EXPECT_EQ(culled, shown());
    }
};

TEST_F(UndoViewTest, EveryUndoAndRedoShowsTheMapAsTheModelAndTheStoreHaveIt) {
    const int map = db()->getLastRowID_MAP();
    HelloWorld* editor = openMap(map);
    const char* seedText = std::getenv("IW_UNDO_VIEW_SEED");
    std::mt19937 random(seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 20261225u);
    const MapView start = shownBy(editor);
    int made = 0;
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE("edit " + std::to_string(step));
        if (step % 4 == 0) {
            // A cross-link, as a drop with Shift held makes it.
            SprtNode* from = pickNode(editor, random, true);
            SprtNode* to = pickNode(editor, random, true);
            if (from && to && from != to) editor->linkNodesOnDrop(from, to);
        } else {
            randomEdit(editor, random, made, true);
        }
        editor->clearClipboard();  // a cut left pending would hide its branch from the comparison
        advance(0.3f);
        if (HasFatalFailure()) return;
    }
    const MapView end = shownBy(editor);
    ASSERT_NE(end, start);
    const size_t steps = editor->document().history().undoCount();
    ASSERT_GT(steps, 10u);

    editor->reset(nullptr);
    advance(0.5f);
    const eng::Vec2 panned = editor->rootNode->getPosition();
    for (size_t i = 0; i < steps; ++i) {
        SCOPED_TRACE("undo " + std::to_string(i));
        ASSERT_TRUE(editor->undoEdit());
        advance(0.1f);
        expectViewsAgree(editor);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(shownBy(editor), start);
    expectSettled(editor);
    // The map stays where it was panned to: undo moves nodes, not the canvas.
    EXPECT_EQ(editor->rootNode->getPosition(), panned);
    for (size_t i = 0; i < steps; ++i) {
        SCOPED_TRACE("redo " + std::to_string(i));
        ASSERT_TRUE(editor->redoEdit());
        advance(0.1f);
        expectViewsAgree(editor);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(shownBy(editor), end);
    expectSettled(editor);
}

}  // namespace
