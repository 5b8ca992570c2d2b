// Touch and key delivery: front-to-back order with z-order and arrival ties, claiming and
// swallowing, menus and their items, and callbacks that remove nodes or replace the scene while
// a touch is being delivered.
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "tests/engine/CoreTestSupport.h"

using namespace eng;
using Phase = EventDispatcher::Phase;

namespace {

class CoreInputTest : public coretest::CoreTest {
protected:
    // A listener on node that notes every call under name; claims when claim is set.
    RefPtr<EventListenerTouchOneByOne> listen(Node* node, const std::string& name, bool claim, bool swallow) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + " began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // A 100 x 100 button centred at c, noting its taps.
    MenuItemImage* button(Menu* menu, const std::string& name, Vec2 c) {
        const std::string png = coretest::solidPng(100, 100);
        auto* item = menu->addChild(
            MenuItemImage::create(png, png, [this, name](Ref*) { log.push_back(name + " fired"); }));
        item->setPosition(c);
        return item;
    }
    std::vector<std::string> log;
};

TEST_F(CoreInputTest, TouchGoesFrontToBackWithZOrderThenArrival) {
    Layer* a = scene->addChild(Layer::create(), 0);
    Layer* b = scene->addChild(Layer::create(), 1);
    Layer* c = scene->addChild(Layer::create(), 0);  // same z as a, later: drawn over a
    Node* underA = a->addChild(Node::create(), -1);  // drawn before a itself
    Node* hidden = b->addChild(Node::create());
    hidden->setVisible(false);  // a plain listener works on a hidden node
    for (auto [n, name] : {std::pair<Node*, const char*>{a, "a"},
                           {b, "b"},
                           {c, "c"},
                           {underA, "underA"},
                           {hidden, "hidden"}}) {
        listen(n, name, false, false);
    }
    touch(Phase::BEGAN, {10, 10});
    EXPECT_EQ(log,
              (std::vector<std::string>{"hidden began", "b began", "c began", "a began", "underA began"}));
    // Nobody claimed it: moves and the lift reach no one.
    log.clear();
    touch(Phase::MOVED, {20, 20});
    touch(Phase::ENDED, {20, 20});
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(dispatcher()->isTouchActive());

    // Bringing a to the front re-sorts at once.
    a->setLocalZOrder(1);
    touch(Phase::BEGAN, {10, 10});
    EXPECT_EQ(log.front(), "a began");
}

// Nodes of the tree under n in the order a draw visits them, hidden ones included.
void drawOrderByWalk(Node* n, std::vector<Node*>& out) {
    const std::vector<Node*>& children = n->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) drawOrderByWalk(children[i], out);
    out.push_back(n);
    for (; i < children.size(); ++i) drawOrderByWalk(children[i], out);
}

// A random tree with listeners here and there (some nodes have two; some sit outside the
// scene), reshaped between touches: a touch is offered in the reverse of a full walk's order.
TEST_F(CoreInputTest, OfferOrderIsTheReverseOfTheDrawWalkOverARandomScene) {
    std::mt19937 rng(11);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    auto randomZ = [&] { return static_cast<int>(pick(5)) - 2; };
    RefPtr<Node> outside = Node::create();  // never in the scene
    std::vector<Node*> nodes{scene.get(), outside.get()};
    std::map<const Node*, std::vector<std::string>> names;
    for (int i = 0; i < 80; ++i) {
        Node* parent = nodes[pick(nodes.size())];
        nodes.push_back(parent->addChild(Node::create(), randomZ()));
        nodes.back()->setVisible(pick(3) != 0);
        for (int k = static_cast<int>(pick(4)) - 1; k > 0; --k) {
            const std::string name = std::to_string(i) + "/" + std::to_string(k);
            listen(nodes.back(), name, false, false);
            names[nodes.back()].push_back(name);
        }
    }
    auto isUnder = [](const Node* n, const Node* top) {
        for (; n; n = n->getParent()) {
            if (n == top) return true;
        }
        return false;
    };
    for (int round = 0; round < 60; ++round) {
        std::vector<Node*> walk;
        drawOrderByWalk(scene.get(), walk);
        std::vector<std::string> want;
        for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
            for (const std::string& name : names[*it]) want.push_back(name + " began");
        }
        log.clear();
        touch(Phase::BEGAN, {10, 10});
        touch(Phase::ENDED, {10, 10});
        ASSERT_EQ(log, want) << "round " << round;
        // Reshape: new z-orders and moves to other parents, into and out of the scene.
        for (int k = 0; k < 5; ++k) {
            Node* n = nodes[2 + pick(nodes.size() - 2)];
            if (pick(2) == 0) {
                n->setLocalZOrder(randomZ());
                continue;
            }
            Node* to = nodes[pick(nodes.size())];
            if (isUnder(to, n)) continue;
            RefPtr<Node> keep(n);
            n->removeFromParentAndCleanup(false);
            to->addChild(n, randomZ());
        }
    }
}

TEST_F(CoreInputTest, ClaimsAndSwallowing) {
    Layer* back = scene->addChild(Layer::create(), 0);
    Layer* middle = scene->addChild(Layer::create(), 1);
    Layer* front = scene->addChild(Layer::create(), 2);
    listen(back, "back", true, false);
    listen(middle, "middle", true, false);
    auto frontListener = listen(front, "front", false, true);  // swallows, but does not claim

    // Two claimers that do not swallow: both follow the finger, in order.
    touch(Phase::BEGAN, {5, 5});
    touch(Phase::MOVED, {6, 6});
    touch(Phase::ENDED, {6, 6});
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "middle began", "back began", "middle moved",
                                             "back moved", "middle ended", "back ended"}));

    // A swallowing claimer keeps the touch from everything behind it.
    log.clear();
    frontListener->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("front began");
        return true;
    };
    touch(Phase::BEGAN, {5, 5});
    touch(Phase::ENDED, {5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "front ended"}));
}

TEST_F(CoreInputTest, NewTouchWhileOneIsDownCancelsTheOldOne) {
    Layer* layer = scene->addChild(Layer::create());
    listen(layer, "l", true, true);
    touch(Phase::BEGAN, {5, 5});
    touch(Phase::BEGAN, {50, 50});
    touch(Phase::ENDED, {50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"l began", "l cancelled", "l began", "l ended"}));
}

TEST_F(CoreInputTest, ListenersOutsideTheRunningSceneGetNothing) {
    auto loose = Node::create();
    listen(loose.get(), "loose", true, true);
    auto other = Scene::create();
    listen(other->addChild(Node::create()), "other scene", true, true);
    tap({1, 1});
    EXPECT_TRUE(log.empty());
}

TEST_F(CoreInputTest, QueuedInputArrivesAtTheStartOfTheNextFrame) {
    Layer* layer = scene->addChild(Layer::create());
    listen(layer, "l", true, true);
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode k, Event*) { log.push_back(k == KeyCode::BACK ? "back" : "key"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);
    auto looseKeys = EventListenerKeyboard::create();  // its node is not in the scene
    looseKeys->onKeyReleased = [this](KeyCode, Event*) { log.push_back("loose key"); };
    auto loose = Node::create();
    dispatcher()->addEventListenerWithSceneGraphPriority(looseKeys, loose.get());

    dispatcher()->queueTouch(Phase::BEGAN, {3, 3});
    dispatcher()->queueTouch(Phase::ENDED, {3, 3});
    dispatcher()->queueKey(KeyCode::BACK, false);
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"l began", "l ended", "back"}));
}

TEST_F(CoreInputTest, TheWheelReachesItsOneHandlerBetweenTouchesAndNeverDuringOne) {
    Layer* layer = scene->addChild(Layer::create());
    listen(layer, "l", true, true);
    Layer* other = scene->addChild(Layer::create());
    auto note = [this](const std::string& who) {
        return [this, who](Vec2 d) {
            log.push_back(who + " " + std::to_string(int(d.x)) + "," + std::to_string(int(d.y)));
        };
    };
    dispatcher()->setScrollHandler(layer, note("layer"));
    dispatcher()->queueScroll({0, 60});
    dispatcher()->queueTouch(Phase::BEGAN, {3, 3});
    dispatcher()->queueScroll({0, -60});  // a finger is down: it holds the content
    dispatcher()->queueTouch(Phase::ENDED, {3, 3});
    dispatcher()->queueScroll({-60, 0});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"layer 0,60", "l began", "l ended", "layer -60,0"}));

    // Only its owner clears it, and a node that goes takes it along.
    log.clear();
    dispatcher()->clearScrollHandler(other);
    dispatcher()->queueScroll({1, 1});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"layer 1,1"}));
    log.clear();
    layer->removeFromParentAndCleanup(true);
    dispatcher()->queueScroll({1, 1});
    frames(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(CoreInputTest, MenuItemFiresWhenTheFingerLiftsOverTheItemItWentDownOn) {
    Menu* menu = scene->addChild(Menu::create());
    MenuItemImage* ok = button(menu, "ok", {100, 100});
    button(menu, "other", {300, 100});
    struct Case {
        const char* what;
        std::vector<Vec2> path;  // down, moves..., up
        bool fires;
    };
    const Case cases[] = {
        {"tap", {{100, 100}, {100, 100}}, true},
        {"edge of the item", {{50, 50}, {150, 150}}, true},
        {"off and back", {{100, 100}, {400, 400}, {110, 90}}, true},
        {"lifted off it", {{100, 100}, {400, 400}}, false},
        {"lifted over another item", {{100, 100}, {300, 100}}, false},
        {"down beside it", {{200, 100}, {100, 100}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        touch(Phase::BEGAN, c.path.front());
        for (size_t i = 1; i + 1 < c.path.size(); ++i) {
            touch(Phase::MOVED, c.path[i]);
            EXPECT_EQ(ok->isSelected(), ok->getBoundingBox().containsPoint(c.path[i]));
        }
        touch(Phase::ENDED, c.path.back());
        EXPECT_EQ(log, c.fires ? std::vector<std::string>{"ok fired"} : std::vector<std::string>{});
        EXPECT_FALSE(ok->isSelected());
    }
}

TEST_F(CoreInputTest, APressThatMovesPastTheSlopIsHandedOnAndNeverFires) {
    Menu* menu = scene->addChild(Menu::create());
    MenuItemImage* item = button(menu, "ok", {100, 100});
    std::vector<std::string> handed;
    auto at = [](Vec2 p) {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    };
    item->setDragHandOff({10,
                          [&](Vec2 start, Vec2 p) { handed.push_back("began " + at(start) + " " + at(p)); },
                          [&](Vec2 p) { handed.push_back("moved " + at(p)); },
                          [&](Vec2 p) { handed.push_back("ended " + at(p)); }});

    // Within the slop the press stays a press.
    touch(Phase::BEGAN, {100, 100});
    touch(Phase::MOVED, {105, 100});
    touch(Phase::ENDED, {105, 100});
    EXPECT_EQ(log, std::vector<std::string>{"ok fired"});
    EXPECT_TRUE(handed.empty());

    // Past it, the rest of the touch is handed on, even off the item, and the item does not fire.
    log.clear();
    touch(Phase::BEGAN, {100, 100});
    touch(Phase::MOVED, {120, 100});
    EXPECT_FALSE(item->isSelected());
    touch(Phase::MOVED, {400, 300});
    touch(Phase::ENDED, {100, 100});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(handed, (std::vector<std::string>{"began 100,100 120,100", "moved 400,300", "ended 100,100"}));
}

TEST_F(CoreInputTest, PressedItemShowsItsSelectedImage) {
    Menu* menu = scene->addChild(Menu::create());
    MenuItemImage* item = menu->addChild(
        MenuItemImage::create(coretest::solidPng(100, 100), coretest::solidPng(80, 80), nullptr));
    item->setPosition(200, 200);
    EXPECT_EQ(item->getContentSize(), Size(100, 100));
    // Both images sit at the item's centre.
    EXPECT_EQ(item->getSelectedImage()->getPosition(), Vec2(50, 50));
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_FALSE(item->getSelectedImage()->isVisible());
    touch(Phase::BEGAN, {200, 200});
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    touch(Phase::ENDED, {200, 200});
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_FALSE(item->getSelectedImage()->isVisible());

    item->setOpacity(0);  // an invisible tap area still takes taps
    EXPECT_EQ(item->getNormalImage()->getOpacity(), 0);
    EXPECT_EQ(item->getSelectedImage()->getOpacity(), 0);
    int fired = 0;
    item->setCallback([&](Ref* sender) { fired += sender == item; });
    tap({200, 200});
    EXPECT_EQ(fired, 1);
}

TEST_F(CoreInputTest, MenusTakeTouchesOnlyOnShownEnabledItems) {
    Layer* canvas = scene->addChild(Layer::create(), 0);
    listen(canvas, "canvas", true, true);
    Layer* popup = scene->addChild(Layer::create(), 5);
    Menu* menu = popup->addChild(Menu::create());
    MenuItemImage* front = button(menu, "front", {100, 100});
    MenuItemImage* behind = button(menu, "behind", {120, 100});
    behind->setLocalZOrder(-1);

    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"front-most item", [] {}, {"front fired"}},
        {"front one disabled", [&] { front->setEnabled(false); }, {"behind fired"}},
        {"front one hidden", [&] { front->setVisible(false); }, {"behind fired"}},
        {"menu disabled", [&] { menu->setEnabled(false); }, {"canvas began", "canvas ended"}},
        {"menu hidden", [&] { menu->setVisible(false); }, {"canvas began", "canvas ended"}},
        {"ancestor hidden", [&] { popup->setVisible(false); }, {"canvas began", "canvas ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (MenuItemImage* i : {front, behind}) i->setEnabled(true), i->setVisible(true);
        menu->setEnabled(true);
        menu->setVisible(true);
        popup->setVisible(true);
        c.setUp();
        log.clear();
        tap({110, 100});
        EXPECT_EQ(log, c.expected);
    }
    // Beside every item the touch passes through to the canvas.
    log.clear();
    popup->setVisible(true);
    tap({600, 600});
    EXPECT_EQ(log, (std::vector<std::string>{"canvas began", "canvas ended"}));
}

TEST_F(CoreInputTest, CallbacksMayRemoveTheirOwnNodesOrReplaceTheScene) {
    // A popup whose button closes it: the popup, menu and item go while the lift is delivered.
    Layer* popup = scene->addChild(Layer::create(), 1);
    Menu* menu = popup->addChild(Menu::create());
    const std::string png = coretest::solidPng(100, 100);
    menu->addChild(MenuItemImage::create(png, png,
                                         [&](Ref*) {
                                             popup->removeFromParent();
                                             log.push_back("closed");
                                         }))
        ->setPosition(100, 100);
    // Behind it, a listener that another listener removes before its turn.
    Layer* back = scene->addChild(Layer::create(), 0);
    auto doomed = listen(back, "doomed", true, false);
    Layer* middle = scene->addChild(Layer::create(), 0);
    auto remover = EventListenerTouchOneByOne::create();
    bool removed = false;
    remover->onTouchBegan = [&](Touch*, Event*) {
        if (removed) return false;
        removed = true;
        log.push_back("remover");
        dispatcher()->removeEventListener(doomed.get());
        listen(middle, "added late", true, false);  // offered from the next touch on
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(remover, middle);

    tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"closed"}));
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    log.clear();
    tap({500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"remover"}));
    log.clear();
    tap({500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"added late began", "added late ended"}));

    // A listener that replaces the scene on lift: the scene goes at the next frame, not under it.
    auto next = Scene::create();
    auto swap = EventListenerTouchOneByOne::create();
    swap->onTouchBegan = [](Touch*, Event*) { return true; };
    swap->onTouchEnded = [&](Touch*, Event*) { director()->replaceScene(next); };
    dispatcher()->addEventListenerWithSceneGraphPriority(swap, scene->addChild(Layer::create(), 9));
    Scene* old = scene.get();
    scene.reset();
    dispatcher()->queueTouch(Phase::BEGAN, {5, 5});
    dispatcher()->queueTouch(Phase::ENDED, {5, 5});
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), old);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), next.get());
    EXPECT_FALSE(swap->isRegistered());  // went with the old scene's nodes
}

}  // namespace
