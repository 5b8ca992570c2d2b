#pragma once

// Random edits of a map, each made as a user makes it (gestures, the node popups' choices, the
// text box, the desktop's keys), for the soak and kill tests.
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/TextBox.h"
#include "tests/editor/TouchFixture.h"
#include "ui/AlertPopup.h"

class EditingRunTest : public TouchTest {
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
