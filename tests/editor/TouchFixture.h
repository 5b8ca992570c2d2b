// Touches delivered through the engine's dispatcher, and the store read back row by row, for
// the editor's gesture, drag and drop and subtree tests.
#pragma once

#include <sqlite3.h>

#include <map>
#include <string>

#include "engine/EventDispatcher.h"
#include "tests/editor/EditorFixture.h"

class TouchTest : public EditorTest {
protected:
    using Phase = eng::EventDispatcher::Phase;

    static void touch(Phase phase, eng::Vec2 p) {
        eng::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, p);
    }
    static void down(eng::Vec2 p) { touch(Phase::BEGAN, p); }
    static void move(eng::Vec2 p) { touch(Phase::MOVED, p); }
    static void up(eng::Vec2 p) { touch(Phase::ENDED, p); }

    // Down, a move every frame along the line for the given time, up at the end point.
    static void swipe(eng::Vec2 from, eng::Vec2 to, float seconds) {
        down(from);
        const int frames = std::max(1, static_cast<int>(std::lround(seconds / kFrame)));
        for (int i = 1; i <= frames; ++i) {
            advance(kFrame);
            move(from + (to - from) * (static_cast<float>(i) / frames));
        }
        up(to);
    }
    // A finger down at from, moved to to over a few frames, and lifted there.
    static void drag(eng::Vec2 from, eng::Vec2 to) {
        down(from);
        for (int i = 1; i <= 10; ++i) {
            advance(kFrame);
            move(from + (to - from) * (i / 10.0f));
        }
        advance(kFrame);
        up(to);
    }
    // Drags a node by its centre to the point of the canvas (where a node there would be)
    // over a few frames and lets go.
    static void dragTo(SprtNode* node, eng::Vec2 to) {
        drag(onScreen(node), node->getParent()->convertToWorldSpace(to));
        advance(kFrame);
    }
    // Holds a finger still on the node until the long press fires, then lifts it.
    static void longPress(SprtNode* node) {
        down(onScreen(node));
        advance(0.35f);
        up(onScreen(node));
        advance(kFrame);
    }
    static void tap(eng::Vec2 p) {
        down(p);
        advance(3 * kFrame);
        up(p);
    }

    struct Row {
        int parentId = 0, level = 0, color = 0, icon = 0;
        double x = 0, y = 0;
        std::string title, note, link;
    };
    // table_node rows of a map by node id.
    std::map<int, Row> rows(int mapId) const {
        std::map<int, Row> out;
        sqlite3* handle = nullptr;
        if (sqlite3_open((dir_ + "/Nodes.db").c_str(), &handle) != SQLITE_OK) {
            sqlite3_close(handle);
            return out;
        }
        sqlite3_stmt* st = nullptr;
        const char* sql =
            "select node_id, parent_id, level_id, node_color, node_icon, pos_x, pos_y, node_name, node_note, "
            "node_link from table_node where root_id=?";
        if (sqlite3_prepare_v2(handle, sql, -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_int(st, 1, mapId);
            while (sqlite3_step(st) == SQLITE_ROW) {
                auto text = [st](int col) {
                    const unsigned char* t = sqlite3_column_text(st, col);
                    return t ? std::string(reinterpret_cast<const char*>(t),
                                           static_cast<size_t>(sqlite3_column_bytes(st, col)))
                             : std::string();
                };
                Row r;
                r.parentId = sqlite3_column_int(st, 1);
                r.level = sqlite3_column_int(st, 2);
                r.color = sqlite3_column_int(st, 3);
                r.icon = sqlite3_column_int(st, 4);
                r.x = sqlite3_column_double(st, 5);
                r.y = sqlite3_column_double(st, 6);
                r.title = text(7);
                r.note = text(8);
                r.link = text(9);
                out[sqlite3_column_int(st, 0)] = r;
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(handle);
        return out;
    }

    // The screen and the store hold the same nodes, under the same parents, with the same texts
    // and stored positions.
    void expectStoreMatchesScreen(HelloWorld* editor, int mapId) const {
        std::map<int, Row> stored = rows(mapId);
        size_t onScreen = 0;
        for (const auto& n : editor->allNodes) {
            if (n->isRoot) continue;
            ++onScreen;
            SCOPED_TRACE(n->title);
            auto it = stored.find(n->nodeId);
            ASSERT_NE(it, stored.end());
            EXPECT_EQ(it->second.parentId, n->parentId);
            EXPECT_EQ(it->second.level, n->level);
            EXPECT_EQ(it->second.title, n->title);
            EXPECT_EQ(it->second.note, n->note);
            EXPECT_EQ(it->second.link, n->link);
            EXPECT_EQ(it->second.color, n->colorId);
            EXPECT_EQ(it->second.icon, n->iconId);
            EXPECT_NEAR(it->second.x, n->storedX, 0.01);
            EXPECT_NEAR(it->second.y, n->storedY, 0.01);
        }
        EXPECT_EQ(stored.size(), onScreen);
    }

    static int aliveChildren(HelloWorld* editor, SprtNode* parent) {
        int count = 0;
        for (const auto& n : editor->allNodes) count += !n->isRoot && n->parent == parent;
        return count;
    }
};
