#!/usr/bin/env python3
"""Adds a big map to a data directory, for timing the app on it: N nodes on a grid of
pill-sized cells filled outwards from the root (as bench/BenchGridMap.h writes them), a note on
every third node and an icon on every fifth. The data directory must exist (start the app on it
once). Usage: tools/grid-map.py DATA-DIR NODES [TITLE]"""
import datetime
import math
import os
import sqlite3
import sys


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    data, nodes = sys.argv[1], int(sys.argv[2])
    title = sys.argv[3] if len(sys.argv) > 3 else f"Grid {nodes}"
    db = sqlite3.connect(os.path.join(data, "Nodes.db"))
    map_id = (db.execute("select max(map_id) from table_map").fetchone()[0] or 0) + 1
    now = datetime.datetime.now().strftime("%Y-%m-%d %H:%M:%S")
    db.execute("insert into table_map(map_id, map_name, map_note, map_link, map_date, map_home_name, "
               "map_created_date, node_icon, map_id_cloud, map_source_id, collaborate_details) "
               "values(?,?,'','',?,'Bench',?,0,-1,0,'')", (map_id, title, now, now))
    half = math.ceil(math.sqrt(nodes)) // 2 + 2
    cells = sorted(((gx, gy) for gx in range(-half, half + 1) for gy in range(-half, half + 1)),
                   key=lambda c: c[0] * c[0] + c[1] * c[1])[:nodes]
    id_of, level = {(0, 0): 0}, {0: 0}
    rows = []
    for node_id in range(1, nodes):
        gx, gy = cells[node_id]
        parent = id_of[(gx - (1 if gx > 0 else -1), gy) if gx != 0 else (gx, gy - (1 if gy > 0 else -1))]
        id_of[(gx, gy)] = node_id
        level[node_id] = level[parent] + 1
        note = f"A note, with a comma, for node {node_id}" if node_id % 3 == 0 else ""
        icon = 1 + node_id % 26 if node_id % 5 == 0 else 0
        rows.append((node_id, map_id, parent, level[node_id], 640 + 260.0 * gx, 360 + 110.0 * gy,
                     f"Node title {node_id}", note, 1 + node_id % 12, icon))
    db.executemany("insert into table_node(node_id, root_id, parent_id, level_id, pos_x, pos_y, is_root, "
                   "node_name, node_note, node_link, node_color, node_icon, node_linked_str) "
                   "values(?,?,?,?,?,?,0,?,?,'',?,?,'')", rows)
    db.commit()
    print(map_id)
    return 0


if __name__ == "__main__":
    sys.exit(main())
