// Many random edits of one map, each made as a user makes it (gestures, the node popups'
// choices, the text box, the desktop's keys); after every edit the store must hold what the
// screen shows, and the map opened again from the store must be the map that was on screen.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/TextBox.h"
#include "tests/editor/TouchFixture.h"
#include "ui/AlertPopup.h"

namespace {

class EditingSoakTest : public TouchTest {
protected:
    static void key(eng::KeyCode k) {
        eng::EventDispatcher* d = eng::Director::getInstance()->getEventDispatcher();
        d->queueKey(k, true);
        d->queueKey(k, false);
        advance(kFrame);
    }
    static void typeAndReturn(const std::string& text) {
        if (eng::TextBox* box = eng::TextBox::getActive()) {
            box->setText(text);
            box->pressReturn();
        }
        advance(0.6f);
    }

    // Each node's title path from the root, with its note, colour and stored place.
    using Shape = std::multimap<std::string, std::tuple<std::string, int, long, long>>;
    static Shape shapeOf(HelloWorld* editor) {
        Shape out;
        for (const auto& n : editor->allNodes) {
            if (!n->isAlive) continue;
            std::string path = n->title;
            for (SprtNode* p = n->parent; p && !n->isRoot && p != p->parent; p = p->parent)
                path = p->title + "/" + path;
            out.emplace(
                path, std::make_tuple(n->note, n->colorId, std::lround(n->storedX), std::lround(n->storedY)));
        }
        return out;
    }

    // Picks a shown node away from the window's edges (where the menu bar's buttons would take
    // the touch); the root only when asked.
    SprtNode* pickNode(HelloWorld* editor, std::mt19937& random, bool rootToo) {
        std::vector<SprtNode*> live;
        for (const auto& n : editor->allNodes) {
            const eng::Vec2 p = n->getPosition();
            const bool clear =
                p.x > 0.15f * app()->metrics.windowWidth && p.x < 0.85f * app()->metrics.windowWidth &&
                p.y > 0.15f * app()->metrics.windowHeight && p.y < 0.85f * app()->metrics.windowHeight;
            if (n->isAlive && n->isShown && clear && (rootToo || !n->isRoot)) live.push_back(n.get());
        }
        if (live.empty()) return nullptr;
        return live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(random)];
    }

    // One random edit made as a user makes it; returns which (-1 when no node could be picked).
    // With extras, theme and line-style changes are drawn too (ops 8 and 9).
    int randomEdit(HelloWorld* editor, std::mt19937& random, int& made, bool extras = false) {
        editor->reset(nullptr);  // the map centred, so that every gesture lands on the window
        advance(0.4f);
        auto pick = [&](bool rootToo) { return pickNode(editor, random, rootToo); };
        // Children are made three times as often as any other edit, so that the map grows.
        const int draw = std::uniform_int_distribution<int>(0, extras ? 11 : 9)(random);
        const int op = draw < 3 ? 0 : draw - 2;
        SprtNode* node = pick(op == 0);
        if (op >= 8) {
            if (op == 8) editor->changeTheme(std::uniform_int_distribution<int>(0, 5)(random));
            if (op == 9) editor->changeLineType(std::uniform_int_distribution<int>(0, 2)(random));
            advance(0.2f);
            return op;
        }
        if (!node) return -1;
        SCOPED_TRACE("edit " + std::to_string(op) + " on " + node->title);
        switch (op) {
            case 0:  // a child, through the node's selection and Tab
                editor->checkForSelecetedOpenNode();
                editor->selectedNode = node;
                editor->nodeSelected(node);
                advance(0.3f);
                key(eng::KeyCode::TAB);
                typeAndReturn("N" + std::to_string(++made));
                break;
            case 1: {  // dropped on another node
                SprtNode* onto = pick(true);
                if (onto && onto != node) dragTo(node, onto->getPosition());
                break;
            }
            case 2:  // dragged to an empty place
                dragTo(node, node->getPosition() + eng::Vec2(40, -30));
                break;
            case 3: {  // cut, and pasted somewhere
                longPress(node);
                editor->longPressOptionClicked(HelloWorld::kClipboardCut);
                advance(0.2f);
                if (SprtNode* onto = pick(true)) {
                    longPress(onto);
                    editor->longPressOptionClicked(HelloWorld::kClipboardPaste);
                }
                break;
            }
            case 4: {  // copied and pasted
                longPress(node);
                editor->longPressOptionClicked(HelloWorld::kClipboardCopy);
                advance(0.2f);
                if (SprtNode* onto = pick(true)) {
                    longPress(onto);
                    editor->longPressOptionClicked(HelloWorld::kClipboardPaste);
                }
                break;
            }
            case 5:  // deleted, confirming when asked
                editor->checkForSelecetedOpenNode();
                editor->selectedNode = node;
                editor->nodeSelected(node);
                advance(0.3f);
                key(eng::KeyCode::DELETE);
                if (editor->alertPopup) editor->alertPopup->yes_clicked(nullptr);
                break;
            case 6:  // renamed
                editor->checkForSelecetedOpenNode();
                editor->selectedNode = node;
                editor->nodeSelected(node);
                advance(0.3f);
                key(eng::KeyCode::F2);
                typeAndReturn(node->title + "'");
                break;
            case 7:  // folded and unfolded
                node->collapseNodes(nullptr);
                advance(0.2f);
                node->expandNodes(nullptr);
                break;
        }
        advance(0.8f);
        return op;
    }
};

TEST_F(EditingSoakTest, TwoHundredRandomEditsKeepTheStoreAndTheScreenAlike) {
    const int map = addMap("Soak");
    const eng::Vec2 c = centre();
    addNode(map, 1, 0, 1, c.x + 250, c.y, "A");
    addNode(map, 2, 0, 1, c.x - 250, c.y, "B");
    addNode(map, 3, 1, 2, c.x + 250, c.y + 120, "A1");
    HelloWorld* editor = openMap(map);
    // IW_SOAK_SEED runs another sequence (for exploring); the default one is the one checked.
    const char* seedText = std::getenv("IW_SOAK_SEED");
    std::mt19937 random(seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 20261223u);
    int made = 0;
    std::map<int, int> done;
    for (int step = 0; step < 200; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const int op = randomEdit(editor, random, made);
        if (op < 0) continue;
        ++done[op];
        ASSERT_EQ(app()->screens.editor, editor);
        expectStoreMatchesScreen(editor, map);
        if (HasFatalFailure()) return;
    }
    // A cut that was never pasted stays in the store until the map is left; leave it and look.
    const Shape onScreen = shapeOf(editor);
    HelloWorld* again = openMap(map);
    EXPECT_EQ(shapeOf(again), onScreen);
    EXPECT_GT(again->allNodes.size(), 4u);
    std::printf("soak: %zu nodes after 200 edits\n", again->allNodes.size());
    for (int op = 0; op <= 7; ++op) EXPECT_GT(done[op], 3) << "edit " << op;
}

// The long run: IW_SOAK_STEPS edits (1000 by default) with theme and line-style changes among
// them, in one process (under the sanitizers, whose leak check then covers them); the store is
// compared with the screen every hundred steps and at the end, and the map read again.
TEST_F(EditingSoakTest, ASeededLongRunEndsWithTheScreenAsStored) {
    const char* stepsText = std::getenv("IW_SOAK_STEPS");
    const int steps = stepsText ? std::atoi(stepsText) : 1000;
    const char* seedText = std::getenv("IW_SOAK_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 20261225u;
    const int map = addMap("Long soak");
    const eng::Vec2 c = centre();
    addNode(map, 1, 0, 1, c.x + 250, c.y, "A");
    addNode(map, 2, 0, 1, c.x - 250, c.y, "B");
    HelloWorld* editor = openMap(map);
    std::mt19937 random(seed);
    int made = 0;
    std::map<int, int> done;
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step) + ", seed " + std::to_string(seed));
        const int op = randomEdit(editor, random, made, true);
        if (op >= 0) ++done[op];
        ASSERT_EQ(app()->screens.editor, editor);
        if (step % 100 == 99) {
            expectStoreMatchesScreen(editor, map);
            if (HasFatalFailure()) return;
        }
    }
    expectStoreMatchesScreen(editor, map);
    // No id twice, and every stored parent there.
    std::set<int> ids{0};
    const std::vector<NodeRow> rows = db()->readNodesOfMap(map);
    for (const NodeRow& r : rows) EXPECT_TRUE(ids.insert(r.nodeId).second) << r.nodeId;
    for (const NodeRow& r : rows) EXPECT_TRUE(ids.count(r.parentId)) << r.nodeId;
    const Shape onScreen = shapeOf(editor);
    HelloWorld* again = openMap(map);
    EXPECT_EQ(shapeOf(again), onScreen);
    std::printf("long soak: %d steps, seed %u, %zu nodes at the end, %d made\n", steps, seed,
                again->allNodes.size(), made);
}

}  // namespace
