// The editor's scenario tests: the real app in its headless host on a map written into the
// store before the run; scene dumps and Nodes.db are read back and compared.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/HeadlessAppTest.h"

namespace map_scenario {

using nlohmann::json;

// The sample map (id 1) opens from the first row of the home screen after the cloud introduction.
inline constexpr const char* kOpenMap = "wait 2\ntap 1058 598\nwait 0.3\ntap 29 550\nwait 1\n";
inline constexpr const char* kReopenMap = "key back\nwait 0.5\ntap 1058 598\nwait 0.3\ntap 29 550\nwait 1\n";
inline constexpr const char* kRootTitle = "Ideaweave";  // the sample map's name

struct StoredNode {
    int id = 0, parent = 0, icon = 0;
    std::string title, note, link;
};

struct ShownNode {
    std::string title;
    double x = 0, y = 0;
    bool visible = false;  // on screen: not hidden, not culled
    bool alive = false;    // a deleted node keeps an empty sprite on the canvas
};

class MapScenarioTest : public headless::HeadlessAppTest {
protected:
    // A first run creates the store with the sample map (id 1); its nodes are then replaced.
    void prepare(const std::string& nodeValues) {
        std::ofstream(dir_ + "/first.txt") << "wait 2\nquit\n";
        ASSERT_EQ(run(dir_ + "/first.txt"), 0) << output_;
        execSql("delete from table_node");
        execSql(
            "insert into table_node (node_id, root_id, parent_id, level_id, pos_x, pos_y, is_root, "
            "node_name, node_note, node_link, node_color, node_icon) values " +
            nodeValues);
    }

    void execSql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ + "/data/Nodes.db").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }

    // The stored nodes of the sample map by title (titles are unique in these maps).
    std::map<std::string, StoredNode> stored() {
        std::map<std::string, StoredNode> out;
        sqlite3* db = nullptr;
        if (sqlite3_open((dir_ + "/data/Nodes.db").c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db,
                               "select node_id, parent_id, node_icon, node_name, node_note, node_link from "
                               "table_node where root_id=1",
                               -1, &st, nullptr);
            auto text = [&st](int col) {
                const unsigned char* t = sqlite3_column_text(st, col);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
            };
            while (st && sqlite3_step(st) == SQLITE_ROW) {
                StoredNode n{sqlite3_column_int(st, 0),
                             sqlite3_column_int(st, 1),
                             sqlite3_column_int(st, 2),
                             text(3),
                             text(4),
                             text(5)};
                out[n.title] = n;
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return out;
    }

    // Every node sprite of a dump with its title and centre.
    static std::vector<ShownNode> nodes(const json& dumped) {
        std::vector<ShownNode> out;
        walk(dumped, [&](const json& n) {
            if (n.value("type", "") != "SprtNode") return;
            ShownNode s{n.value("title", ""), n.value("ax", 0.0), n.value("ay", 0.0), n.value("shown", false),
                        n.value("alive", false)};
            for (const json& c : n["children"]) {
                if (c.value("type", "") == "Label" && c.value("z", -1) == 0) {
                    s.title = c.value("text", "");
                    s.alive = true;
                }
            }
            out.push_back(s);
        });
        return out;
    }
    static const ShownNode* node(const std::vector<ShownNode>& list, const std::string& title) {
        for (const ShownNode& n : list) {
            if (n.alive && n.title == title) return &n;
        }
        return nullptr;
    }
    // Titles of the map's nodes on the canvas (visible or not), or of those on screen.
    static std::vector<std::string> titles(const json& dumped, bool visibleOnly) {
        std::vector<std::string> out;
        for (const ShownNode& n : nodes(dumped)) {
            if (n.alive && (n.visible || !visibleOnly)) out.push_back(n.title);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> storedTitles(const std::map<std::string, StoredNode>& rows) {
        std::vector<std::string> out;
        for (const auto& [title, row] : rows) out.push_back(title);
        out.push_back(kRootTitle);  // the root is the map row
        std::sort(out.begin(), out.end());
        return out;
    }
    // The shown popup of a type, or null.
    static const json* shownOfType(const json& dumped, const std::string& type) {
        const json* found = nullptr;
        walk(dumped, [&](const json& n) {
            if (!found && n.value("type", "") == type && n.value("shown", false)) found = &n;
        });
        return found;
    }
    // The centre of a shown image button with the image (and tag, when given).
    static std::pair<double, double> button(const json& dumped, const std::string& image, int tag = -2) {
        std::pair<double, double> at{NAN, NAN};
        walk(dumped, [&](const json& n) {
            if (!std::isnan(at.first) || n.value("type", "") != "MenuItemImage" || !n.value("shown", false))
                return;
            if (n.value("image", "") != image || (tag != -2 && n.value("tag", -1) != tag)) return;
            at = {n["ax"], n["ay"]};
        });
        return at;
    }
    static std::string at(std::pair<double, double> p) {
        return std::to_string(p.first) + " " + std::to_string(p.second);
    }
    static std::string longPress(const std::string& xy) {
        return "down " + xy + "\nwait 0.4\nup " + xy + "\nwait 0.1\n";
    }
};

}  // namespace map_scenario
