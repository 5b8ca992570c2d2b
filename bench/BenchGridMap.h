// A benchmark map written straight into Nodes.db: nodes on a grid of pill-sized cells filled
// outwards from the root, each joined to the neighbour one step nearer the root. Like a real
// map it never overlaps, so it spreads over more screens the larger it grows.
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "shell/AppManager.h"
#include "store/DatabaseManager.h"

namespace bench_map {

inline constexpr double kCellWidth = 260, kCellHeight = 110;  // a pill with its margins

struct GridMap {
    int mapId = 0;
    int nodes = 0;
    int screenWidth = 1280, screenHeight = 720;  // the root sits at the centre
    std::string mapTitle;
    std::string titlePrefix = "Node title ";  // followed by the node id
    bool noteEveryThird = false;              // "A note, with a comma, for node N"
    bool icons = false;                       // every fifth node has one
    int linkEvery = 0;                        // every n-th node cross-links to another (0: none)
};

inline void writeGridMap(const std::string& dbPath, const GridMap& m) {
    const std::string now = AppManager::sharedAppManager()->getCurrentTime();
    DatabaseManager::sharedDatabaseManager()->insertMapToDB(m.mapId, m.mapTitle, "", "", "Bench", now, now, 0,
                                                            -1, 0, "");
    struct Cell {
        int gx, gy;
    };
    const int half = static_cast<int>(std::ceil(std::sqrt(m.nodes))) / 2 + 2;
    std::vector<Cell> cells;
    for (int gx = -half; gx <= half; ++gx)
        for (int gy = -half; gy <= half; ++gy) cells.push_back({gx, gy});
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return a.gx * a.gx + a.gy * a.gy < b.gx * b.gx + b.gy * b.gy;
    });
    cells.resize(static_cast<size_t>(m.nodes));
    std::map<std::pair<int, int>, int> idOf;
    std::vector<int> levels(cells.size(), 0);
    idOf[{0, 0}] = 0;

    sqlite3* db = nullptr;
    sqlite3_open(dbPath.c_str(), &db);
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into table_node(node_id, root_id, parent_id, level_id, pos_x, pos_y, is_root, "
                       "node_name, node_note, node_link, node_color, node_icon, node_linked_str) "
                       "values(?,?,?,?,?,?,0,?,?,'',?,?,?)",
                       -1, &st, nullptr);
    for (int id = 1; id < m.nodes; ++id) {
        const Cell c = cells[static_cast<size_t>(id)];
        const Cell p =
            c.gx != 0 ? Cell{c.gx - (c.gx > 0 ? 1 : -1), c.gy} : Cell{c.gx, c.gy - (c.gy > 0 ? 1 : -1)};
        const int parent = idOf.at({p.gx, p.gy});
        idOf[{c.gx, c.gy}] = id;
        levels[static_cast<size_t>(id)] = levels[static_cast<size_t>(parent)] + 1;
        const std::string title = m.titlePrefix + std::to_string(id);
        const std::string note =
            m.noteEveryThird && id % 3 == 0 ? "A note, with a comma, for node " + std::to_string(id) : "";
        sqlite3_bind_int(st, 1, id);
        sqlite3_bind_int(st, 2, m.mapId);
        sqlite3_bind_int(st, 3, parent);
        sqlite3_bind_int(st, 4, levels[static_cast<size_t>(id)]);
        sqlite3_bind_double(st, 5, m.screenWidth / 2.0 + kCellWidth * c.gx);
        sqlite3_bind_double(st, 6, m.screenHeight / 2.0 + kCellHeight * c.gy);
        sqlite3_bind_text(st, 7, title.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 8, note.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 9, 1 + id % 12);
        sqlite3_bind_int(st, 10, m.icons && id % 5 == 0 ? 1 + id % 26 : 0);
        // A link to a node far off in the id order (never the node itself).
        const std::string linked = m.linkEvery > 0 && id % m.linkEvery == 0
                                       ? std::to_string(1 + (id * 7 + m.nodes / 2) % (m.nodes - 1))
                                       : "";
        sqlite3_bind_text(st, 11, linked.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace bench_map
