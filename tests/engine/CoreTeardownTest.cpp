// Removing many: children swept off a parent at once, the per-node books of actions, timers and
// listeners while some of many nodes go, callbacks that remove nodes mid-frame, and scenes torn
// down with all of these running.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ActionManager.h"
#include "engine/CallFunc.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MoveTo.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"
#include "tests/engine/CoreTestSupport.h"

using namespace eng;
using Phase = EventDispatcher::Phase;

namespace {

// Notes its exits and its end under its name; runs a hook on exit.
class Noted : public Node {
public:
    Noted(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    ~Noted() override { log_->push_back(name_ + " destroyed"); }
    void onExit() override {
        Node::onExit();
        log_->push_back(name_ + " exit");
        if (onExitHook) onExitHook();
    }
    std::function<void()> onExitHook;

private:
    std::string name_;
    std::vector<std::string>* log_;
};

std::vector<Node*> childrenOf(const Node* n) {
    return n->getChildren();
}

class CoreTeardownTest : public coretest::CoreTest {
protected:
    std::vector<std::string> log;  // outlives the scene: nodes left in it note their end at tear-down
};

TEST_F(CoreTeardownTest, RemoveChildrenTakesOnlyTheListedChildrenAndKeepsTheRestInOrder) {
    Node* parent = scene->addChild(Node::create());
    Node* other = scene->addChild(Node::create());
    std::vector<RefPtr<Noted>> c;
    int z = 0;
    for (const char* name : {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7"}) {
        c.push_back(makeRef<Noted>(name, &log));
        parent->addChild(c.back().get(), z++ % 2);  // odd ones drawn after all even ones
    }
    auto stranger = makeRef<Noted>("stranger", &log);
    other->addChild(stranger.get());
    for (auto& n : c) n->runAction(MoveTo::create(1, Vec2(100, 0)));
    c[6]->schedule(
        "t", [](float) {}, 0);

    // Listed out of order, with a repeat, a null, a node of another parent and the parent itself.
    parent->removeChildren({c[3].get(), c[6].get(), nullptr, c[3].get(), stranger.get(), parent, c[2].get()});

    EXPECT_EQ(childrenOf(parent),
              (std::vector<Node*>{c[0].get(), c[4].get(), c[1].get(), c[5].get(), c[7].get()}));
    // Exits come in drawing order, each once.
    EXPECT_EQ(log, (std::vector<std::string>{"c2 exit", "c6 exit", "c3 exit"}));
    for (int i : {2, 3, 6}) {
        EXPECT_EQ(c[i]->getParent(), nullptr);
        EXPECT_FALSE(c[i]->isRunning());
        EXPECT_EQ(c[i]->getReferenceCount(), 1);  // the parent's reference went
        EXPECT_EQ(c[i]->getNumberOfRunningActions(), 0);
    }
    EXPECT_FALSE(c[6]->isScheduled("t"));
    EXPECT_EQ(stranger->getParent(), other);
    EXPECT_TRUE(stranger->isRunning());
    EXPECT_EQ(c[0]->getNumberOfRunningActions(), 1);

    // Without cleanup the actions wait for the node's return.
    parent->removeChildren({c[0].get()}, false);
    EXPECT_EQ(c[0]->getNumberOfRunningActions(), 1);
    frames(30);
    EXPECT_EQ(c[0]->getPositionX(), 0);
    parent->addChild(c[0].get());
    frames(60);
    EXPECT_EQ(c[0]->getPositionX(), 100);

    // Nothing listed that is a child: nothing happens.
    log.clear();
    parent->removeChildren({});
    parent->removeChildren({stranger.get(), c[2].get()});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(parent->getChildrenCount(), 5u);

    // The parent's own list may be handed in.
    parent->removeChildren(parent->getChildren());
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(CoreTeardownTest, SweptChildrenAreAllUnlinkedBeforeTheFirstExitAndCallbacksMayChangeTheGraph) {
    Node* parent = scene->addChild(Node::create());
    auto first = makeRef<Noted>("first", &log);
    auto back = makeRef<Noted>("back", &log);  // put back by first's exit
    parent->addChild(first.get());
    parent->addChild(back.get());
    Noted* lone = parent->addChild(makeRef<Noted>("lone", &log));  // only the parent holds it
    Noted* kept = parent->addChild(makeRef<Noted>("kept", &log));  // not listed; first removes it
    back->runAction(MoveTo::create(1, Vec2(50, 0)));

    size_t seenChildren = 99;
    Node* seenParentOfLone = parent;
    first->onExitHook = [&] {
        seenChildren = parent->getChildrenCount();
        seenParentOfLone = lone->getParent();
        log.push_back("lone is " + std::to_string(lone->getReferenceCount()));  // still held
        parent->addChild(back.get());
        kept->removeFromParent();
    };
    parent->removeChildren({first.get(), back.get(), lone});

    EXPECT_EQ(seenChildren, 1u);  // only kept was left when the first exit ran
    EXPECT_EQ(seenParentOfLone, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first exit", "lone is 1", "kept exit", "kept destroyed",
                                             "lone exit", "lone destroyed"}));
    // The one put back stays as the callback left it: in the parent, running, its action going.
    EXPECT_EQ(childrenOf(parent), (std::vector<Node*>{back.get()}));
    EXPECT_TRUE(back->isRunning());
    EXPECT_EQ(back->getReferenceCount(), 2);
    frames(60);
    EXPECT_EQ(back->getPositionX(), 50);
}

TEST_F(CoreTeardownTest, ActionsOfManyNodesWhileSomeStopAndSomeNodesGo) {
    constexpr int kNodes = 300;
    std::vector<RefPtr<Node>> held;  // every third node is only held by the scene
    std::vector<Node*> nodes;
    std::vector<int> order;
    for (int i = 0; i < kNodes; ++i) {
        auto n = Node::create();
        scene->addChild(n.get());
        nodes.push_back(n.get());
        if (i % 3 != 0) held.push_back(n);
        n->runAction(MoveTo::create(0.5f, Vec2(static_cast<float>(i), 10)));
        n->runAction(Sequence::create({CallFunc::create([&order, i] { order.push_back(i); })}));
    }
    frames(1);
    ASSERT_EQ(order.size(), static_cast<size_t>(kNodes));
    for (int i = 0; i < kNodes; ++i) EXPECT_EQ(order[i], i);  // stepped in the order they were added

    for (int i = 0; i < kNodes; ++i) {
        if (i % 3 == 0) {
            nodes[i]->removeFromParent();  // destroyed
        } else if (i % 3 == 1) {
            nodes[i]->stopAllActions();
        }
    }
    frames(30);
    for (int i = 0; i < kNodes; ++i) {
        if (i % 3 == 0) continue;
        EXPECT_EQ(nodes[i]->getNumberOfRunningActions(), 0) << i;
        if (i % 3 == 1) {
            EXPECT_LT(nodes[i]->getPositionY(), 1);  // stopped after one frame
        } else {
            EXPECT_EQ(nodes[i]->getPosition(), Vec2(static_cast<float>(i), 10)) << i;
        }
    }

    // One of several actions of one node stops alone.
    Node* n = nodes[2];
    auto a = MoveTo::create(1, Vec2(0, 0));
    n->runAction(a);
    n->runAction(MoveTo::create(1, Vec2(0, 0)));
    n->stopAction(a.get());
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    nodes[1]->stopAction(n->runAction(MoveTo::create(1, Vec2(0, 0))));  // not its action
    EXPECT_EQ(n->getNumberOfRunningActions(), 2);
}

TEST_F(CoreTeardownTest, ACallRemovingOtherNodesMidFrameKeepsTheirActionsFromStepping) {
    Node* a = scene->addChild(Node::create());
    Node* b = scene->addChild(Node::create());  // its action comes after a's call this frame
    Node* c = scene->addChild(Node::create());
    bool cRestarted = false;
    a->runAction(Sequence::create({CallFunc::create([&] {
        b->removeFromParent();  // destroyed now, its action still listed for this frame
        c->stopAllActions();
        c->runAction(MoveTo::create(0, Vec2(7, 7)));  // first step next frame
        a->removeFromParent();                        // the call's own node
        cRestarted = true;
    })}));
    b->runAction(MoveTo::create(0, Vec2(5, 5)));
    c->runAction(MoveTo::create(0, Vec2(9, 9)));
    frames(1);
    EXPECT_TRUE(cRestarted);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(c->getPosition(), Vec2(0, 0));  // neither the stopped nor the new action stepped
    EXPECT_EQ(c->getNumberOfRunningActions(), 1);
    frames(1);
    EXPECT_EQ(c->getPosition(), Vec2(7, 7));
    EXPECT_EQ(c->getNumberOfRunningActions(), 0);
}

TEST_F(CoreTeardownTest, TimersOfManyNodesWhileSomeGoAndACallbackUnschedulesOthers) {
    constexpr int kNodes = 200;
    std::vector<RefPtr<Node>> nodes;
    std::vector<int> fired(kNodes, 0);
    for (int i = 0; i < kNodes; ++i) {
        nodes.push_back(Node::create());
        scene->addChild(nodes.back().get());
    }
    // Due before every tick: unschedules the last node's tick and takes the one before it out of
    // the scene (keeping its timers); neither fires in that frame.
    nodes[0]->schedule(
        "cut",
        [&](float) {
            nodes[kNodes - 1]->unschedule("tick");
            nodes[kNodes - 2]->removeFromParentAndCleanup(false);
            nodes[0]->unschedule("cut");
        },
        0);
    for (int i = 0; i < kNodes; ++i) {
        // The same key on every node: each node's timer is its own.
        nodes[i]->schedule(
            "tick", [&fired, i](float) { ++fired[i]; }, 0);
    }
    for (int i = 1; i < kNodes; i += 4) nodes[i]->unscheduleAllCallbacks();
    frames(1);
    for (int i = 0; i < kNodes; ++i) {
        const bool unscheduled = i % 4 == 1 || i == kNodes - 1;
        EXPECT_EQ(fired[i], unscheduled || i == kNodes - 2 ? 0 : 1) << i;
        EXPECT_EQ(nodes[i]->isScheduled("tick"), !unscheduled) << i;
    }
    EXPECT_FALSE(nodes[0]->isScheduled("cut"));
    frames(1);
    EXPECT_EQ(fired[kNodes - 2], 0);  // out of the running scene: it waits
    EXPECT_EQ(fired[0], 2);
    scene->addChild(nodes[kNodes - 2].get());
    frames(1);
    EXPECT_EQ(fired[kNodes - 2], 1);
}

TEST_F(CoreTeardownTest, ListenersRemovedDuringDeliveryHearNothingMore) {
    Node* front = scene->addChild(Node::create(), 2);
    Node* middle = scene->addChild(Node::create(), 1);
    Node* back = scene->addChild(Node::create(), 0);
    auto touchListener = [&](Node* n, const std::string& name, std::function<void()> onBegan) {
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name, onBegan](Touch*, Event*) {
            log.push_back(name);
            if (onBegan) onBegan();
            return false;
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        return l;
    };
    RefPtr<EventListenerTouchOneByOne> middleListener;
    touchListener(front, "front", [&] { dispatcher()->removeEventListener(middleListener.get()); });
    middleListener = touchListener(middle, "middle", nullptr);
    touchListener(back, "back", nullptr);
    touchListener(back, "back 2", nullptr);
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"front", "back", "back 2"}));
    EXPECT_FALSE(middleListener->isRegistered());
    dispatcher()->removeEventListener(middleListener.get());  // again: nothing happens
    dispatcher()->removeEventListener(front);                 // not a listener: nothing happens
    dispatcher()->removeEventListener(nullptr);

    // A removed listener may be added again, to another node; it then goes with that node.
    log.clear();
    dispatcher()->addEventListenerWithSceneGraphPriority(middleListener, front);
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"front", "back", "back 2"}));  // front removes it again
    dispatcher()->addEventListenerWithSceneGraphPriority(middleListener, back);
    back->removeFromParent();
    EXPECT_FALSE(middleListener->isRegistered());

    // Key listeners: the first removes the third's node and itself.
    log.clear();
    Node* k1 = scene->addChild(Node::create());
    Node* k2 = scene->addChild(Node::create());
    Node* k3 = scene->addChild(Node::create());
    auto keyListener = [&](Node* n, const std::string& name, std::function<void()> onKey) {
        auto l = EventListenerKeyboard::create();
        l->onKeyPressed = [this, name, onKey](KeyCode, Event*) {
            log.push_back(name);
            if (onKey) onKey();
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        return l;
    };
    RefPtr<EventListenerKeyboard> first;
    first = keyListener(k1, "k1", [&] {
        k3->removeFromParent();
        dispatcher()->removeEventListener(first.get());
    });
    keyListener(k2, "k2", nullptr);
    keyListener(k3, "k3", nullptr);
    dispatcher()->dispatchKey(KeyCode::BACK, true);
    dispatcher()->dispatchKey(KeyCode::BACK, true);
    EXPECT_EQ(log, (std::vector<std::string>{"k1", "k2", "k2"}));
}

TEST_F(CoreTeardownTest, TouchesReachTheListenersOfManyNodesLeftAfterSomeGo) {
    constexpr int kNodes = 120;
    std::vector<int> heard;
    std::vector<Node*> nodes;
    std::vector<RefPtr<EventListenerTouchOneByOne>> listeners;
    for (int i = 0; i < kNodes; ++i) {
        nodes.push_back(scene->addChild(Node::create()));
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&heard, i](Touch*, Event*) {
            heard.push_back(i);
            return false;
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, nodes.back());
        listeners.push_back(l);
    }
    std::vector<Node*> gone;
    for (int i = 0; i < kNodes; i += 3) gone.push_back(nodes[i]);
    scene->removeChildren(gone);
    for (int i = 1; i < kNodes; i += 3) dispatcher()->removeEventListener(listeners[i].get());
    tap({1, 1});
    std::vector<int> want;
    for (int i = kNodes - 1; i >= 0; --i) {
        if (i % 3 == 2) want.push_back(i);  // the latest arrival is front-most
    }
    EXPECT_EQ(heard, want);
    for (int i = 0; i < kNodes; ++i) EXPECT_EQ(listeners[i]->isRegistered(), i % 3 == 2) << i;
}

TEST_F(CoreTeardownTest, ASceneWithManyRunningNodesGoesWholeWhateverRuns) {
    constexpr int kNodes = 500;
    Layer* layer = scene->addChild(Layer::create());
    std::vector<RefPtr<EventListenerTouchOneByOne>> listeners;
    int stepped = 0;
    for (int i = 0; i < kNodes; ++i) {
        Noted* n = layer->addChild(makeRef<Noted>("n", &log));
        n->runAction(MoveTo::create(2, Vec2(100, 100)));
        n->runAction(
            Sequence::create({MoveTo::create(0.05f, Vec2(1, 1)), CallFunc::create([&] { ++stepped; })}));
        n->schedule(
            "t", [&](float) { ++stepped; }, 0.5f);
        n->addChild(Menu::create());  // a listener of its own while in the scene
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [](Touch*, Event*) { return true; };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        listeners.push_back(l);
    }
    frames(1);
    scene.reset();
    director()->replaceScene(Scene::create());
    frames(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "n exit"), kNodes);
    EXPECT_EQ(std::count(log.begin(), log.end(), "n destroyed"), kNodes);
    for (const auto& l : listeners) EXPECT_FALSE(l->isRegistered());
    frames(60);
    EXPECT_EQ(stepped, 0);
}

TEST_F(CoreTeardownTest, ANodeKeepsRightBooksAcrossClearingEverythingAndAFreshEngine) {
    auto n = Node::create();
    scene->addChild(n.get());
    auto touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [](Touch*, Event*) { return false; };
    auto keys = EventListenerKeyboard::create();
    int ticks = 0;
    auto fill = [&] {
        n->runAction(MoveTo::create(1, Vec2(10, 0)));
        n->schedule(
            "t", [&](float) { ++ticks; }, 0);
        dispatcher()->addEventListenerWithSceneGraphPriority(touch, n.get());
        dispatcher()->addEventListenerWithSceneGraphPriority(keys, n.get());
    };
    fill();
    director()->getActionManager()->removeAllActions();
    director()->getScheduler()->unscheduleAll();
    dispatcher()->removeAllEventListeners();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(n->isScheduled("t"));
    EXPECT_FALSE(touch->isRegistered());
    fill();  // all of it again, on the same node
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    EXPECT_TRUE(n->isScheduled("t"));
    dispatcher()->removeEventListener(keys.get());  // the touch listener stays with the node
    EXPECT_TRUE(touch->isRegistered());

    // A fresh engine while the node lives on: the old books go, the new ones start empty.
    n->removeFromParentAndCleanup(false);
    scene.reset();
    Director::reset();
    director()->setView(View::create("t", coretest::kWindow));
    scene = Scene::create();
    director()->runWithScene(scene);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(n->isScheduled("t"));
    EXPECT_FALSE(touch->isRegistered());
    scene->addChild(n.get());
    fill();
    frames(60);
    EXPECT_EQ(n->getPositionX(), 10);
    EXPECT_EQ(ticks, 60);
    n->stopAllActions();
    n->unscheduleAllCallbacks();
    EXPECT_FALSE(n->isScheduled("t"));
    n->removeFromParent();
    n.reset();
    EXPECT_FALSE(touch->isRegistered());
    EXPECT_FALSE(keys->isRegistered());
}

}  // namespace
