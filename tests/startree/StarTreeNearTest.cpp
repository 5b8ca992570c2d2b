#include <cairo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/RenderTexture.h"
#include "tests/startree/StarTreeFixture.h"

namespace {

// The root, 8 children, 8 grandchildren under each and a few nodes below those.
std::vector<StarTreeTest::Rec> bigFamily() {
    std::vector<StarTreeTest::Rec> recs{{"1", "Root"}};
    for (int i = 1; i <= 8; ++i) {
        const std::string a = "1." + std::to_string(i);
        recs.push_back({a, "Branch " + std::to_string(i)});
        for (int j = 1; j <= 8; ++j) {
            const std::string b = a + "." + std::to_string(j);
            recs.push_back({b, "Leaf " + std::to_string(i) + "." + std::to_string(j)});
            if (j % 3 == 0) recs.push_back({b + ".1", "Deep " + std::to_string(i) + "." + std::to_string(j)});
        }
    }
    return recs;
}

// The nodes and lines (the panels keep what earlier runs left in them).
std::string frameOf(StarTree* tree, int width = 1280, int height = 720) {
    auto picture = eng::RenderTexture::create(width, height);
    picture->drawNode(tree->treeLayer);
    picture->end();
    cairo_surface_t* s = picture->getSurface();
    if (s == nullptr) return {};
    const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(s));
    return std::string(data, static_cast<size_t>(cairo_image_surface_get_stride(s)) * height);
}

// What one run of drags, a touch and a search leaves to see and to touch.
struct Seen {
    std::vector<std::string> frames;
    std::vector<std::string> touched;
    int off = 0;
};

}  // namespace

// A big tree keeps only the sprites near the window up to date and draws only those: what the
// window shows and what a touch finds are the same as when every node is kept and drawn, while
// nodes leave the window and come back, after a touch raised a branch, while a search runs and
// in a window grown larger than the one the view opened in.
TEST_F(StarTreeTest, NearOnlyPassShowsAndTouchesWhatTheFullPassDoes) {
    StarTree* tree = treeFromText(text(bigFamily()));
    const size_t everyNode = tree->nearOnlyFrom;
    auto run = [&](size_t nearOnlyFrom) {
        tree->nearOnlyFrom = nearOnlyFrom;
        tree->plotNodesFromCSVData(text(bigFamily()));
        Seen seen;
        auto dragBy = [&](eng::Vec2 d, int steps) {
            tree->touchStart = tree->rootAtTouchStart = tree->rootNode->getPosition();
            tree->touchPrev = tree->touchNow = tree->touchStart;
            for (int i = 0; i < steps; ++i) {
                tree->touchNow = tree->touchPrev + d;
                tree->moveNodes();
            }
            seen.frames.push_back(frameOf(tree));
        };
        // Touches over a grid across the window.
        auto touchAll = [&] {
            for (float x = 20; x < 1280; x += 40) {
                for (float y = 20; y < 720; y += 40) {
                    tree->touchedNode = nullptr;
                    seen.touched.push_back(tree->isNodeTouched({x, y}) ? tree->touchedNode->title : "-");
                }
            }
        };
        auto offWindow = [&] {
            int off = 0;
            const eng::Rect window(0, 0, 1280, 720);
            for (const auto& n : tree->nodes) off += !n->getBoundingBox().intersectsRect(window);
            return off;
        };
        dragBy({40, 10}, 20);  // the root and most of the tree leave the window
        seen.off = offWindow();
        // A window grown past the one the view opened in shows them.
        seen.frames.push_back(frameOf(tree, 1800, 1000));
        touchAll();
        dragBy({-40, -10}, 30);  // and come back, some of it off the other side
        touchAll();
        dragBy({30, 5}, 20);  // spread out up to the right edge
        touchAll();
        tree->touchedNode = nullptr;
        if (tree->isNodeTouched(at(named(tree, "Branch 3")))) tree->setOpacityOfChildNodes(tree->touchedNode);
        seen.frames.push_back(frameOf(tree));
        tree->searchNodeWithName("leaf 2");
        dragBy({25, 5}, 10);
        touchAll();
        return seen;
    };
    const Seen full = run(everyNode);
    const Seen near = run(0);
    ASSERT_EQ(full.frames.size(), near.frames.size());
    for (size_t i = 0; i < full.frames.size(); ++i) {
        EXPECT_FALSE(full.frames[i].empty());
        EXPECT_TRUE(full.frames[i] == near.frames[i]) << "frame " << i;
    }
    EXPECT_EQ(full.touched, near.touched);
    // The first drag did take nodes off the window, and touches found nodes.
    EXPECT_GT(full.off, 40);
    EXPECT_GT(std::count_if(full.touched.begin(), full.touched.end(),
                            [](const std::string& t) { return t != "-"; }),
              20);
}
