// Node rows: insert, counts, the editor's rows, updates (the root's on its map row) and delete.
#include <utility>

#include "store/DatabaseManager.h"
#include "store/StoreConnection.h"

namespace {
constexpr const char* kInsertNode =
    "Insert into table_node(node_id, root_id, parent_id, level_id, pos_x, pos_y, is_root, node_name, "
    "node_note, "
    "node_link, node_color, node_icon) values(?,?,?,?,?,?,?,?,?,?,?,?)";
constexpr const char* kCountNodesInMap = "SELECT count(node_id) from table_node where root_id=?";
constexpr const char* kCountAllNodes = "select count(*) from table_node";
constexpr const char* kAllNodes = "select * from table_node";
constexpr const char* kUpdatePos = "Update table_node set pos_x=?, pos_y=? where node_id=? and root_id=?";
constexpr const char* kUpdateNodeColor = "Update table_node set node_color=? where node_id=? and root_id=?";
constexpr const char* kUpdateNodeIcon = "Update table_node set node_icon=? where node_id=? and root_id=?";
constexpr const char* kUpdateMapIcon = "Update table_map set node_icon=? where map_id=?";
constexpr const char* kUpdateNodeText =
    "Update table_node set node_name=?, node_note=?, node_link=? where node_id=? and root_id=?";
constexpr const char* kUpdateMapText =
    "Update table_map set map_name=?, map_note=?, map_link=? where map_id=?";
constexpr const char* kUpdateNodeLinkedStr =
    "Update table_node set node_linked_str=? where node_id=? and root_id=?";
constexpr const char* kUpdateMapLinkedStr = "Update table_map set map_linked_str=? where map_id=?";
constexpr const char* kDeleteNode = "Delete from table_node where node_id=? and root_id=?";
}  // namespace

// ---------------------------------------------------------------- insert

void DatabaseManager::insertNodeToDB(int nodeId, int mapId, int parentId, int levelId, bool isRoot, float x,
                                     float y, const std::string& name, const std::string& note,
                                     const std::string& link, int color, int icon) {
    StoreConnection c(*this);
    SqliteStatement st = c.prepare(kInsertNode);
    st.bindInt(1, nodeId)
        .bindInt(2, mapId)
        .bindInt(3, parentId)
        .bindInt(4, levelId)
        .bindDouble(5, x)
        .bindDouble(6, y)
        .bindInt(7, isRoot ? 1 : 0)
        .bindText(8, name)
        .bindText(9, note)
        .bindText(10, link)
        .bindInt(11, color)
        .bindInt(12, icon);
    c.run(st);
}

// ---------------------------------------------------------------- counts and rows

int DatabaseManager::getNoOfNodesInMap(int mapId) {
    StoreConnection c(*this);
    SqliteStatement st = c.prepare(kCountNodesInMap);
    st.bindInt(1, mapId);
    return StoreConnection::countOf(std::move(st));
}

int DatabaseManager::getTotalNodeNo() {
    StoreConnection c(*this);
    return StoreConnection::countOf(c.prepare(kCountAllNodes));
}

std::vector<DatabaseManager::NodeRow> DatabaseManager::readNodesOfMap(int mapId) {
    std::vector<NodeRow> rows;
    StoreConnection c(*this);
    SqliteStatement st = c.prepare(kAllNodes);
    while (st.nextRow()) {
        if (st.columnInt(kNodeRootId) != mapId) continue;
        rows.push_back({st.columnInt(kNodeId), st.columnInt(kNodeParentId), st.columnInt(kNodeLevelId),
                        static_cast<float>(st.columnDouble(kNodePosX)),
                        static_cast<float>(st.columnDouble(kNodePosY)), st.columnInt(kNodeIsRoot),
                        st.columnText(kNodeName), st.columnText(kNodeNote), st.columnText(kNodeLink),
                        st.columnInt(kNodeColor), st.columnBytes(kNodeImage), st.columnInt(kNodeIcon),
                        st.columnText(kNodeLinkedStr)});
    }
    return rows;
}

// ---------------------------------------------------------------- updates

void DatabaseManager::updatePos(int nodeId, int mapId, float x, float y) {
    StoreConnection c(*this);
    SqliteStatement st = c.prepare(kUpdatePos);
    st.bindDouble(1, x).bindDouble(2, y).bindInt(3, nodeId).bindInt(4, mapId);
    c.run(st);
}

void DatabaseManager::updateNodeColor(int nodeId, int mapId, int color) {
    StoreConnection c(*this);
    SqliteStatement st = c.prepare(kUpdateNodeColor);
    st.bindInt(1, color).bindInt(2, nodeId).bindInt(3, mapId);
    c.run(st);
}

void DatabaseManager::updateIcon(int nodeId, int mapId, int icon, bool isRoot) {
    StoreConnection c(*this);
    if (isRoot) {
        SqliteStatement st = c.prepare(kUpdateMapIcon);
        st.bindInt(1, icon).bindInt(2, mapId);
        c.run(st);
    } else {
        SqliteStatement st = c.prepare(kUpdateNodeIcon);
        st.bindInt(1, icon).bindInt(2, nodeId).bindInt(3, mapId);
        c.run(st);
    }
}

void DatabaseManager::updateText(int nodeId, int mapId, const std::string& name, const std::string& note,
                                 const std::string& link, bool isRoot) {
    StoreConnection c(*this);
    if (isRoot) {
        SqliteStatement st = c.prepare(kUpdateMapText);
        st.bindText(1, name).bindText(2, note).bindText(3, link).bindInt(4, mapId);
        c.run(st);
    } else {
        SqliteStatement st = c.prepare(kUpdateNodeText);
        st.bindText(1, name).bindText(2, note).bindText(3, link).bindInt(4, nodeId).bindInt(5, mapId);
        c.run(st);
    }
}

void DatabaseManager::updateLinkedStr(int nodeId, int mapId, const std::string& linkedStr) {
    StoreConnection c(*this);
    if (nodeId == 0) {
        SqliteStatement st = c.prepare(kUpdateMapLinkedStr);
        st.bindText(1, linkedStr).bindInt(2, mapId);
        c.run(st);
    } else {
        SqliteStatement st = c.prepare(kUpdateNodeLinkedStr);
        st.bindText(1, linkedStr).bindInt(2, nodeId).bindInt(3, mapId);
        c.run(st);
    }
}

// ---------------------------------------------------------------- delete

void DatabaseManager::deleteNodeDB(int nodeId, int mapId) {
    StoreConnection c(*this);
    SqliteStatement st = c.prepare(kDeleteNode);
    st.bindInt(1, nodeId).bindInt(2, mapId);
    c.run(st);
}
