// The scene graph: transforms, z-order with arrival ties, drawing order, ownership, the running
// state, and the director's scene changes and frame loop.
#include <random>
#include <string>
#include <vector>

#include "engine/CairoHandles.h"
#include "engine/Layer.h"
#include "engine/MoveTo.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "tests/engine/CoreTestSupport.h"

using namespace eng;

namespace {

using CoreNodeTest = coretest::CoreTest;

// Notes the order in which nodes are drawn.
class Recorder : public Node {
public:
    // The log is borrowed, not owned, so the vector must outlive the node. The tests declare it as
    // a local ahead of the drawing.
    Recorder(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    void draw(Renderer&, const Affine&) override { log_->push_back(name_); }

private:
    std::string name_;
    std::vector<std::string>* log_;
};

// Notes its life cycle calls.
class LifeNode : public Node {
public:
    explicit LifeNode(std::vector<std::string>* log) : log_(log) {}
    // The destructor writes to the log as well, so a node of this kind must be gone before the
    // vector it points to. The tests drop the last reference, or have the director drop it, while
    // the log is still in scope.
    ~LifeNode() override { log_->push_back("destroyed"); }
    void onEnter() override {
        // The base class runs first, so the running state is already updated when the line is
        // logged. Parent and child write the same word, which means the tests check how many nodes
        // entered, not which came first.
        Node::onEnter();
        log_->push_back("enter");
    }
    void onExit() override {
        Node::onExit();
        log_->push_back("exit");
    }

private:
    std::vector<std::string>* log_;
};

// Notes itself when drawn.
class DrawnNode : public Node {
public:
    explicit DrawnNode(std::vector<const Node*>* log) : log_(log) {}
    void draw(Renderer&, const Affine&) override { log_->push_back(this); }

private:
    std::vector<const Node*>* log_;
};

// What a draw of n shows, worked out the long way: every sorted child looked at.
void drawOrderByWalk(const Node* n, std::vector<const Node*>& out) {
    // Returning before the loops leaves out the children too, so a visible node under a hidden one
    // is not expected in the drawing.
    if (!n->isVisible()) return;
    const std::vector<Node*>& children = n->getChildren();
    size_t i = 0;
    // The index carries on into the second loop, so each child is walked once. This relies on
    // getChildren being sorted: with z of -1, -1, 0, 1 the first loop takes two children, then n
    // itself is noted, then the last two follow.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) drawOrderByWalk(children[i], out);
    out.push_back(n);
    for (; i < children.size(); ++i) drawOrderByWalk(children[i], out);
}

// The tolerance leaves room for float rounding, above all in the turned case, where the sine and
// cosine of 90 degrees need not come out exact.
void expectRect(const Rect& r, Rect want) {
    EXPECT_NEAR(r.origin.x, want.origin.x, 1e-3);
    EXPECT_NEAR(r.origin.y, want.origin.y, 1e-3);
    EXPECT_NEAR(r.size.width, want.size.width, 1e-3);
    EXPECT_NEAR(r.size.height, want.size.height, 1e-3);
}

TEST_F(CoreNodeTest, TransformsPlaceTheContentBoxInTheParent) {
    struct Case {
        const char* what;
        Vec2 anchor;
        bool ignoreAnchor;
        Vec2 position;
        Vec2 scale;
        float rotation;
        // With a centred anchor, local (50, 25) lands on the position, so at (100, 100) the origin
        // goes to (50, 75); doubled, to (100 - 2 * 50, 100 - 2 * 25) = (0, 50). A clockwise
        // quarter turn takes the offset (-50, -25) to (-25, 50), giving (75, 150). When the anchor
        // is ignored, the position names the unscaled corner: the centre is (60, 45), and doubling
        // about it moves the corner to (-40, -5).
        Vec2 originGoesTo;  // where local (0, 0) lands
        // The upright box around the transformed content, with its size kept positive. In the
        // mirrored case the origin lands at x = 150, yet the box still starts at 50 and is 100
        // wide.
        Rect box;
    };
    // A 100 x 50 node in every case.
    const Case cases[] = {
        {"plain", {0, 0}, false, {10, 20}, {1, 1}, 0, {10, 20}, {10, 20, 100, 50}},
        {"centred anchor", {0.5f, 0.5f}, false, {100, 100}, {1, 1}, 0, {50, 75}, {50, 75, 100, 50}},
        {"scaled about the anchor", {0.5f, 0.5f}, false, {100, 100}, {2, 2}, 0, {0, 50}, {0, 50, 200, 100}},
        {"mirrored", {0.5f, 0.5f}, false, {100, 100}, {-1, 1}, 0, {150, 75}, {50, 75, 100, 50}},
        {"turned clockwise", {0.5f, 0.5f}, false, {100, 100}, {1, 1}, 90, {75, 150}, {75, 50, 50, 100}},
        {"position names the corner", {0.5f, 0.5f}, true, {10, 20}, {1, 1}, 0, {10, 20}, {10, 20, 100, 50}},
        {"corner, scaled about the centre",
         {0.5f, 0.5f},
         true,
         {10, 20},
         {2, 2},
         0,
         {-40, -5},
         {-40, -5, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto n = Node::create();
        n->setContentSize({100, 50});
        n->setAnchorPoint(c.anchor);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        n->setPosition(c.position);
        n->setScale(c.scale.x, c.scale.y);
        n->setRotation(c.rotation);
        const Vec2 o = n->getNodeToParentTransform().apply({0, 0});
        EXPECT_NEAR(o.x, c.originGoesTo.x, 1e-3);
        EXPECT_NEAR(o.y, c.originGoesTo.y, 1e-3);
        expectRect(n->getBoundingBox(), c.box);
    }
}

TEST_F(CoreNodeTest, WorldTransformsChainThroughParentsAndInvert) {
    Layer* layer = scene->addChild(Layer::create());
    EXPECT_EQ(layer->getContentSize(), coretest::kWindow);
    layer->setPosition(100, 50);
    auto* parent = layer->addChild(Node::create());
    parent->setPosition(10, 10);
    parent->setScale(2);
    parent->setFlipFactorX(-1);  // a flip shows through to children
    auto* child = parent->addChild(Node::create());
    child->setPosition(5, 5);
    // Worked from the inside out: (1, 1) plus the child's position is (6, 6). The parent's scale
    // of 2, flipped in x, makes that (-12, 12), its position (-2, 22), and the layer's position
    // (98, 72).
    const Vec2 w = child->convertToWorldSpace({1, 1});
    EXPECT_NEAR(w.x, 100 + 10 - 2 * 6, 1e-4);
    EXPECT_NEAR(w.y, 50 + 10 + 2 * 6, 1e-4);
    const Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 1, 1e-4);
}

TEST_F(CoreNodeTest, ChildrenSortByZThenArrivalAndDrawNegativeZFirst) {
    std::vector<std::string> drawn;
    auto add = [&](Node* parent, const char* name, int z) {
        // The new node's parent keeps it alive once the temporary reference ends, so the raw
        // pointer handed back is good for as long as the node stays in the tree.
        return parent->addChild(makeRef<Recorder>(name, &drawn), z);
    };
    Node* root = add(scene.get(), "root", 0);
    add(root, "a", 0);
    add(root, "back1", -1);
    Node* b = add(root, "b", 0);
    add(root, "front", 1);
    add(root, "back2", -1);
    Node* hidden = add(root, "hidden", 0);
    add(hidden, "under-hidden", 0);
    hidden->setVisible(false);  // skips its whole subtree

    // Recorder draws nothing, so a tiny surface is enough to build a Renderer. It is declared
    // first so that it is destroyed after the renderer that uses it.
    auto surface = SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4));
    Renderer renderer(surface.get());
    director()->drawScene(renderer);
    EXPECT_EQ(drawn, (std::vector<std::string>{"back1", "back2", "root", "a", "b", "front"}));

    // Setting the z-order again, even to the same value, puts the node after its equals.
    drawn.clear();
    // The sorted list is back1, back2, a, b, hidden, front, so index 2 is "a". Afterwards it
    // stands behind both b and hidden.
    root->getChildren()[2]->setLocalZOrder(0);  // "a"
    director()->drawScene(renderer);
    EXPECT_EQ(drawn, (std::vector<std::string>{"back1", "back2", "root", "b", "a", "front"}));
    drawn.clear();
    // Lowering b counts as a fresh arrival at -1, so it comes after back1 and back2 but still
    // before root, which is drawn once the negative children are done.
    b->setLocalZOrder(-1);
    director()->drawScene(renderer);
    EXPECT_EQ(drawn, (std::vector<std::string>{"back1", "back2", "b", "root", "a", "front"}));
}

TEST_F(CoreNodeTest, ManyChildrenAddedOutOfOrderAreReadSortedWithTiesInArrival) {
    Node* parent = scene->addChild(Node::create());
    std::vector<Node*> added;
    for (int i = 0; i < 500; ++i) {
        auto child = Node::create();
        child->setTag(i);
        parent->addChild(child.get(), -(i / 2));  // deeper first, two of each
        added.push_back(child.get());
    }
    const std::vector<Node*>& children = parent->getChildren();
    ASSERT_EQ(children.size(), 500u);
    // The expected index steps back by pairs but forward within a pair: k = 0 and 1 give 498 and
    // 499, k = 2 gives 496, and the last, k = 499, gives 1.
    for (size_t k = 0; k < children.size(); ++k) {
        // z from -249 up to 0; of each pair, the one added first comes first.
        const int i = 498 - static_cast<int>(k / 2) * 2 + static_cast<int>(k % 2);
        EXPECT_EQ(children[k], added[static_cast<size_t>(i)]) << k;
    }
    EXPECT_EQ(parent->getChildByTag(7), added[7]);
}

// Two big layers of children, most hidden, put through random shows, hides, z changes,
// removals (one at a time and in sweeps), re-adds and moves between the layers: every draw shows
// exactly the visible nodes, in z-order then arrival, negative z before their parent.
TEST_F(CoreNodeTest, DrawOrderHoldsThroughRandomShowsRemovalsAndMoves) {
    std::vector<const Node*> drawn;
    auto make = [&] { return makeRef<DrawnNode>(&drawn); };
    Node* root = scene->addChild(make());
    Node* layers[] = {root->addChild(make(), 0), root->addChild(make(), -1)};
    // A fixed seed makes a failing step repeatable on the same standard library. Another library
    // may turn the same generator output into different picks.
    std::mt19937 rng(7);
    // Gives 0 to n - 1. n must not be 0, since n - 1 would wrap around to a huge bound; that is
    // why the re-add branch first checks that loose is not empty.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    auto randomZ = [&] { return static_cast<int>(pick(5)) - 2; };
    // nodes holds a reference to all 300 for the whole test, so a raw pointer picked from it stays
    // valid whether or not the node is in a layer. loose holds just the nodes that have no parent,
    // once each: the removing branches add to it and the re-add branch takes out.
    std::vector<RefPtr<Node>> nodes, loose;  // loose: taken off, to come back
    for (int i = 0; i < 300; ++i) {
        nodes.push_back(make());
        nodes.back()->setVisible(pick(8) == 0);
        // Six in seven start at z 0, so there are long runs of equals where arrival alone decides
        // the order.
        layers[i % 2]->addChild(nodes.back().get(), i % 7 == 0 ? randomZ() : 0);
        // One in ten has a child of its own, which must come and go with it and may be drawn
        // before it.
        if (i % 10 == 0) nodes.back()->addChild(make(), randomZ());
    }
    auto surface = SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4));
    Renderer renderer(surface.get());
    for (int step = 0; step < 3000; ++step) {
        Node* n = nodes[pick(nodes.size())].get();
        // Out of 100: 50 shows or hides, 10 z changes, 15 single removals, 17 re-adds, 5 moves and
        // 3 sweeps. A z change, removal or move that picks a node without a parent does nothing,
        // but the drawing is still checked.
        const size_t op = pick(100);
        if (op < 50) {
            n->setVisible(!n->isVisible());
        } else if (op < 60) {
            if (n->getParent()) n->setLocalZOrder(randomZ());
        } else if (op < 75) {
            if (n->getParent()) {
                loose.emplace_back(n);
                n->removeFromParent();
            }
        } else if (op < 92) {
            if (!loose.empty()) {
                // One index serves both the add and the erase, so the node leaves loose as it
                // gains a parent. Keeping it in the list would lead to a second add later.
                const size_t k = pick(loose.size());
                // Mostly at the end of the order, so stretches pass without a re-sort.
                layers[pick(2)]->addChild(loose[k].get(), pick(4) == 0 ? randomZ() : 2);
                loose.erase(loose.begin() + static_cast<std::ptrdiff_t>(k));
            }
        } else if (op < 97) {
            if (Node* from = n->getParent()) {
                RefPtr<Node> keep(n);
                from->removeChild(n, false);
                // Keeping its z, the node joins the other layer as the latest arrival among its
                // equals there.
                layers[from == layers[0] ? 1 : 0]->addChild(n, n->getLocalZOrder());
            }
        } else {
            Node* layer = layers[pick(2)];
            // The children are gathered into a separate list first, because removing them while
            // looping over getChildren would change the vector under the loop.
            std::vector<Node*> sweep;
            for (Node* c : layer->getChildren()) {
                if (pick(3) == 0) sweep.push_back(c);
            }
            for (Node* c : sweep) loose.emplace_back(c);
            layer->removeChildren(sweep);
        }
        drawn.clear();
        root->visit(renderer, Affine::identity());
        std::vector<const Node*> want;
        // The walk comes after the visit on purpose: it reads getChildren, and any sorting which
        // that read brings about must not be done on the visit's behalf.
        drawOrderByWalk(root, want);
        ASSERT_EQ(drawn, want) << "after step " << step << ", op " << op;
    }
}

TEST_F(CoreNodeTest, ReorderingManyChildrenAtOnceGivesTheOrderOfOneByOne) {
    // Two like layers: one raises a random list child by child, the other all at once.
    std::vector<const Node*> drawn;
    std::mt19937 rng(11);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    Node* layers[2] = {scene->addChild(makeRef<DrawnNode>(&drawn)),
                       scene->addChild(makeRef<DrawnNode>(&drawn))};
    std::vector<Node*> kids[2];
    for (int i = 0; i < 200; ++i) {
        // z and visibility are picked once per index and given to both layers, so they start out
        // alike.
        const int z = static_cast<int>(pick(4));
        const bool shown = pick(3) != 0;
        for (int l = 0; l < 2; ++l) {
            kids[l].push_back(layers[l]->addChild(makeRef<DrawnNode>(&drawn), z));
            kids[l].back()->setVisible(shown);
        }
    }
    auto surface = SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4));
    Renderer renderer(surface.get());
    auto indexes = [&](int l) {
        std::vector<size_t> out;
        // Pointers differ between the layers, so children are turned into their creation index,
        // which can be compared across the two.
        for (const Node* c : layers[l]->getChildren())
            out.push_back(
                static_cast<size_t>(std::find(kids[l].begin(), kids[l].end(), c) - kids[l].begin()));
        return out;
    };
    auto drawnIndexes = [&](int l) {
        drawn.clear();
        layers[l]->visit(renderer, Affine::identity());
        std::vector<size_t> out;
        for (const Node* c : drawn) {
            const auto at = std::find(kids[l].begin(), kids[l].end(), c);
            // The layer notes itself in the drawing too. It is not among its own kids, so the
            // search misses and it is left out.
            if (at != kids[l].end()) out.push_back(static_cast<size_t>(at - kids[l].begin()));
        }
        return out;
    };
    int z = 3;
    for (int round = 0; round < 20; ++round) {
        std::vector<size_t> raised;
        for (size_t i = 0; i < kids[0].size(); ++i) {
            if (pick(4) == 0) raised.push_back(i);
        }
        // Shuffled, so that the order of the list, not the present child order, has to decide the
        // new z values.
        std::shuffle(raised.begin(), raised.end(), rng);
        int next = z;
        // Each raised child takes the next z: three of them starting from 3 get 3, 4 and 5, and
        // next ends at 6.
        for (size_t i : raised) kids[0][i]->setLocalZOrder(next++);
        std::vector<Node*> list;
        for (size_t i : raised) list.push_back(kids[1][i]);
        list.push_back(scene.get());  // not a child: passed over
        // The returned value is the first z not handed out. It equals next only if the scene,
        // which is in the list but no child of the layer, uses up no z.
        EXPECT_EQ(layers[1]->reorderChildren(list, z), next);
        // Steps back by 0 to 2. With next at 6 the coming round starts at 4, 5 or 6, so its first
        // raises can share a z with children raised before and must land behind them.
        z = next - static_cast<int>(pick(3));  // ties with earlier raises too
        for (int k = 0; k < 5; ++k) {
            const size_t i = pick(kids[0].size());
            const bool shown = !kids[0][i]->isVisible();
            kids[0][i]->setVisible(shown);
            kids[1][i]->setVisible(shown);
        }
        ASSERT_EQ(indexes(0), indexes(1)) << "round " << round;
        ASSERT_EQ(drawnIndexes(0), drawnIndexes(1)) << "round " << round;
    }
}

TEST_F(CoreNodeTest, RemovedChildStaysValidWhileHeldAndParentHoldsOneReference) {
    Node* parent = scene->addChild(Node::create());
    auto child = Node::create();
    EXPECT_EQ(child->getReferenceCount(), 1);
    parent->addChild(child.get());
    EXPECT_EQ(child->getReferenceCount(), 2);
    parent->addChild(child.get());  // already has a parent: refused, no second reference
    EXPECT_EQ(child->getReferenceCount(), 2);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_TRUE(child->isRunning());

    int fired = 0;
    child->schedule(
        "t", [&](float) { ++fired; }, 0);
    child->runAction(MoveTo::create(1, {100, 100}));
    parent->removeChild(child.get());  // with cleanup: its timers and actions stop
    EXPECT_EQ(child->getReferenceCount(), 1);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_FALSE(child->isRunning());
    EXPECT_FALSE(child->isScheduled("t"));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0);
    // Back in the running scene, a timer that had merely been paused would start again and fire
    // within these frames. A count of 0 shows it was dropped.
    scene->addChild(child.get());
    frames(3);
    EXPECT_EQ(fired, 0);
}

TEST_F(CoreNodeTest, CleanupReachesTheWholeSubtree) {
    Node* parent = scene->addChild(Node::create());
    Node* grandchild = parent->addChild(Node::create())->addChild(Node::create());
    grandchild->schedule(
        "t", [](float) {}, 1);
    grandchild->runAction(MoveTo::create(1, {1, 1}));
    // The scene holds the sole reference to parent, so removing it frees the tree. Without this
    // reference the checks below would read a destroyed node.
    RefPtr<Node> keep(grandchild);
    parent->removeFromParent();
    EXPECT_FALSE(grandchild->isScheduled("t"));
    EXPECT_EQ(grandchild->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(grandchild->isRunning());
}

TEST_F(CoreNodeTest, EnterAndExitFollowTheRunningScene) {
    std::vector<std::string> log;
    auto parent = makeRef<LifeNode>(&log);
    // The parent is not running yet, so adding a child to it logs nothing. Both enter together
    // when the parent joins the scene.
    auto* child = parent->addChild(makeRef<LifeNode>(&log));
    EXPECT_TRUE(log.empty());
    scene->addChild(parent.get());
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "enter"}));
    EXPECT_TRUE(child->isRunning());
    log.clear();
    parent->addChild(makeRef<LifeNode>(&log));  // joins a running parent
    EXPECT_EQ(log, (std::vector<std::string>{"enter"}));
    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"exit", "exit", "exit"}));
    log.clear();
    parent.reset();  // last reference: the node and its children go
    EXPECT_EQ(log, (std::vector<std::string>{"destroyed", "destroyed", "destroyed"}));
}

// Leaves its parent from inside its own onExit, as a popup that tidies itself away might.
class SelfRemoving : public Node {
public:
    void onExit() override {
        Node::onExit();
        // Calls back into the parent while the parent may be in the middle of removing this same
        // node, so the removal is asked for twice.
        removeFromParent();
    }
};

TEST_F(CoreNodeTest, RemovalFromInsideOnExitIsSafe) {
    Node* parent = scene->addChild(Node::create());
    auto n = makeRef<SelfRemoving>();
    parent->addChild(n.get());
    // Held by the parent alone, so removeAllChildren meets a node whose own onExit gives up what
    // may be its last reference.
    parent->addChild(makeRef<SelfRemoving>());
    parent->removeChild(n.get());
    // Just the test's own reference is left: the parent let go once, not twice, though removal was
    // asked for from outside and from onExit.
    EXPECT_EQ(n->getReferenceCount(), 1);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(CoreNodeTest, DestroyedNodeTakesItsTimersActionsAndListenersAlong) {
    auto n = Node::create();
    scene->addChild(n.get());
    int fired = 0;
    n->schedule(
        "t", [&](float) { ++fired; }, 0);
    n->runAction(MoveTo::create(1, {9, 9}));
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) { return ++fired > 0; };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n.get());
    // Without cleanup the timer and action outlast the removal, so it falls to the node's
    // destruction on the next line to take them along. The test keeps its own reference to the
    // listener to ask about it afterwards.
    n->removeFromParentAndCleanup(false);
    n.reset();
    EXPECT_FALSE(l->isRegistered());
    frames(2);
    tap({1, 1});
    EXPECT_EQ(fired, 0);
}

TEST_F(CoreNodeTest, DirectorSwapsScenesBetweenFramesAndStopsWhenAsked) {
    std::vector<std::string> log;
    auto first = Scene::create();
    first->addChild(makeRef<LifeNode>(&log));
    director()->replaceScene(first);
    EXPECT_EQ(director()->getRunningScene(), scene.get());  // not before the next frame
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), first.get());
    EXPECT_FALSE(scene->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"enter"}));
    log.clear();

    int ticks = 0;
    first->schedule(
        "t", [&](float) { ++ticks; }, 0);
    director()->stopAnimation();
    frames(5);
    EXPECT_EQ(ticks, 0);
    director()->startAnimation();
    frames(1);
    // Exactly one tick: the five frames asked for while stopped are not made up for.
    EXPECT_EQ(ticks, 1);

    int status = -1;
    director()->setTerminateHandler([&](int s) { status = s; });
    director()->terminateProcess(3);
    EXPECT_EQ(status, 3);
    director()->end();
    EXPECT_TRUE(director()->isEnded());
    // Drops the test's reference so that the director's is the last, and letting the scene go also
    // destroys the node that logs it.
    first.reset();
    frames(1);  // the ended director lets its scene go
    EXPECT_EQ(log, (std::vector<std::string>{"exit", "destroyed"}));
    EXPECT_EQ(director()->getRunningScene(), nullptr);
}

TEST_F(CoreNodeTest, ResetDropsSceneTimersAndListeners) {
    std::vector<std::string> log;
    scene->addChild(makeRef<LifeNode>(&log));
    log.clear();
    // Never put in a scene and still alive after the reset, so its timer can vanish only because
    // the reset cleared it, not because the node was destroyed.
    auto loose = Node::create();
    loose->schedule(
        "t", [](float) {}, 1);
    // The fixture's reference must go first, or the scene would survive the reset and "destroyed"
    // would not be logged.
    scene.reset();
    Director::reset();
    EXPECT_EQ(log, (std::vector<std::string>{"exit", "destroyed"}));
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_FALSE(loose->isScheduled("t"));
    EXPECT_FALSE(director()->isEnded());
}

}  // namespace
