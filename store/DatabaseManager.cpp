#include "store/DatabaseManager.h"

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "app/AppManager.h"
#include "app/Gateway.h"
#include "app/Splash.h"
#include "editor/HelloWorld.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "store/SampleMaps.h"
#include "store/SqliteConnection.h"

#if __has_include("startree/StarTree.h")
#include "startree/StarTree.h"
#endif

namespace {
std::unique_ptr<DatabaseManager>& instanceSlot() {
    static std::unique_ptr<DatabaseManager> instance;
    return instance;
}

// --- creation ---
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
constexpr const char* kCountOurTables =
    "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN ('table_node', 'table_map')";
constexpr const char* kMapTableExists =
    "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='table_map'";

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
constexpr const char* kBackfillCreatedDate = "Update table_map set map_created_date=? where map_id=?";

// --- statements on maps and nodes ---
constexpr const char* kInsertNode =
    "Insert into table_node(node_id, root_id, parent_id, level_id, pos_x, pos_y, is_root, node_name, "
    "node_note, "
    "node_link, node_color, node_icon) values(?,?,?,?,?,?,?,?,?,?,?,?)";
constexpr const char* kInsertMap =
    "Insert into table_map(map_id, map_name, map_note, map_link, map_date, map_home_name, map_created_date, "
    "node_icon, map_id_cloud, map_source_id,collaborate_details) values(?,?,?,?,?,?,?,?,?,?,?)";
constexpr const char* kCountMaps = "SELECT count(map_id) FROM table_map";
constexpr const char* kCountNodesInMap = "SELECT count(node_id) from table_node where root_id=%d";
constexpr const char* kCountAllNodes = "select count(*) from table_node";
constexpr const char* kLastMapId = "SELECT map_id FROM table_map ORDER BY map_id DESC LIMIT 1";
constexpr const char* kAllMaps = "SELECT* FROM table_map";
constexpr const char* kMapsNewestFirst = "select * from table_map order by map_date desc";
constexpr const char* kAllNodes = "select * from table_node";
constexpr const char* kUpdateMapDate = "Update table_map set map_date=? where map_id=?";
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
constexpr const char* kUpdateCloudId = "Update table_map set map_id_cloud=? where map_id=?";
constexpr const char* kDeleteNode = "Delete from table_node where node_id=? and root_id=?";
constexpr const char* kDeleteMap = "Delete from table_map where map_id=?";
constexpr const char* kDeleteMapNodes = "Delete from table_node where root_id=?";

// Icons of the sample map's nodes; every other id has none.
struct SampleIcon {
    int nodeId, icon;
};
constexpr SampleIcon kSampleIcons[] = {{2, 10}, {4, 18},  {6, 19}, {8, 16},  {10, 17}, {12, 23},
                                       {16, 7}, {22, 21}, {26, 9}, {46, 26}, {48, 1}};

// Publishes the running operation's connection in the manager's field for its duration.
class OperationScope {
public:
    OperationScope(DatabaseManager& m, const SqliteConnection& c) : m_(m), previous_(m.db) {
        m_.db = c.get();
    }
    ~OperationScope() { m_.db = previous_; }
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

private:
    DatabaseManager& m_;
    sqlite3* previous_;
};

// Opens the database for one operation; logs when it cannot.
SqliteConnection openStore(const std::string& path) {
    SqliteConnection c(path);
    if (!c.isOpen()) eng::Log::info("store: cannot open %s: %s", path.c_str(), c.errorMessage().c_str());
    return c;
}

// True when c is open on a readable database (a file that is not one opens, then fails here).
bool isDatabase(const SqliteConnection& c) {
    SqliteStatement st = c.prepare("SELECT count(*) FROM sqlite_master");
    return st.isValid() && st.nextRow();
}

// Runs each statement in turn on c; one that does not prepare is skipped.
void runEach(const SqliteConnection& c, std::span<const char* const> statements) {
    for (const char* sql : statements) {
        SqliteStatement st = c.prepare(sql);
        st.run();
    }
}

// Count from the first row of a count query; 0 when there is none.
int countOf(SqliteStatement st) {
    int result = 0;
    if (st.nextRow()) result = st.columnInt(0);
    st.step();
    return result;
}

struct NodeRow {
    int nodeId, parentId, levelId;
    float x, y;
    int isRoot;
    std::string name, note, link;
    int color, imageBytes, icon;
    std::string linkedStr;
};

struct MapRow {
    int mapId;
    std::string name, date;
    int sourceId;
};
}  // namespace

DatabaseManager* DatabaseManager::sharedAppManager() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new DatabaseManager());
    return slot.get();
}

void DatabaseManager::resetForTests() {
    instanceSlot().reset();
}

std::string DatabaseManager::databasePath() const {
    return eng::FileUtils::getInstance()->getWritablePath() + kFileName;
}

void DatabaseManager::resetMapType(int mapId) {
    eng::SettingsStore::getInstance()->setIntegerForKey(AppManager::keyWithId(settings_keys::kMapType, mapId),
                                                        -1);
}

// ---------------------------------------------------------------- creation and migrations

bool DatabaseManager::createDB() {
    const std::string writable = eng::FileUtils::getInstance()->getWritablePath();
    eng::Log::info("db path is");
    eng::Log::info("%s", writable.c_str());

    bool tablesReady = false;
    bool hadMapTable = false;
    {
        SqliteConnection c(databasePath(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        OperationScope scope(*this, c);
        if (c.openResult() != SQLITE_OK) {
            eng::Log::info("OPENING WRONG, %d, MSG:%s", c.openResult(), c.errorMessage().c_str());
        } else {
            eng::Log::info("sqlite open succesfull");
        }
        hadMapTable = countOf(c.prepare(kMapTableExists)) > 0;
        c.exec(kCreateNodeTable);
        c.exec(kCreateMapTable);
        tablesReady = countOf(c.prepare(kCountOurTables)) == 2;
    }
    if (!tablesReady) {
        // Not a database, unreadable, or not writable: leave the file as it is.
        eng::Log::info("store: %s holds no usable tables; nothing written", databasePath().c_str());
        return false;
    }
    if (hadMapTable) {
        // The tables were already there (the settings were lost, not the maps): bring them to
        // the current layout and keep their rows; no second sample map.
        eng::Log::info("store: existing tables kept");
        alterDataBase();
        alterDataBase_icon();
        alterDataBase_IWCloud();
        alterDataBase_LinkedNodesStr();
        alterDataBase_Collaborate();
        return true;
    }
    insertSampleMap(1, Gateway().getlanguage());
    return true;
}

bool DatabaseManager::alterDataBase() {
    SqliteConnection c = openStore(databasePath());
    OperationScope scope(*this, c);
    if (!isDatabase(c)) return false;
    runEach(c, kAlter11);

    // Maps without a creation date get the time of the upgrade.
    std::vector<int> ids;
    {
        SqliteStatement all = c.prepare(kAllMaps);
        while (all.nextRow()) {
            if (all.columnText(kMapCreatedDate).empty()) ids.push_back(all.columnInt(kMapId));
        }
    }
    for (int id : ids) {
        SqliteStatement st = c.prepare(kBackfillCreatedDate);
        st.bindText(1, AppManager::sharedAppManager()->getCurrentTime()).bindInt(2, id);
        st.run();
    }
    return true;
}

bool DatabaseManager::runMigration(std::span<const char* const> statements) {
    SqliteConnection c = openStore(databasePath());
    OperationScope scope(*this, c);
    if (!isDatabase(c)) return false;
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

// ---------------------------------------------------------------- inserts

void DatabaseManager::insertNodeToDB(int nodeId, int mapId, int parentId, int levelId, bool isRoot, float x,
                                     float y, const std::string& name, const std::string& note,
                                     const std::string& link, int color, int icon) {
    SqliteConnection c = openStore(databasePath());
    OperationScope scope(*this, c);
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
    st.run();
}

int DatabaseManager::sampleIconForNode(int nodeId) {
    for (const SampleIcon& s : kSampleIcons) {
        if (s.nodeId == nodeId) return s.icon;
    }
    return 0;
}

void DatabaseManager::insertNodeToDB(int nodeId, int mapId, int parentId, int levelId, bool isRoot, float x,
                                     float y, const std::string& name, const std::string& note,
                                     const std::string& link, int color) {
    insertNodeToDB(nodeId, mapId, parentId, levelId, isRoot, x, y, name, note, link, color,
                   sampleIconForNode(nodeId));
}

void DatabaseManager::insertMapToDB(int mapId, const std::string& name, const std::string& note,
                                    const std::string& link, const std::string& homeName,
                                    const std::string& createdDate, const std::string& date, int icon,
                                    int cloudId, int sourceId, const std::string& collaborateDetails) {
    eng::Log::info("source_ID--> %d and %s", sourceId, collaborateDetails.c_str());
    SqliteConnection c = openStore(databasePath());
    OperationScope scope(*this, c);
    SqliteStatement st = c.prepare(kInsertMap);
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
    st.run();
}

void DatabaseManager::insertSampleMap(int mapId, const std::string& language) {
    const SampleMaps::Language& lang = SampleMaps::languageFor(language);
    AppManager* app = AppManager::sharedAppManager();
    const std::string created = app->getCurrentTime();
    const std::string date = app->getCurrentTime();
    insertMapToDB(mapId, lang.mapTitle, "", "", lang.mapTitle, created, date, SampleMaps::kMapIcon, -1, 0,
                  "");
    const auto& nodes = SampleMaps::nodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const SampleMaps::Node& n = nodes[i];
        insertNodeToDB(n.nodeId, mapId, n.parentId, n.level, false,
                       SampleMaps::storedX(n, lang, app->layoutScaleX),
                       SampleMaps::storedY(n, lang, app->layoutScaleY, app->windowHeight), lang.titles[i],
                       n.note, n.link, n.color);
    }
}

// ---------------------------------------------------------------- reads that return a value

int DatabaseManager::getNoOfMapsFromFromDB() {
    SqliteConnection c = openStore(databasePath());
    OperationScope scope(*this, c);
    return countOf(c.prepare(kCountMaps));
}

int DatabaseManager::getNoOfNodesInMap(int mapId) {
    std::snprintf(statementBuffer, sizeof statementBuffer, kCountNodesInMap, mapId);
    SqliteConnection c = openStore(databasePath());
    OperationScope scope(*this, c);
    return countOf(c.prepare(statementBuffer));
}

int DatabaseManager::getTotalNodeNo() {
    SqliteConnection c = openStore(databasePath());
    OperationScope scope(*this, c);
    return countOf(c.prepare(kCountAllNodes));
}

int DatabaseManager::getLastRowID_MAP() {
    SqliteConnection c = openStore(databasePath());
    OperationScope scope(*this, c);
    SqliteStatement st = c.prepare(kLastMapId);
    return st.nextRow() ? st.columnInt(0) : 0;
}

std::string DatabaseManager::getTitleOfMap(int mapId) {
    std::string title;
    SqliteConnection c = openStore(databasePath());
    OperationScope scope(*this, c);
    SqliteStatement st = c.prepare(kAllMaps);
    while (st.nextRow()) {
        if (st.columnInt(kMapId) == mapId) title = st.columnText(kMapName);
    }
    return title;
}

std::string DatabaseManager::getHomeTitleOfMap(int mapId) {
    std::string title;
    SqliteConnection c = openStore(databasePath());
    OperationScope scope(*this, c);
    SqliteStatement st = c.prepare(kAllMaps);
    while (st.nextRow()) {
        if (st.columnInt(kMapId) == mapId) title = st.columnText(kMapHomeName);
    }
    return title;
}

int DatabaseManager::getIWCloudID(int mapId) {
    int cloudId = 0;
    SqliteConnection c = openStore(databasePath());
    OperationScope scope(*this, c);
    SqliteStatement st = c.prepare(kAllMaps);
    while (st.nextRow()) {
        if (st.columnInt(kMapId) == mapId) cloudId = st.columnInt(kMapCloudId);
    }
    return cloudId;
}

int DatabaseManager::getMapIDForCloudID(int cloudId) {
    int mapId = 0;
    SqliteConnection c = openStore(databasePath());
    OperationScope scope(*this, c);
    SqliteStatement st = c.prepare(kAllMaps);
    while (st.nextRow()) {
        if (st.columnInt(kMapCloudId) == cloudId) mapId = st.columnInt(kMapId);
    }
    return mapId;
}

bool DatabaseManager::isCloudIDExistInDB(int cloudId) {
    bool found = false;
    SqliteConnection c = openStore(databasePath());
    OperationScope scope(*this, c);
    SqliteStatement st = c.prepare(kAllMaps);
    while (st.nextRow()) {
        if (st.columnInt(kMapCloudId) == cloudId) found = true;
    }
    return found;
}

// ---------------------------------------------------------------- reads that hand rows on
// Rows are read first and handed on after the connection has closed, so that the receiving
// layer may itself use the store (a write under an open read would be refused as busy).

void DatabaseManager::getMapsFromDB() {
    std::vector<MapRow> rows;
    {
        SqliteConnection c = openStore(databasePath());
        OperationScope scope(*this, c);
        SqliteStatement st = c.prepare(kMapsNewestFirst);
        while (st.nextRow()) {
            rows.push_back({st.columnInt(kMapId), st.columnText(kMapName), st.columnText(kMapDate),
                            st.columnInt(kMapSourceId)});
        }
    }
    Splash* home = AppManager::sharedAppManager()->homeScreen;
    if (home == nullptr) return;
    for (const MapRow& r : rows) home->addMapToScroller(r.mapId, r.name, r.date, r.sourceId);
}

void DatabaseManager::getNodesFromDB(int mapId) {
    std::vector<NodeRow> rows;
    {
        SqliteConnection c = openStore(databasePath());
        OperationScope scope(*this, c);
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
    }
    AppManager* app = AppManager::sharedAppManager();
    for (const NodeRow& r : rows) {
        app->nodeHasPicture = r.imageBytes > 0;
        if (app->plotTarget != 0) {
            HelloWorld* editor = app->editor;
            if (editor == nullptr) return;
            editor->plotNode(r.x, r.y, r.isRoot != 0, r.nodeId, r.levelId, editor->getNodeWithID(r.parentId),
                             false, false, r.name, r.note, r.link, r.color, r.icon, r.linkedStr);
        } else {
            // Rows meant for the Star Tree view, which this build does not have yet: skipped.
            return;
        }
    }
}

void DatabaseManager::getDetailsOfMapAndPlot(int mapId) {
    struct RootRow {
        std::string name, note, link;
        int icon;
        std::string linkedStr;
    };
    std::vector<RootRow> found;
    {
        SqliteConnection c = openStore(databasePath());
        OperationScope scope(*this, c);
        SqliteStatement st = c.prepare(kAllMaps);
        while (st.nextRow()) {
            if (st.columnInt(kMapId) != mapId) continue;
            found.push_back({st.columnText(kMapName), st.columnText(kMapNote), st.columnText(kMapLink),
                             st.columnInt(kMapIcon), st.columnText(kMapLinkedStr)});
        }
    }
    HelloWorld* editor = AppManager::sharedAppManager()->editor;
    if (editor == nullptr) return;
    for (const RootRow& r : found) editor->plotRootNode(r.name, r.note, r.link, r.icon, r.linkedStr);
}

// ---------------------------------------------------------------- updates

void DatabaseManager::updateMapDate(int mapId) {
    const std::string now = AppManager::sharedAppManager()->getCurrentTime();
    SqliteConnection c = openStore(databasePath());
    OperationScope scope(*this, c);
    SqliteStatement st = c.prepare(kUpdateMapDate);
    st.bindText(1, now).bindInt(2, mapId);
    st.run();
}

void DatabaseManager::updatePos(int nodeId, int mapId, float x, float y) {
    SqliteConnection c = openStore(databasePath());
    OperationScope scope(*this, c);
    SqliteStatement st = c.prepare(kUpdatePos);
    st.bindDouble(1, x).bindDouble(2, y).bindInt(3, nodeId).bindInt(4, mapId);
    st.run();
}

void DatabaseManager::updateNodeColor(int nodeId, int mapId, int color) {
    SqliteConnection c = openStore(databasePath());
    OperationScope scope(*this, c);
    SqliteStatement st = c.prepare(kUpdateNodeColor);
    st.bindInt(1, color).bindInt(2, nodeId).bindInt(3, mapId);
    st.run();
}

void DatabaseManager::updateIcon(int nodeId, int mapId, int icon, bool isRoot) {
    SqliteConnection c = openStore(databasePath());
    OperationScope scope(*this, c);
    if (isRoot) {
        SqliteStatement st = c.prepare(kUpdateMapIcon);
        st.bindInt(1, icon).bindInt(2, mapId);
        st.run();
    } else {
        SqliteStatement st = c.prepare(kUpdateNodeIcon);
        st.bindInt(1, icon).bindInt(2, nodeId).bindInt(3, mapId);
        st.run();
    }
}

void DatabaseManager::updateText(int nodeId, int mapId, const std::string& name, const std::string& note,
                                 const std::string& link, bool isRoot) {
    SqliteConnection c = openStore(databasePath());
    OperationScope scope(*this, c);
    if (isRoot) {
        SqliteStatement st = c.prepare(kUpdateMapText);
        st.bindText(1, name).bindText(2, note).bindText(3, link).bindInt(4, mapId);
        st.run();
    } else {
        SqliteStatement st = c.prepare(kUpdateNodeText);
        st.bindText(1, name).bindText(2, note).bindText(3, link).bindInt(4, nodeId).bindInt(5, mapId);
        st.run();
    }
}

void DatabaseManager::updateLinkedStr(int nodeId, int mapId, const std::string& linkedStr) {
    SqliteConnection c = openStore(databasePath());
    OperationScope scope(*this, c);
    if (nodeId == 0) {
        SqliteStatement st = c.prepare(kUpdateMapLinkedStr);
        st.bindText(1, linkedStr).bindInt(2, mapId);
        st.run();
    } else {
        SqliteStatement st = c.prepare(kUpdateNodeLinkedStr);
        st.bindText(1, linkedStr).bindInt(2, nodeId).bindInt(3, mapId);
        st.run();
    }
}

void DatabaseManager::saveIWCloudIDAgainstMapID(int mapId, int cloudId) {
    SqliteConnection c = openStore(databasePath());
    OperationScope scope(*this, c);
    SqliteStatement st = c.prepare(kUpdateCloudId);
    st.bindInt(1, cloudId).bindInt(2, mapId);
    st.run();
}

// ---------------------------------------------------------------- deletes

void DatabaseManager::deleteNodeDB(int nodeId, int mapId) {
    SqliteConnection c = openStore(databasePath());
    OperationScope scope(*this, c);
    SqliteStatement st = c.prepare(kDeleteNode);
    st.bindInt(1, nodeId).bindInt(2, mapId);
    st.run();
}

void DatabaseManager::deleteMapDB(int mapId) {
    {
        SqliteConnection c = openStore(databasePath());
        OperationScope scope(*this, c);
        SqliteStatement st = c.prepare(kDeleteMap);
        st.bindInt(1, mapId);
        st.run();
    }
    resetMapType(mapId);
}

void DatabaseManager::deleteWholeMap(int mapId) {
    {
        SqliteConnection c = openStore(databasePath());
        OperationScope scope(*this, c);
        // Nodes first, and the map row only once they are gone: an interruption in between
        // leaves a map without nodes, never nodes without a map, which the next new map
        // (largest id + 1) could take over.
        bool nodesGone = false;
        {
            SqliteStatement st = c.prepare(kDeleteMapNodes);
            st.bindInt(1, mapId);
            nodesGone = st.run();
        }
        if (nodesGone) {
            SqliteStatement st = c.prepare(kDeleteMap);
            st.bindInt(1, mapId);
            st.run();
        }
    }
    resetMapType(mapId);
}
