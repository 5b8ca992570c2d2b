// Pans and drags on a map larger than the window read the window's nodes and lines from cells
// of stored coordinates; after every frame the screen must be exactly what a walk over the
// whole map gives: the same nodes shown, the same dots and strokes in the same order.
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/DrawNode.h"
#include "store/DatabaseTransaction.h"
#include "tests/editor/TouchFixture.h"

namespace {

class PanCellsTest : public TouchTest {
protected:
    static constexpr int kSide = 30;  // a grid of 30 x 30 pills, many windows wide
    static constexpr float kCellW = 260, kCellH = 110;

    // Rows of the grid, each joined to the neighbour one step nearer the root; every 7th node
    // cross-links to one far away.
    int writeGrid() {
        const int map = addMap("Grid");
        const eng::Vec2 c = centre();
        DatabaseTransaction transaction(*db());
        int id = 0;
        std::vector<std::vector<int>> ids(kSide, std::vector<int>(kSide, 0));
        const int mid = kSide / 2;
        for (int ring = 1; ring < kSide; ++ring) {
            for (int gx = 0; gx < kSide; ++gx) {
                for (int gy = 0; gy < kSide; ++gy) {
                    if (std::max(std::abs(gx - mid), std::abs(gy - mid)) != ring) continue;
                    const int px = gx + (gx < mid ? 1 : gx > mid ? -1 : 0);
                    const int py = gx == px ? gy + (gy < mid ? 1 : gy > mid ? -1 : 0) : gy;
                    const int parent = ids[px][py];
                    ids[gx][gy] = ++id;
                    std::string title = "N";
                    title += std::to_string(id);
                    addNode(map, id, parent, ring, c.x + kCellW * (gx - mid), c.y + kCellH * (gy - mid),
                            title, 1 + id % 12);
                    if (id % 7 == 0) db()->updateLinkedStr(id, map, std::to_string(1 + (id * 13) % 700));
                }
            }
        }
        EXPECT_TRUE(transaction.commit());
        return map;
    }

    using Lines = std::tuple<std::vector<std::tuple<float, float, float>>,
                             std::vector<std::tuple<float, float, float, float>>>;
    static Lines linesOf(HelloWorld* editor) {
        Lines out;
        for (const auto& d : editor->linesDrawNode->getDots())
            std::get<0>(out).emplace_back(d.centre.x, d.centre.y, d.color.r);
        for (const auto& s : editor->linesDrawNode->getSegments())
            std::get<1>(out).emplace_back(s.from.x, s.from.y, s.to.x, s.to.y);
        return out;
    }
    static std::set<int> shownOf(HelloWorld* editor) {
        std::set<int> out;
        for (const auto& n : editor->allNodes) {
            if (n->isAlive && n->isVisible()) out.insert(n->nodeId);
        }
        return out;
    }
    // The screen now, against a full walk's cull and lines.
    static void expectAsFullWalk(HelloWorld* editor) {
        const std::set<int> shown = shownOf(editor);
        const Lines lines = linesOf(editor);
        for (const auto& n : editor->allNodes) editor->chkIfNodeInside(n.get());
        editor->drawLines();
        EXPECT_EQ(shown, shownOf(editor));
        EXPECT_EQ(lines, linesOf(editor));
        EXPECT_FALSE(std::get<0>(lines).empty());
    }
};

TEST_F(PanCellsTest, EveryPanAndDragFrameShowsWhatAWalkOverTheWholeMapShows) {
    HelloWorld* editor = openMap(writeGrid(), 2.0f);
    ASSERT_GT(editor->allNodes.size(), 800u);
    // A pan from an empty spot between pills, far across the map and back part of the way.
    const eng::Vec2 start = centre() + eng::Vec2(kCellW / 2, kCellH / 2);
    down(start);
    advance(kFrame);
    eng::Vec2 at = start;
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE("pan " + std::to_string(step));
        at = at + (step < 40 ? eng::Vec2(-97, -41) : eng::Vec2(113, 67));
        move(at);
        advance(kFrame);
        expectAsFullWalk(editor);
        if (HasFatalFailure()) return;
    }
    up(at);
    advance(1.5f);  // the glide runs out
    expectAsFullWalk(editor);

    // A node dragged with its subtree, its lines and its children's following it.
    SprtNode* node = nullptr;
    for (const auto& n : editor->allNodes) {
        if (n->isVisible() && !n->isRoot && n->childCount > 0) node = n.get();
    }
    ASSERT_NE(node, nullptr);
    down(node->getPosition());
    advance(0.35f);  // held: the subtree goes with it
    eng::Vec2 p = node->getPosition();
    for (int step = 0; step < 20; ++step) {
        SCOPED_TRACE("drag " + std::to_string(step));
        p = p + eng::Vec2(23, -17);
        move(p);
        advance(kFrame);
        expectAsFullWalk(editor);
        if (HasFatalFailure()) return;
    }
    up(p);
    advance(1.0f);
    // A node dragged alone: its children stay, their lines follow it.
    node = nullptr;
    for (const auto& n : editor->allNodes) {
        if (n->isVisible() && !n->isRoot && n->childCount > 0) node = n.get();
    }
    ASSERT_NE(node, nullptr);
    p = node->getPosition();
    down(p);
    advance(kFrame);
    for (int step = 0; step < 20; ++step) {
        SCOPED_TRACE("lone drag " + std::to_string(step));
        p = p + eng::Vec2(-19, 29);
        move(p);
        advance(kFrame);
        expectAsFullWalk(editor);
        if (HasFatalFailure()) return;
    }
    up(p);
    advance(1.0f);
    // After the drops, a pan again files the moved nodes where they now are.
    down(start);
    advance(kFrame);
    for (int step = 0; step < 10; ++step) {
        SCOPED_TRACE("pan after drop " + std::to_string(step));
        move(start + eng::Vec2(31.0f * step, 19.0f * step));
        advance(kFrame);
        expectAsFullWalk(editor);
        if (HasFatalFailure()) return;
    }
    up(start + eng::Vec2(310, 190));
}

}  // namespace
