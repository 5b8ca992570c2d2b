/*
 * Adds nodes to maps through the editor and checks where they land, in stored coordinates that
 * panning and animation leave alone. A child is first tried at the base distance of 320 from its
 * parent, and moves out in rings of 90 when there is no room. The early tests pin down single
 * rules, such as the angle spread, seeding and the box edges, on nearly empty maps. The last one
 * mixes adding, pasting and editing on a map of 500 nodes and compares whole boxes after each
 * step.
 */
#include <cmath>
#include <string>

#include "engine/Random.h"
#include "tests/editor/EditorFixture.h"

namespace {

class PlacementTest : public EditorTest {
protected:
    static float distance(const SprtNode* a, const SprtNode* b) {
        return std::hypot(a->storedX - b->storedX, a->storedY - b->storedY);
    }
    // Degrees from -180 to 180, with 0 pointing right along x and positive angles towards growing
    // y.
    static double angleDegrees(const SprtNode* from, const SprtNode* to) {
        return std::atan2(to->storedY - from->storedY, to->storedX - from->storedX) * 180 / M_PI;
    }
};

TEST_F(PlacementTest, FirstChildLandsAtTheBaseDistanceWhateverThePan) {
    const int map = addMap("Place");
    HelloWorld* editor = openMap(map);
    SprtNode* root = editor->rootNode;
    // Pan first: placement works on stored positions only.
    root->setPosition(root->getPosition() + eng::Vec2(-333, 77));
    // The new node takes up this colour and the pending note and icon set below. Adding it also
    // empties the pending values, so they cannot end up on the next node.
    app()->selectedColor = 4;
    editor->pendingNode.note = "carried note";
    editor->pendingNode.icon = 2;
    editor->addNewNode(root, "child");

    ASSERT_EQ(editor->allNodes.size(), 2u);
    // New nodes are appended, so the last entry is the one just added.
    SprtNode* child = editor->allNodes.back().get();
    EXPECT_NEAR(distance(root, child), 320, 1e-3);
    EXPECT_EQ(child->nodeId, 1);
    EXPECT_EQ(child->level, 1);
    EXPECT_EQ(child->colorId, 4);
    EXPECT_EQ(child->note, "carried note");
    EXPECT_EQ(child->iconId, 2);
    EXPECT_TRUE(editor->pendingNode.note.empty());
    EXPECT_EQ(editor->pendingNode.icon, 0);
    EXPECT_EQ(editor->nextNodeId, 2);

    // Stored at once, at its stored position, and it grows out of its parent on screen.
    EXPECT_EQ(db()->getNoOfNodesInMap(map), 1);
    // Growth starts on top of the parent, so the screen position differs from the stored one until
    // the animation has run.
    EXPECT_EQ(child->getPosition(), root->getPosition());
    EXPECT_FLOAT_EQ(child->getScale(), 0.4f);
    EXPECT_TRUE(editor->generationTimerRunning);
    // Just past the growth: the child is now in place at full size, while the timer may run a
    // little longer and is checked after another 0.3 s.
    advance(0.61f);
    // The screen position is the stored one plus the pan of -333 and 77 made before the child was
    // added.
    EXPECT_NEAR(child->getPositionX(), child->storedX - 333, 1e-3);
    EXPECT_NEAR(child->getPositionY(), child->storedY + 77, 1e-3);
    EXPECT_FLOAT_EQ(child->getScale(), 1.0f);
    advance(0.3f);
    EXPECT_FALSE(editor->generationTimerRunning);

    // Copied out before the map is opened again, since the child belongs to the editor being
    // replaced.
    const float storedX = child->storedX, storedY = child->storedY;
    editor = openMap(map);
    SprtNode* reread = editor->getNodeWithID(1);
    EXPECT_FLOAT_EQ(reread->storedX, storedX);
    EXPECT_FLOAT_EQ(reread->storedY, storedY);
    EXPECT_EQ(reread->colorId, 4);
}

// The branch lies straight to the right of the root, so its own direction is 0 degrees and its
// children must lie from -35 to 34 degrees around that. With 25 of them one ring is not assumed to
// be enough.
TEST_F(PlacementTest, ChildrenContinueTheirBranchWithinTheSpread) {
    const int map = addMap("Branch");
    addNode(map, 1, 0, 1, centre().x + 320, centre().y, "right");
    HelloWorld* editor = openMap(map);
    SprtNode* branch = editor->getNodeWithID(1);
    for (int i = 0; i < 25; ++i) editor->addNewNode(branch, "leaf " + std::to_string(i));
    ASSERT_EQ(branch->childCount, 25);
    for (const auto& n : editor->allNodes) {
        // Passes over the root and the branch itself, leaving only the leaves.
        if (n->parent != branch) continue;
        SCOPED_TRACE(n->title);
        const double a = angleDegrees(branch, n.get());
        EXPECT_GE(a, -35 - 1e-3);
        EXPECT_LE(a, 34 + 1e-3);
        // Rings are 90 points apart on a phone.
        const float d = distance(branch, n.get());
        // std::remainder measures to the nearest multiple of 90, so 410 and 500 both give 0. A
        // distance a hair under a ring gives a tiny negative number, where fmod would give almost
        // 90.
        EXPECT_NEAR(std::remainder(d - 320, 90.0f), 0, 1e-2);
        EXPECT_EQ(n->level, 2);
    }
}

TEST_F(PlacementTest, SameSeedGivesTheSamePlaces) {
    float first[3][2] = {};
    for (int run = 0; run < 2; ++run) {
        // The window is set up anew for both runs, so they start from the same state and only the
        // seed decides the places.
        setUpWindow(1280, 720);
        // Seeded before the map is opened, so random numbers drawn while opening are the same in
        // both runs as well.
        eng::Random::seed(1234);
        HelloWorld* editor = openMap(addMap("Seeded"));
        for (int i = 0; i < 3; ++i) {
            editor->addNewNode(editor->rootNode, numbered("n", i));
            SprtNode* n = editor->allNodes.back().get();
            if (run == 0) {
                first[i][0] = n->storedX;
                first[i][1] = n->storedY;
            } else {
                // Compared exactly: the same random numbers through the same arithmetic must give
                // the same floats.
                EXPECT_EQ(n->storedX, first[i][0]);
                EXPECT_EQ(n->storedY, first[i][1]);
            }
        }
    }
}

TEST_F(PlacementTest, CrowdedRingsPushTheChildOutward) {
    struct Case {
        float blockHalfSide;  // a box around the parent that covers the inner rings
        float expectedDistance;
    };
    // A half side of 330 swallows the ring at 320, so the child goes to 410. At 420 the ring at
    // 410 is covered too, which leaves 500. With 0 the root keeps its normal size and the base
    // distance holds.
    const Case cases[] = {{330, 410}, {420, 500}, {0, 320}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blockHalfSide);
        HelloWorld* editor = openMap(addMap("Crowded"));
        SprtNode* root = editor->rootNode;
        if (c.blockHalfSide > 0) {
            // The root itself is made the obstacle. Its box takes the width from nodeWidth and the
            // height from the content size, so both have to be set.
            root->nodeWidth = 2 * c.blockHalfSide;
            root->setContentSize(eng::Size(root->getContentSize().width, 2 * c.blockHalfSide));
        }
        editor->addNewNode(root, "pushed");
        ASSERT_EQ(editor->allNodes.size(), 2u);
        EXPECT_NEAR(distance(root, editor->allNodes.back().get()), c.expectedDistance, 1e-2);
        // The editor keeps the distance its search ended at, which must agree with the measured
        // one.
        EXPECT_FLOAT_EQ(editor->childDistance, c.expectedDistance);
    }
}

TEST_F(PlacementTest, BoxTestIsStrict) {
    const int map = addMap("Edges");
    addNode(map, 1, 0, 1, 500, 300, "box");
    HelloWorld* editor = openMap(map);
    SprtNode* n = editor->getNodeWithID(1);
    // The half sides come from the node as measured, so the edge cases hold whatever the font
    // makes of the title.
    const float hw = n->nodeWidth / 2, hh = n->getContentSize().height / 2;
    struct Case {
        float x, y;
        bool inside;
    };
    // A point exactly on an edge counts as outside, on all four sides; 0.01 inside the right and
    // upper limits together counts as inside.
    const Case cases[] = {
        {500, 300, true},           {500 + hw, 300, false}, {500 - hw, 300, false},
        {500, 300 + hh, false},     {500, 300 - hh, false}, {500 + hw - 0.01f, 300 + hh - 0.01f, true},
        {500 + hw + 1, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(editor->isPointInSprite_with_InitPos(eng::Vec2(c.x, c.y), n), c.inside);
    }
    // The screen position does not matter.
    n->setPosition(0, 0);
    EXPECT_TRUE(editor->isPointInSprite_with_InitPos(eng::Vec2(500, 300), n));
}

TEST_F(PlacementTest, EmptyTitleAddsNothing) {
    const int map = addMap("Empty");
    HelloWorld* editor = openMap(map);
    editor->addNewNode(editor->rootNode, "");
    EXPECT_EQ(editor->allNodes.size(), 1u);
    // The root is in allNodes but not in this count, so an empty map gives 1 there and 0 here.
    EXPECT_EQ(db()->getNoOfNodesInMap(map), 0);
    // The refused title must not use up an id either.
    EXPECT_EQ(editor->nextNodeId, 1);
}

TEST_F(PlacementTest, SiblingOfAFirstLevelNodeIsAnotherChildOfTheRoot) {
    const int map = addMap("Siblings");
    addNode(map, 1, 0, 1, centre().x + 320, centre().y, "first");
    HelloWorld* editor = openMap(map);
    // For a node on the first level this selects its parent, the root, and starts the entry of a
    // new child's title. The addNewNode call below then stands for the title being entered.
    editor->generateChildForParent(editor->getNodeWithID(1));
    EXPECT_EQ(editor->selectedNode, editor->rootNode);
    EXPECT_EQ(editor->editId, HelloWorld::kEditNewChildTitle);
    editor->addNewNode(editor->selectedNode, "second");
    SprtNode* second = byTitle(editor, "second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->parent, editor->rootNode);
    // The number ends in 2 because the new node is the root's second child.
    EXPECT_EQ(second->hierarchyId(), "1.2");
    EXPECT_NEAR(distance(editor->rootNode, second), 320, 1e-2);
}

}  // namespace

namespace {

// On a crowded map, new and pasted nodes (long titles and short) land clear of every other
// node's whole box, not only with their centres outside them.
TEST_F(PlacementTest, NewAndPastedNodesNeverOverlapOnACrowdedMap) {
    const int map = addMap("Crowd");
    const eng::Vec2 c = centre();
    // 499 nodes around the root in rings 90 points apart, 18 to a ring, of mixed title lengths.
    for (int i = 1; i < 500; ++i) {
        // Integer division sets the ring: nodes 1 to 18 lie at 200, 19 to 36 at 290, and node 499
        // at 200 + 90 * 27 = 2630.
        const float ring = 200 + 90 * static_cast<float>((i - 1) / 18);
        // Steps of 20 degrees, turned a further 0.3 radians for every 18 nodes, so the rings do
        // not line up into free lanes.
        const double a = (i % 18) * 20.0 * M_PI / 180 + (i / 18) * 0.3;
        std::string title = "A rather long title for a node";
        if (i % 3 != 0) title = std::to_string(i);
        addNode(map, i, 0, 1, c.x + ring * static_cast<float>(std::cos(a)),
                c.y + ring * static_cast<float>(std::sin(a)), title);
    }
    HelloWorld* editor = openMap(map);
    ASSERT_EQ(editor->allNodes.size(), 500u);
    // Everything made from here on has an index of at least this, which is how new nodes are told
    // from the original crowd.
    const size_t before = editor->allNodes.size();
    // Measured (a node off screen is measured when asked).
    auto overlaps = [](SprtNode* a, SprtNode* b) {
        // Two boxes overlap when their centres are nearer than half the summed widths and also
        // half the summed heights. Boxes that only touch do not count.
        return std::abs(a->storedX - b->storedX) < (a->width() + b->width()) / 2 &&
               std::abs(a->storedY - b->storedY) <
                   (a->getContentSize().height + b->getContentSize().height) / 2;
    };
    for (int i = 0; i < 12; ++i) {
        // Steps of 37 spread the parents over the map: indexes 0, 37, 74 and so on up to 407.
        SprtNode* parent = editor->allNodes[static_cast<size_t>(i * 37) % before].get();
        editor->addNewNode(parent, i % 2 ? "Another quite long title here" : "Short");
    }
    // Copy a node with two children of its own and paste it onto another node.
    SprtNode* source = editor->allNodes[before].get();
    editor->addNewNode(source, "Copied child one");
    editor->addNewNode(source, "Copied child two");
    // Copy and paste both act on selectedNode, so it is set before each of them.
    editor->selectedNode = source;
    editor->longPressOptionClicked(HelloWorld::kClipboardCopy);
    editor->selectedNode = editor->allNodes[250].get();
    editor->longPressOptionClicked(HelloWorld::kClipboardPaste);
    // 12 added in the loop, 2 children for the source, and 3 from the paste: the copied node with
    // both its children.
    ASSERT_EQ(editor->allNodes.size(), before + 12 + 2 + 3);
    // Checks each node from the given index on against every live node. The original crowd is not
    // checked against itself, as its rings may overlap already.
    auto expectClear = [&](size_t from) {
        for (size_t i = from; i < editor->allNodes.size(); ++i) {
            SprtNode* made = editor->allNodes[i].get();
            for (size_t j = 0; j < editor->allNodes.size(); ++j) {
                if (j == i || !editor->allNodes[j]->isAlive) continue;
                EXPECT_FALSE(overlaps(made, editor->allNodes[j].get()))
                    << made->title << " over " << editor->allNodes[j]->title;
            }
        }
    };
    expectClear(before);

    // The boxes the search keeps follow what changes them: a title grown, a node moved, a
    // branch deleted and undone; each child added after such an edit keeps clear of all.
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        // The two indexes never meet in these twelve rounds, so the edited node is not the one
        // that gets the child.
        SprtNode* parent = editor->allNodes[static_cast<size_t>(i * 53 + 7) % before].get();
        SprtNode* other = editor->allNodes[static_cast<size_t>(i * 29 + 11) % before].get();
        switch (i % 3) {
            case 0:
                other->updateTitle(other->title + " now with a much longer title than before");
                editor->storeNodeText(other);
                break;
            case 1: {
                // Nodes moved onto the ring where the parent's next child would go.
                std::vector<SprtNode*> moved;
                // Up to twelve nodes, 30 degrees apart, are put at the base distance all around
                // the parent, so places that were free before the edit are now taken.
                for (int k = 0; k < 12; ++k) {
                    SprtNode* n = editor->allNodes[static_cast<size_t>(i * 31 + k * 17 + 3) % before].get();
                    // Moving the parent would move the ring itself, and the root is left where it
                    // is.
                    if (n == parent || n->isRoot) continue;
                    const double a = k * 30.0 * M_PI / 180;
                    n->storedX =
                        parent->storedX + editor->baseChildDistance * static_cast<float>(std::cos(a));
                    n->storedY =
                        parent->storedY + editor->baseChildDistance * static_cast<float>(std::sin(a));
                    moved.push_back(n);
                }
                // The stored coordinates were changed directly above; this call is what tells the
                // editor about it.
                editor->storeNodePositions(moved, "move subtree");
                break;
            }
            case 2:
                editor->deleteNode(other);
                editor->undoEdit();
                break;
        }
        // Counted after the edit, so whatever a delete and its undo do to the list is already in
        // it. The number is also the index of the child added next.
        const size_t made = editor->allNodes.size();
        // The parent is found again by its id instead of through the pointer taken before the
        // edit, because an undo may have rebuilt nodes.
        editor->addNewNode(editor->getNodeWithID(parent->nodeId), "A child placed after the edit");
        ASSERT_EQ(editor->allNodes.size(), made + 1);
        // Only the new child is checked. Older nodes may rightly overlap by now, through longer
        // titles or the moves onto the ring.
        expectClear(made);
    }
}

}  // namespace
