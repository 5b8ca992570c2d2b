// Map rows: insert, counts and lookups, the home screen's list, updates and deletes.
#include "engine/Log.h"
#include "store/DatabaseManager.h"
#include "store/StoreConnection.h"

namespace {
// The eleven placeholders are filled by insertMapToDB in this column order. The picture columns
// and map_linked_str are not named, so a new row starts with their column defaults. Nothing in the
// table makes map_id unique: inserting an id twice stores two rows.
constexpr const char* kInsertMap =
    "Insert into table_map(map_id, map_name, map_note, map_link, map_date, map_home_name, map_created_date, "
    "node_icon, map_id_cloud, map_source_id,collaborate_details) values(?,?,?,?,?,?,?,?,?,?,?)";
constexpr const char* kCountMaps = "SELECT count(map_id) FROM table_map";
// The highest id, which need not be the row inserted last.
constexpr const char* kLastMapId = "SELECT map_id FROM table_map ORDER BY map_id DESC LIMIT 1";
// Columns by name, in the order of DatabaseManager::MapColumn, so that a table whose columns
// stand in another order reads the same.
constexpr const char* kAllMaps =
    "select map_id, map_name, map_note, map_link, map_date, map_home_name, map_created_date, "
    "length(node_image), node_icon, map_id_cloud, map_linked_str, length(node_image_big), map_source_id, "
    "collaborate_details from table_map";
// Maps stored in the same second: the one made last (the higher id) comes first.
constexpr const char* kMapsNewestFirst =
    "select map_id, map_name, map_note, map_link, map_date, map_home_name, map_created_date, "
    "length(node_image), node_icon, map_id_cloud, map_linked_str, length(node_image_big), map_source_id, "
    "collaborate_details from table_map order by map_date desc, map_id desc";
constexpr const char* kUpdateMapDate = "Update table_map set map_date=? where map_id=?";
constexpr const char* kUpdateCloudId = "Update table_map set map_id_cloud=? where map_id=?";
constexpr const char* kDeleteMap = "Delete from table_map where map_id=?";
constexpr const char* kDeleteMapNodes = "Delete from table_node where root_id=?";
}  // namespace

// ---------------------------------------------------------------- insert

bool DatabaseManager::insertMapToDB(int mapId, const std::string& name, const std::string& note,
                                    const std::string& link, const std::string& homeName,
                                    const std::string& createdDate, const std::string& date, int icon,
                                    int cloudId, int sourceId, const std::string& collaborateDetails) {
    eng::Log::info("source_ID--> %d and %s", sourceId, collaborateDetails.c_str());
    StoreConnection c(*this);
    SqliteStatement st = c.prepare(kInsertMap);
    // Positions follow the column list of kInsertMap, not the parameter list: date is bound fifth,
    // homeName sixth and createdDate seventh. All three are text, so a swap would be stored
    // without an error.
    st.bindInt(1, mapId)
        .bindText(2, name)
        .bindText(3, note)
        .bindText(4, link)
        .bindText(5, date)
        .bindText(6, homeName)
        .bindText(7, createdDate)
        .bindInt(8, icon)
        .bindInt(9, cloudId)
        .bindInt(10, sourceId)
        .bindText(11, collaborateDetails);
    return c.run(st);
}

// ---------------------------------------------------------------- counts and lookups

int DatabaseManager::getNoOfMapsFromFromDB() {
    StoreConnection c(*this);
    return StoreConnection::countOf(c.prepare(kCountMaps));
}

// Gives 0 for an empty table, so that largest id + 1 starts at 1. With ids 1, 5 and 3 stored it
// gives 5. Once the map with the highest id is deleted, that id can be handed out again.
int DatabaseManager::getLastRowID_MAP() {
    StoreConnection c(*this);
    SqliteStatement st = c.prepare(kLastMapId);
    return st.nextRow() ? st.columnInt(0) : 0;
}

// Reads the whole table and compares in C++, so one query serves lookups by map id and by cloud
// id. The column is an index into the select list of kAllMaps. The scan does not stop at a match:
// match runs once for each fitting row, and must copy what it needs, because the next step
// replaces the row's values.
void DatabaseManager::scanMapRows(int column, int value,
                                  const std::function<void(const SqliteStatement&)>& match) {
    StoreConnection c(*this);
    SqliteStatement st = c.prepare(kAllMaps);
    while (st.nextRow()) {
        if (st.columnInt(column) == value) match(st);
    }
}

// An unknown map gives an empty title, the same as a map stored without a name. Should two rows
// share the id, the one scanned last wins.
std::string DatabaseManager::getTitleOfMap(int mapId) {
    std::string title;
    scanMapRows(kMapId, mapId, [&](const SqliteStatement& row) { title = row.columnText(kMapName); });
    return title;
}

std::string DatabaseManager::getHomeTitleOfMap(int mapId) {
    std::string title;
    scanMapRows(kMapId, mapId, [&](const SqliteStatement& row) { title = row.columnText(kMapHomeName); });
    return title;
}

// 0 is the answer for an unknown map. A row can also hold -1, which the sample map is stored with
// and which the migration sets as the column's default.
int DatabaseManager::getIWCloudID(int mapId) {
    int cloudId = 0;
    scanMapRows(kMapId, mapId, [&](const SqliteStatement& row) { cloudId = row.columnInt(kMapCloudId); });
    return cloudId;
}

// The reverse of getIWCloudID, with 0 when no map has the cloud id. Cloud ids can repeat: for -1,
// shared by several maps, this gives whichever was scanned last.
int DatabaseManager::getMapIDForCloudID(int cloudId) {
    int mapId = 0;
    scanMapRows(kMapCloudId, cloudId, [&](const SqliteStatement& row) { mapId = row.columnInt(kMapId); });
    return mapId;
}

// Compares the plain number, so asking for -1 gives true as soon as the sample map is stored.
bool DatabaseManager::isCloudIDExistInDB(int cloudId) {
    bool found = false;
    scanMapRows(kMapCloudId, cloudId, [&](const SqliteStatement&) { found = true; });
    return found;
}

// ---------------------------------------------------------------- rows for the home screen and the editor

std::vector<DatabaseManager::MapListRow> DatabaseManager::readMapsNewestFirst() {
    std::vector<MapListRow> rows;
    StoreConnection c(*this);
    // Has its own query because scanMapRows promises no order. Both queries list the same columns,
    // so the MapColumn indices fit here too. map_date is a text column and is sorted as text. The
    // pictures are selected by length only, which keeps their bytes out of the list.
    SqliteStatement st = c.prepare(kMapsNewestFirst);
    while (st.nextRow()) {
        rows.push_back({st.columnInt(kMapId), st.columnText(kMapName), st.columnText(kMapDate),
                        st.columnInt(kMapSourceId)});
    }
    return rows;
}

std::vector<DatabaseManager::MapRootRow> DatabaseManager::readMapRoot(int mapId) {
    // The map row doubles as the root node, so its text, icon and links come from table_map. The
    // result is empty for an unknown map, which lets a caller tell that apart from a root with
    // empty fields.
    std::vector<MapRootRow> rows;
    scanMapRows(kMapId, mapId, [&](const SqliteStatement& row) {
        rows.push_back({row.columnText(kMapName), row.columnText(kMapNote), row.columnText(kMapLink),
                        row.columnInt(kMapIcon), row.columnText(kMapLinkedStr)});
    });
    return rows;
}

// ---------------------------------------------------------------- updates

bool DatabaseManager::updateMapDate(int mapId) {
    // Only map_date moves, which puts the map at the top of readMapsNewestFirst; map_created_date
    // stays. An update that matches no row is no error to SQLite, so true does not prove that the
    // map exists.
    const std::string now = currentTime();
    StoreConnection c(*this);
    SqliteStatement st = c.prepare(kUpdateMapDate);
    st.bindText(1, now).bindInt(2, mapId);
    return c.run(st);
}

// Does not check whether another map already has this cloud id; a caller that needs it unique asks
// isCloudIDExistInDB first.
bool DatabaseManager::saveIWCloudIDAgainstMapID(int mapId, int cloudId) {
    StoreConnection c(*this);
    SqliteStatement st = c.prepare(kUpdateCloudId);
    st.bindInt(1, cloudId).bindInt(2, mapId);
    return c.run(st);
}

// ---------------------------------------------------------------- deletes

bool DatabaseManager::deleteMapDB(int mapId) {
    // Removes the map row alone; rows in table_node with this root_id stay. deleteWholeMap takes
    // both.
    bool ok = false;
    {
        // The inner block lets go of the statement and the connection before resetMapType runs,
        // which happens whether or not the delete succeeded.
        StoreConnection c(*this);
        SqliteStatement st = c.prepare(kDeleteMap);
        st.bindInt(1, mapId);
        ok = c.run(st);
    }
    resetMapType(mapId);
    return ok;
}

// When the node delete fails the map row is left alone and the result is false, so the call can be
// repeated. A map without nodes passes the first step, as deleting zero rows succeeds.
bool DatabaseManager::deleteWholeMap(int mapId) {
    bool ok = false;
    {
        StoreConnection c(*this);
        // Nodes first, and the map row only once they are gone: an interruption in between
        // leaves a map without nodes, never nodes without a map, which the next new map
        // (largest id + 1) could take over.
        bool nodesGone = false;
        {
            SqliteStatement st = c.prepare(kDeleteMapNodes);
            st.bindInt(1, mapId);
            nodesGone = c.run(st);
        }
        if (nodesGone) {
            SqliteStatement st = c.prepare(kDeleteMap);
            st.bindInt(1, mapId);
            ok = c.run(st);
        }
    }
    resetMapType(mapId);
    return ok;
}
