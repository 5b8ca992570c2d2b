// Creation of the database with its sample map, and the migrations of older layouts.
#include <sqlite3.h>

#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "store/DatabaseManager.h"
#include "store/DatabaseTransaction.h"
#include "store/SampleMaps.h"
#include "store/StoreConnection.h"

namespace {
constexpr const char* kCreateNodeTable =
    "CREATE TABLE if not exists 'table_node' ('node_id' INTEGER NOT NULL, 'root_id' INTEGER, 'parent_id' "
    "INTEGER, 'level_id' INTEGER, 'pos_x' DOUBLE, 'pos_y' DOUBLE, 'is_root' BOOL, 'node_name' TEXT, "
    "'node_note' TEXT, 'node_link' TEXT, 'node_color' INTEGER, 'node_image' BLOB, 'node_icon' INTEGER, "
    "'node_linked_str' TEXT, 'node_image_big' BLOB)";
constexpr const char* kCreateMapTable =
    "CREATE TABLE if not exists 'table_map' ('map_id' INTEGER NOT NULL, 'map_name' TEXT, 'map_note' TEXT, "
    "'map_link' TEXT, 'map_date' TEXT, 'map_home_name' TEXT, 'map_created_date' TEXT, 'node_image' BLOB, "
    "'node_icon' INTEGER, 'map_id_cloud' INTEGER, 'map_linked_str' TEXT, 'node_image_big' BLOB, "
    "'map_source_id' INTEGER, 'collaborate_details' TEXT)";
// Finds a map's rows and one node without scanning every map's nodes. Not part of the layout
// the columns are read by; made if missing on every database check.
constexpr const char* kCreateNodeIndex =
    "CREATE INDEX if not exists 'table_node_map_node' ON 'table_node' ('root_id', 'node_id')";
constexpr const char* kCountOurTables =
    "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN ('table_node', 'table_map')";
constexpr int kOurTableCount = 2;

constexpr int kSampleMapId = 1;

// --- migrations, each in the order its columns are appended ---
constexpr const char* kAlter11[] = {
    "ALTER TABLE 'table_node' Add column 'node_image' BLOB",
    "ALTER TABLE 'table_map' Add column 'map_created_date' TEXT",
    "ALTER TABLE 'table_map' Add column 'node_image' BLOB",
};
constexpr const char* kAlter12[] = {
    "ALTER TABLE 'table_node' Add column 'node_icon' INTEGER default '0'",
    "ALTER TABLE 'table_map' Add column 'node_icon' INTEGER default '0'",
};
constexpr const char* kAlter13[] = {
    "ALTER TABLE 'table_map' Add column 'map_id_cloud' INTEGER default '-1'",
};
constexpr const char* kAlter14[] = {
    "ALTER TABLE 'table_map' Add column 'map_linked_str' TEXT default ''",
    "ALTER TABLE 'table_node' Add column 'node_linked_str' TEXT default ''",
    "ALTER TABLE 'table_map' Add column 'node_image_big' BLOB",
    "ALTER TABLE 'table_node' Add column 'node_image_big' BLOB",
    "ALTER TABLE 'table_map' Add column 'map_source_id' INTEGER default '0'",
};
constexpr const char* kAlter15[] = {
    "ALTER TABLE 'table_map' Add column 'collaborate_details' TEXT",
};
constexpr const char* kMapCreatedDates = "select map_id, map_created_date from table_map";
constexpr const char* kBackfillCreatedDate = "Update table_map set map_created_date=? where map_id=?";

// Icons of the sample map's nodes; every other id has none.
struct SampleIcon {
    int nodeId, icon;
};
constexpr SampleIcon kSampleIcons[] = {{2, 10}, {4, 18},  {6, 19}, {8, 16},  {10, 17}, {12, 23},
                                       {16, 7}, {22, 21}, {26, 9}, {46, 26}, {48, 1}};

// Runs each statement in turn; one that does not prepare (a column already there) is skipped.
void runEach(const StoreConnection& c, std::span<const char* const> statements) {
    for (const char* sql : statements) {
        SqliteStatement st = c.prepare(sql);
        if (st.isValid()) c.run(st);
    }
}
}  // namespace

// ---------------------------------------------------------------- creation

bool DatabaseManager::createDB() {
    eng::Log::info("db path is");
    eng::Log::info("%s", eng::FileUtils::getInstance()->getWritablePath().c_str());

    // Tables and sample map commit together: an interrupted first start leaves no tables, and
    // the next start does it all again.
    DatabaseTransaction firstStart(*this, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (firstStart.openResult() != SQLITE_OK) {
        eng::Log::info("OPENING WRONG, %d, MSG:%s", firstStart.openResult(),
                       firstStart.errorMessage().c_str());
    } else {
        eng::Log::info("sqlite open succesfull");
    }
    bool hadTable = false;
    {
        StoreConnection c(*this);
        // Either table there already means rows may be kept in it (a map table lost with its
        // nodes still stored, or the other way round): no sample map then, whose ids would
        // collide with theirs.
        hadTable = StoreConnection::countOf(c.prepare(kCountOurTables)) > 0;
        c.exec(kCreateNodeTable);
        c.exec(kCreateMapTable);
        c.exec(kCreateNodeIndex);
        if (StoreConnection::countOf(c.prepare(kCountOurTables)) != kOurTableCount) {
            // Not a database, unreadable, or not writable: the file stays as it was.
            eng::Log::info("store: %s holds no usable tables; nothing written", databasePath().c_str());
            return false;
        }
    }
    if (hadTable) {
        // The tables were already there (the settings were lost, not the maps): bring them to
        // the current layout and keep their rows; no second sample map.
        eng::Log::info("store: existing tables kept");
        alterDataBase();
        alterDataBase_icon();
        alterDataBase_IWCloud();
        alterDataBase_LinkedNodesStr();
        alterDataBase_Collaborate();
    } else {
        insertSampleMap(kSampleMapId, deviceLanguage());
    }
    return firstStart.commit();
}

void DatabaseManager::ensureNodeIndex() {
    StoreConnection c(*this);
    c.exec(kCreateNodeIndex);
}

bool DatabaseManager::hasTables() {
    StoreConnection c(*this);
    return StoreConnection::countOf(c.prepare(kCountOurTables)) == kOurTableCount;
}

// ---------------------------------------------------------------- sample map

int DatabaseManager::sampleIconForNode(int nodeId) {
    for (const SampleIcon& s : kSampleIcons) {
        if (s.nodeId == nodeId) return s.icon;
    }
    return 0;
}

int DatabaseManager::insertNodeToDB(int nodeId, int mapId, int parentId, int levelId, bool isRoot, float x,
                                    float y, const std::string& name, const std::string& note,
                                    const std::string& link, int color) {
    return insertNodeToDB(nodeId, mapId, parentId, levelId, isRoot, x, y, name, note, link, color,
                          sampleIconForNode(nodeId));
}

void DatabaseManager::insertSampleMap(int mapId, const std::string& language) {
    const SampleMaps::Language& lang = SampleMaps::languageFor(language);
    const SampleLayout layout = sampleLayout();
    const std::string created = currentTime();
    const std::string date = currentTime();
    // The whole map or none of it (joins the first start's transaction).
    DatabaseTransaction sample(*this);
    insertMapToDB(mapId, lang.mapTitle, "", "", lang.mapTitle, created, date, SampleMaps::kMapIcon, -1, 0,
                  "");
    const auto& nodes = SampleMaps::nodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const SampleMaps::Node& n = nodes[i];
        insertNodeToDB(n.nodeId, mapId, n.parentId, n.level, false,
                       SampleMaps::storedX(n, lang, layout.scaleX),
                       SampleMaps::storedY(n, lang, layout.scaleY, layout.windowHeight), lang.titles[i],
                       n.note, n.link, n.color);
    }
    sample.commit();
}

// ---------------------------------------------------------------- migrations

bool DatabaseManager::alterDataBase() {
    StoreConnection c(*this);
    if (!c.isDatabase()) return false;
    runEach(c, kAlter11);

    // Maps without a creation date get the time of the upgrade.
    std::vector<int> ids;
    {
        SqliteStatement all = c.prepare(kMapCreatedDates);
        while (all.nextRow()) {
            if (all.columnText(1).empty()) ids.push_back(all.columnInt(0));
        }
    }
    for (int id : ids) {
        SqliteStatement st = c.prepare(kBackfillCreatedDate);
        st.bindText(1, currentTime()).bindInt(2, id);
        c.run(st);
    }
    return true;
}

bool DatabaseManager::runMigration(std::span<const char* const> statements) {
    StoreConnection c(*this);
    if (!c.isDatabase()) return false;
    runEach(c, statements);
    return true;
}

bool DatabaseManager::alterDataBase_icon() {
    return runMigration(kAlter12);
}

bool DatabaseManager::alterDataBase_IWCloud() {
    return runMigration(kAlter13);
}

bool DatabaseManager::alterDataBase_LinkedNodesStr() {
    return runMigration(kAlter14);
}

bool DatabaseManager::alterDataBase_Collaborate() {
    return runMigration(kAlter15);
}
