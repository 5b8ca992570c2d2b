#include <map>

#include "startree/StarTreeGeometry.h"
#include "tests/startree/StarTreeFixture.h"

namespace geo = star_geometry;

namespace {
// Expected direction (degrees) and distanceRatio of one node, by title.
struct Expect {
    std::string title;
    float degrees;
    float ratio;
};
struct LayoutCase {
    const char* name;
    std::vector<StarTreeTest::Rec> recs;
    std::vector<Expect> expect;
};
}  // namespace

// Radial placement, node by node: the root's full circle from 45 degrees in floor(360 / n)
// steps, a deeper node's 20-degree fan around its own direction, rings of six 50 points apart.
TEST_F(StarTreeTest, RadialPlacementNodeByNode) {
    auto branch = [](int children) {
        // The root's single child "b" (at 45 degrees) with the given number of children.
        std::vector<Rec> recs{{"1", "Root"}, {"1.1", "b"}};
        for (int i = 1; i <= children; ++i) recs.push_back({"1.1." + std::to_string(i), numbered("g", i)});
        return recs;
    };
    const float outer = (320.0f + 50) * 100 / 320;  // a second ring's ratio
    std::vector<LayoutCase> cases = {
        {"one root child", rootWith(1), {{"c1", 45, 100}}},
        {"three root children", rootWith(3), {{"c1", 45, 100}, {"c2", 165, 100}, {"c3", 285, 100}}},
        {"seven root children (step 51)",
         rootWith(7),
         {{"c1", 45, 100}, {"c2", 96, 100}, {"c3", 147, 100}, {"c7", 351, 100}}},
        {"eight root children, one ring", rootWith(8), {{"c1", 45, 100}, {"c5", 225, 100}, {"c8", 360, 100}}},
        {"a node with one child goes on in its direction", branch(1), {{"b", 45, 100}, {"g1", 45, 100}}},
        {"a node with four children",
         branch(4),
         {{"g1", 15, 100}, {"g2", 35, 100}, {"g3", 55, 100}, {"g4", 75, 100}}},
        {"a node with eight children: rings of six",
         branch(8),
         {{"g1", -5, 100}, {"g6", 95, 100}, {"g7", -5, outer}, {"g8", 15, outer}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        StarTree* tree = treeFromText(text(c.recs));
        ASSERT_EQ(tree->nodes.size(), c.recs.size());
        for (const Expect& e : c.expect) {
            SCOPED_TRACE(e.title);
            StarTreeNode* n = named(tree, e.title);
            ASSERT_NE(n, nullptr);
            EXPECT_NEAR(degrees(n->angle), degrees(e.degrees * static_cast<float>(M_PI) / 180), 0.01f);
            EXPECT_NEAR(n->distanceRatio, e.ratio, 0.01f);
            EXPECT_EQ(n->parent, n->title == "b" || n->title[0] == 'c' ? tree->rootNode : named(tree, "b"));
        }
        eng::Director::reset();
    }
}

TEST_F(StarTreeTest, EightRootChildrenNeverStartASecondRing) {
    StarTree* tree = treeFromText(text(rootWith(8)));
    EXPECT_FLOAT_EQ(tree->rootNode->radius, 320);
    for (const auto& n : tree->nodes) {
        if (n.get() != tree->rootNode) {
            EXPECT_NEAR(n->distanceRatio, 100, 0.01f) << n->title;
        }
    }
}

TEST_F(StarTreeTest, FisheyeLengthsAndScalesWithTheirMinimums) {
    // scaleX 1: a first-ring node lies 350 from a centred parent at scale 1.4; 100 at scale 0.4
    // when the parent is 357 off centre; from 485.7 on, the minimum 10 at scale 0.1.
    struct Case {
        float parentOff, length, scale;
    };
    for (const Case& c :
         {Case{0, 350, 1.4f}, Case{357.142857f, 100, 0.4f}, Case{485.72f, 10, 0.1f}, Case{2000, 10, 0.1f}}) {
        SCOPED_TRACE(c.parentOff);
        const float rho = geo::fisheyeRho(100, 1);
        const float length = geo::fisheyeLength(rho, c.parentOff, 1);
        EXPECT_NEAR(length, c.length, 0.01f);
        EXPECT_NEAR(geo::fisheyeScale(length, rho), c.scale, 0.001f);
    }
    // A tablet doubles rho and the minimum length.
    EXPECT_FLOAT_EQ(geo::fisheyeLength(geo::fisheyeRho(100, 2), 0, 2), 700);
    EXPECT_FLOAT_EQ(geo::fisheyeLength(geo::fisheyeRho(100, 2), 5000, 2), 20);
}

TEST_F(StarTreeTest, FisheyePassPlacesChildrenFromTheirParent) {
    StarTree* tree = treeFromText(text(rootWith(1)));
    StarTreeNode* c1 = named(tree, "c1");
    const eng::Vec2 expected = centre() + eng::Vec2(std::cos(M_PI / 4), std::sin(M_PI / 4)) * 350;
    EXPECT_NEAR(at(c1).x, expected.x, 0.01f);
    EXPECT_NEAR(at(c1).y, expected.y, 0.01f);
    EXPECT_NEAR(c1->getScale(), 1.4f, 1e-4f);
    EXPECT_NEAR(tree->rootNode->getScale(), 1.4f, 1e-4f);
}

TEST_F(StarTreeTest, RootAloneSitsAtTheCentreWithItsOwnScale) {
    StarTree* tree = treeFromText(text({{"1", "Only"}}));
    ASSERT_EQ(tree->nodes.size(), 1u);
    EXPECT_EQ(at(tree->rootNode), centre());
    EXPECT_NEAR(tree->rootNode->getScale(), 1.4f, 1e-4f);  // (350 scaleX) / (250 scaleX)
}

// The root's scale is worked out with rho = scaleX, whatever node the pass handled last: here a
// second-ring node with a ratio above 100.
TEST_F(StarTreeTest, RootScaleDoesNotDependOnTheLastNode) {
    std::vector<Rec> recs{{"1", "Root"}, {"1.1", "b"}};
    for (int i = 1; i <= 8; ++i) recs.push_back({"1.1." + std::to_string(i), numbered("g", i)});
    StarTree* tree = treeFromText(text(recs));
    ASSERT_GT(tree->nodes.back()->distanceRatio, 100);
    tree->touchStart = tree->rootAtTouchStart = centre();
    tree->touchPrev = centre();
    tree->touchNow = centre() + eng::Vec2(100, 0);
    tree->moveNodes();
    EXPECT_EQ(at(tree->rootNode), centre() + eng::Vec2(100, 0));
    EXPECT_NEAR(tree->rootNode->getScale(), (350 - 70) / 250.0f, 1e-4f);
    // Far off centre the length is at its minimum and the root keeps its scale.
    tree->touchPrev = centre() + eng::Vec2(100, 0);
    tree->touchNow = centre() + eng::Vec2(600, 0);
    tree->moveNodes();
    EXPECT_NEAR(tree->rootNode->getScale(), (350 - 70) / 250.0f, 1e-4f);
}

// A node exactly on its parent (stored positions, ratio 0) counts as one baseRadius away
// instead of dividing by zero.
TEST_F(StarTreeTest, NodeOnItsParentGetsAFiniteScale) {
    StarTree* tree = treeFromText(text({{"1", "Root"}, {"1.1", "Same", 1, "", "", 640, 360}}), 0);
    StarTreeNode* same = named(tree, "Same");
    EXPECT_FLOAT_EQ(same->distanceRatio, 0);
    EXPECT_TRUE(std::isfinite(same->getScale()));
    EXPECT_NEAR(same->getScale(), 1.4f, 1e-4f);
    EXPECT_NEAR(at(same).distance(centre()), 350, 0.01f);
}

TEST_F(StarTreeTest, DragStepIsDampedByWhereTheDragBegan) {
    const eng::Vec2 c(640, 360);
    struct Case {
        const char* name;
        eng::Vec2 root, start, prev, now;
        eng::Vec2 step;
    };
    const Case cases[] = {
        {"on the root: one to one", c, c, c, c + eng::Vec2(30, -40), {30, -40}},
        {"within 1 / 0.006 of the root: one to one",
         c,
         c + eng::Vec2(160, 0),
         c,
         c + eng::Vec2(0, 10),
         {0, 10}},
        {"500 away: a third of the step", c, c + eng::Vec2(500, 0), c, c + eng::Vec2(0, 30), {0, 10}},
        {"no movement: the root stays",
         c,
         c + eng::Vec2(500, 0),
         c + eng::Vec2(5, 5),
         c + eng::Vec2(5, 5),
         {0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const eng::Vec2 s = geo::dragStep(k.prev, k.now, k.start, k.root, 1);
        EXPECT_NEAR(s.x, k.step.x, 1e-4f);
        EXPECT_NEAR(s.y, k.step.y, 1e-4f);
        EXPECT_FALSE(std::isnan(s.x) || std::isnan(s.y));
    }
}

TEST_F(StarTreeTest, ZeroLengthDragStepLeavesTheRootPut) {
    StarTree* tree = treeFromText(text(rootWith(2)));
    tree->touchStart = centre() + eng::Vec2(400, 0);  // damped
    tree->rootAtTouchStart = centre();
    tree->touchPrev = tree->touchNow = centre() + eng::Vec2(20, 20);
    tree->moveNodes();
    EXPECT_EQ(at(tree->rootNode), centre());
}

TEST_F(StarTreeTest, RecordsWhoseParentIsMissingHangFromTheRoot) {
    StarTree* tree = treeFromText(text({{"1", "Root"}, {"1.1", "A"}, {"1.9.4", "Stray"}, {"1.1.1", "A1"}}));
    EXPECT_EQ(named(tree, "Stray")->parent, tree->rootNode);
    EXPECT_EQ(named(tree, "Stray")->level, 1);
    EXPECT_EQ(named(tree, "A1")->parent, named(tree, "A"));
    EXPECT_EQ(named(tree, "A1")->level, 2);
    EXPECT_EQ(tree->rootNode->parent, nullptr);
    EXPECT_EQ(tree->rootNode->parentId, -1);
}

TEST_F(StarTreeTest, RecordFieldsReachTheNodes) {
    StarTree* tree = treeFromText(text({{"1", "Root"}, {"1.1", "A~!# B", 7, "n~!#ote", "ex.org"}}));
    StarTreeNode* a = tree->nodes[1].get();
    EXPECT_EQ(a->title, "A, B");
    EXPECT_EQ(a->note, "n,ote");
    EXPECT_EQ(a->link, "ex.org");
    EXPECT_EQ(a->colorId, 7);
    EXPECT_EQ(a->hierarchyId, "1.1");
    EXPECT_EQ(a->nodeId, 1);
    EXPECT_EQ(a->parentId, 0);
    // An empty Color field gives the colour last chosen in the editor.
    app()->selectedColor = 4;
    tree->plotNodesFromCSVData("ID,Items,Notes,Link,Color,PosX,PosY\n1,R,,,0,0,0\n1.1,X,,,,0,0\n");
    EXPECT_EQ(tree->nodes[1]->colorId, 4);
}

// Mode 1 counts children and gives their parents fold marks; other modes do neither.
TEST_F(StarTreeTest, FoldMarksOnlyInRadialMode) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        StarTree* tree = treeFromText(text({{"1", "Root"}, {"1.1", "A"}, {"1.1.1", "A1"}}), mode);
        EXPECT_EQ(named(tree, "A")->hasToggleMarks, mode == 1);
        EXPECT_EQ(named(tree, "A1")->hasToggleMarks, false);
        eng::Director::reset();
    }
}
