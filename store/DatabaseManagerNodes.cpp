// Node rows: insert, counts, the editor's rows, updates (the root's on its map row) and delete.
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "store/DatabaseManager.h"
#include "store/DatabaseTransaction.h"
#include "store/NodeRowOrder.h"
#include "store/StoreConnection.h"

namespace {
// The id is chosen inside the write: the one asked for, or, when the map has a node with it
// already (another writer got there first), the map's largest id plus one; so ids never repeat
// within a map. An id beyond the int range is not handed out: then no row is inserted.
constexpr const char* kInsertNode =
    "Insert into table_node(node_id, root_id, parent_id, level_id, pos_x, pos_y, is_root, node_name, "
    "node_note, node_link, node_color, node_icon) "
    "select id, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12 from "
    "(select case when exists(select 1 from table_node where root_id=?2 and node_id=?1) "
    "then (select max(node_id) + 1 from table_node where root_id=?2) else ?1 end as id) "
    "where id <= 2147483647";
constexpr const char* kInsertedNodeId = "select node_id from table_node where rowid=last_insert_rowid()";
// Inside a transaction scope the write lock is held from its BEGIN IMMEDIATE, so the id can be
// chosen by a read first: the same choice, without the temporary copy SQLite makes of an insert
// that selects from its own table (the larger part of a bulk insert's cost).
// The map's highest id comes with it (null for a map without nodes), so that the next ids of a
// bulk insert need no read at all.
constexpr const char* kFreeNodeId =
    "select case when exists(select 1 from table_node where root_id=?2 and node_id=?1) "
    "then (select max(node_id) + 1 from table_node where root_id=?2) else ?1 end, "
    "(select max(node_id) from table_node where root_id=?2)";
constexpr const char* kInsertNodeWithId =
    "Insert into table_node(node_id, root_id, parent_id, level_id, pos_x, pos_y, is_root, node_name, "
    "node_note, node_link, node_color, node_icon) values(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)";
constexpr const char* kCountNodesInMap = "SELECT count(node_id) from table_node where root_id=?";
constexpr const char* kCountAllNodes = "select count(*) from table_node";
// By name, so that a table whose columns stand in another order reads the same; storage order.
constexpr const char* kNodesOfMap =
    "select node_id, parent_id, level_id, pos_x, pos_y, is_root, node_name, node_note, node_link, "
    "node_color, length(node_image), node_icon, node_linked_str from table_node where root_id=? "
    "order by rowid";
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

int DatabaseManager::insertNodeToDB(int nodeId, int mapId, int parentId, int levelId, bool isRoot, float x,
                                    float y, const std::string& name, const std::string& note,
                                    const std::string& link, int color, int icon) {
    StoreConnection c(*this);
    const StoreWriteFailure full{SQLITE_CONSTRAINT, "the map has no node id left"};
    const auto noIdLeft = [&] {
        if (transaction_ != nullptr) {
            transaction_->fail(full);
        } else {
            writeRefused(full);
        }
        return 0;
    };
    const bool inScope = transaction_ != nullptr;
    long long id = nodeId;
    DatabaseTransaction::KnownNodeIds* known = nullptr;
    long long highest = LLONG_MIN;
    if (inScope) {
        known = &transaction_->outermost().knownNodeIds_;
        const SqliteConnection* connection = transaction_->connection();
        if (connection == nullptr || known->mapId != mapId ||
            known->changes != sqlite3_total_changes64(connection->get()) || nodeId <= known->highest) {
            SqliteStatement free = c.prepare(kFreeNodeId);
            free.bindInt(1, nodeId).bindInt(2, mapId);
            if (!free.nextRow()) {
                transaction_->fail(c.failureOf(free));
                return 0;
            }
            id = free.columnInt64(0);
            if (sqlite3_column_type(free.get(), 1) != SQLITE_NULL) highest = free.columnInt64(1);
            if (id > INT_MAX) return noIdLeft();
        } else {
            highest = known->highest;  // every id of the map is below nodeId: it is free
        }
    }
    SqliteStatement st = c.prepare(inScope ? kInsertNodeWithId : kInsertNode);
    st.bindInt(1, static_cast<int>(id))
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
    if (!c.run(st)) return 0;
    if (inScope) {
        *known = {mapId, std::max(highest, id), sqlite3_total_changes64(sqlite3_db_handle(st.get()))};
        return static_cast<int>(id);
    }
    if (sqlite3_changes(st.isValid() ? sqlite3_db_handle(st.get()) : nullptr) == 0) return noIdLeft();
    SqliteStatement idOf = c.prepare(kInsertedNodeId);
    return idOf.nextRow() ? idOf.columnInt(0) : nodeId;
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

std::vector<DatabaseManager::NodeRow> DatabaseManager::readNodesOfMap(int mapId, int* reattached) {
    std::vector<NodeRow> rows;
    {
        StoreConnection c(*this);
        SqliteStatement st = c.prepare(kNodesOfMap);
        st.bindInt(1, mapId);
        while (st.nextRow()) {
            // An id beyond the int range cannot be told apart from another once read: such a
            // row is left out, and stays stored as it is.
            const long long id = st.columnInt64(0), parent = st.columnInt64(1);
            if (id < INT_MIN || id > INT_MAX || parent < INT_MIN || parent > INT_MAX) continue;
            // The map row is the root: a node row marked as a root is an ordinary node.
            rows.push_back({static_cast<int>(id), static_cast<int>(parent), st.columnInt(2),
                            static_cast<float>(st.columnDouble(3)), static_cast<float>(st.columnDouble(4)), 0,
                            st.columnText(6), st.columnText(7), st.columnText(8), st.columnInt(9),
                            st.columnInt(10), st.columnInt(11), st.columnText(12)});
        }
    }
    const int moved = node_row_order::parentsFirst(rows);
    if (reattached) *reattached = moved;
    return rows;
}

// ---------------------------------------------------------------- updates

bool DatabaseManager::updatePos(int nodeId, int mapId, float x, float y) {
    StoreConnection c(*this);
    SqliteStatement st = c.prepare(kUpdatePos);
    st.bindDouble(1, x).bindDouble(2, y).bindInt(3, nodeId).bindInt(4, mapId);
    return c.run(st);
}

bool DatabaseManager::updateNodeColor(int nodeId, int mapId, int color) {
    StoreConnection c(*this);
    SqliteStatement st = c.prepare(kUpdateNodeColor);
    st.bindInt(1, color).bindInt(2, nodeId).bindInt(3, mapId);
    return c.run(st);
}

bool DatabaseManager::updateIcon(int nodeId, int mapId, int icon, bool isRoot) {
    StoreConnection c(*this);
    if (isRoot) {
        SqliteStatement st = c.prepare(kUpdateMapIcon);
        st.bindInt(1, icon).bindInt(2, mapId);
        return c.run(st);
    } else {
        SqliteStatement st = c.prepare(kUpdateNodeIcon);
        st.bindInt(1, icon).bindInt(2, nodeId).bindInt(3, mapId);
        return c.run(st);
    }
}

bool DatabaseManager::updateText(int nodeId, int mapId, const std::string& name, const std::string& note,
                                 const std::string& link, bool isRoot) {
    StoreConnection c(*this);
    if (isRoot) {
        SqliteStatement st = c.prepare(kUpdateMapText);
        st.bindText(1, name).bindText(2, note).bindText(3, link).bindInt(4, mapId);
        return c.run(st);
    } else {
        SqliteStatement st = c.prepare(kUpdateNodeText);
        st.bindText(1, name).bindText(2, note).bindText(3, link).bindInt(4, nodeId).bindInt(5, mapId);
        return c.run(st);
    }
}

bool DatabaseManager::updateLinkedStr(int nodeId, int mapId, const std::string& linkedStr) {
    StoreConnection c(*this);
    if (nodeId == 0) {
        SqliteStatement st = c.prepare(kUpdateMapLinkedStr);
        st.bindText(1, linkedStr).bindInt(2, mapId);
        return c.run(st);
    } else {
        SqliteStatement st = c.prepare(kUpdateNodeLinkedStr);
        st.bindText(1, linkedStr).bindInt(2, nodeId).bindInt(3, mapId);
        return c.run(st);
    }
}

// ---------------------------------------------------------------- delete

bool DatabaseManager::deleteNodeDB(int nodeId, int mapId) {
    StoreConnection c(*this);
    SqliteStatement st = c.prepare(kDeleteNode);
    st.bindInt(1, nodeId).bindInt(2, mapId);
    return c.run(st);
}
