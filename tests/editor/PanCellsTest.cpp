// Pans and drags on a map larger than the window read the window's nodes and lines from cells
// of stored coordinates; after every frame the screen must be exactly what a walk over the
// whole map gives: the same nodes shown, the same dots and strokes in the same order.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "engine/DrawNode.h"
#include "engine/Label.h"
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
        expectHitsAsFullWalk(editor);
    }
    // Touches on and just beside the shown pills find, from the cells, the node a walk over the
    // whole map finds.
    static void expectHitsAsFullWalk(HelloWorld* editor) {
        std::vector<eng::Vec2> points;
        for (const auto& n : editor->allNodes) {
            if (!n->isVisible()) continue;
            const eng::Vec2 p = n->getPosition();
            const float w = n->nodeWidth / 2, h = n->getContentSize().height / 2;
            for (const float dx : {-w - 2, -w + 2, 0.0f, w - 2, w + 2})
                for (const float dy : {-h - 2, -h + 2, 0.0f, h - 2, h + 2})
                    points.push_back(p + eng::Vec2(dx, dy));
        }
        std::vector<const SprtNode*> fromCells, fromWalk;
        for (const eng::Vec2 p : points) {
            fromCells.push_back(editor->isLocationisInsideAnyNode(p) ? editor->foundNode : nullptr);
        }
        editor->cullLinesToWindow = false;  // the walk over every node
        for (const eng::Vec2 p : points) {
            fromWalk.push_back(editor->isLocationisInsideAnyNode(p) ? editor->foundNode : nullptr);
        }
        editor->cullLinesToWindow = true;
        EXPECT_EQ(fromCells, fromWalk);
        EXPECT_NE(std::count(fromCells.begin(), fromCells.end(), nullptr),
                  static_cast<long>(fromCells.size()));
    }
};

TEST_F(PanCellsTest, EveryPanAndDragFrameShowsWhatAWalkOverTheWholeMapShows) {
    HelloWorld* editor = openMap(writeGrid(), 2.0f);
    ASSERT_GT(editor->allNodes.size(), 800u);
    // Opened, only the nodes the window shows have their look built (what keeps a big map's
    // opening short).
    size_t built = 0, shown = 0;
    for (const auto& n : editor->allNodes) {
        built += n->hasVisuals();
        shown += n->isVisible();
    }
    EXPECT_GT(shown, 10u);
    EXPECT_LE(built, shown + 10);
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
    // Zoom steps around a point off the centre, out and in again.
    for (const float zoom : {0.8f, 0.45f, 0.3f, 0.7f, 1.6f, 1.0f}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        editor->zoomAround(centre() + eng::Vec2(-170, 90), zoom);
        expectAsFullWalk(editor);
        if (HasFatalFailure()) return;
    }

    // A shown node with children dragged: held first, its subtree goes with it; not held, it
    // goes alone, its children stay and their lines follow it.
    for (const bool held : {true, false}) {
        SprtNode* node = nullptr;
        for (const auto& n : editor->allNodes) {
            if (n->isVisible() && !n->isRoot && n->childCount > 0) node = n.get();
        }
        ASSERT_NE(node, nullptr);
        down(onScreen(node));
        advance(held ? 0.35f : kFrame);
        eng::Vec2 p = onScreen(node);
        for (int step = 0; step < 20; ++step) {
            SCOPED_TRACE(std::string(held ? "drag " : "lone drag ") + std::to_string(step));
            p = p + (held ? eng::Vec2(23, -17) : eng::Vec2(-19, 29));
            move(p);
            advance(kFrame);
            expectAsFullWalk(editor);
            if (HasFatalFailure()) return;
        }
        up(p);
        advance(1.0f);
    }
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

TEST_F(PanCellsTest, EditsBetweenPansAreAskedBesidesTheCells) {
    HelloWorld* editor = openMap(writeGrid(), 2.0f);
    const eng::Vec2 start = centre() + eng::Vec2(kCellW / 2, kCellH / 2);
    auto pan = [&](const std::string& after, eng::Vec2 step) {
        down(start);
        advance(kFrame);
        for (int i = 1; i <= 6; ++i) {
            SCOPED_TRACE("pan after " + after + " " + std::to_string(i));
            move(start + step * static_cast<float>(i));
            advance(kFrame);
            expectAsFullWalk(editor);
        }
        up(start + step * 6.0f);
        advance(1.5f);
    };
    auto shownWithChildren = [&]() -> SprtNode* {
        for (const auto& n : editor->allNodes) {
            if (n->isVisible() && !n->isRoot && n->childCount > 0) return n.get();
        }
        return nullptr;
    };
    pan("opening", eng::Vec2(-37, -23));
    // A title many times wider: the pill reaches cells it was not filed under.
    SprtNode* renamed = shownWithChildren();
    ASSERT_NE(renamed, nullptr);
    renamed->updateTitle("A title long enough to reach far across the neighbouring pills and cells");
    editor->storeNodeText(renamed);
    pan("a rename", eng::Vec2(41, 17));
    // A child added, a branch deleted and brought back. While the child grows in (and the map
    // is panned meanwhile), the lines from the cells are those of a walk over the whole map.
    editor->addNewNode(shownWithChildren(), "Added");
    ASSERT_TRUE(editor->generationTimerRunning);
    down(start);
    for (int i = 1; editor->generationTimerRunning; ++i) {
        SCOPED_TRACE("growing " + std::to_string(i));
        move(start + eng::Vec2(-13, 7) * static_cast<float>(i));
        advance(kFrame);
        // The frame's line refresh and a full walk, with the nodes where they are now.
        editor->nodeGenerationAniTimerFunc(0);
        const Lines lines = linesOf(editor);
        editor->drawLines();
        EXPECT_EQ(lines, linesOf(editor));
        if (HasFatalFailure() || i > 200) return;
    }
    up(start);
    advance(1.0f);
    pan("an added child", eng::Vec2(-29, 31));
    SprtNode* doomed = shownWithChildren();
    ASSERT_NE(doomed, nullptr);
    const int doomedId = doomed->nodeId;
    editor->deleteNode(doomed);
    advance(0.5f);
    pan("a delete", eng::Vec2(23, -19));
    ASSERT_TRUE(editor->undoEdit());
    advance(1.0f);
    ASSERT_NE(editor->findNodeWithID(doomedId), nullptr);
    pan("the delete undone", eng::Vec2(-31, -27));
}

// A small green picture as PNG bytes.
std::string greenPng() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 30);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.2, 0.6, 0.3);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string bytes;
    cairo_surface_write_to_png_stream(
        s,
        [](void* out, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(s);
    return bytes;
}

// What a node's look shows: each part's kind, place, size, visibility and image.
std::vector<std::string> lookOf(const SprtNode* n) {
    std::vector<std::string> out;
    for (const eng::Node* part : n->getChildren()) {
        std::string line = typeid(*part).name();
        line += " " + std::to_string(std::lround(part->getPositionX())) + "," +
                std::to_string(std::lround(part->getPositionY())) + " " +
                std::to_string(std::lround(part->getContentSize().width)) + " " +
                (part->isVisible() ? "shown" : "hidden") + " z" + std::to_string(part->getLocalZOrder()) +
                " s" + std::to_string(part->getScaleX());
        if (auto* label = dynamic_cast<const eng::Label*>(part)) line += " " + label->getString();
        out.push_back(line);
    }
    return out;
}

TEST_F(PanCellsTest, ALookDroppedFarAwayComesBackTheSameAndMemoryFollowsTheWindow) {
    const int map = writeGrid();
    // A node right of the root with a note, a link, an icon and a cross-link.
    db()->updateText(2, map, "N2", "A note", "https://example.org", false);
    db()->updateIcon(2, map, 7, false);
    db()->updateLinkedStr(2, map, "5");
    db()->updateNodeImages(2, map, false, greenPng(), greenPng());
    HelloWorld* editor = openMap(map, 2.0f);
    SprtNode* node = editor->getNodeWithID(2);
    ASSERT_TRUE(node->hasVisuals());
    // Reading its picture made it the picture target; no picture is being given now.
    editor->pictureTargetNode = nullptr;
    const std::vector<std::string> before = lookOf(node);
    ASSERT_GT(before.size(), 5u);

    // Far to one side and back, in steps.
    const eng::Vec2 start = centre() + eng::Vec2(kCellW / 2, kCellH / 2);
    size_t mostBuilt = 0;
    for (int way : {1, -1}) {
        down(start);
        advance(kFrame);
        for (int step = 1; step <= 30; ++step) {
            move(start + eng::Vec2(way * 120.0f * step, 0));
            advance(kFrame);
            size_t built = 0;
            for (const auto& n : editor->allNodes) built += n->hasVisuals();
            mostBuilt = std::max(mostBuilt, built);
        }
        up(start + eng::Vec2(way * 3600.0f, 0));
        advance(kFrame);
        if (way == 1) {
            EXPECT_FALSE(node->hasVisuals());  // three windows away: let go
        }
    }
    advance(1.5f);
    ASSERT_TRUE(node->isVisible());
    EXPECT_EQ(lookOf(node), before);
    // Never much more than the nodes of three windows side by side are built at once.
    EXPECT_LT(mostBuilt, editor->allNodes.size() / 2);
}

}  // namespace
