#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

class DatabaseTransaction;
class SqliteStatement;

// The store of all maps and nodes: Nodes.db in the writable directory, tables table_node and
// table_map read by column position. Every operation opens the file, runs its statements and
// closes it again, unless a DatabaseTransaction is open, whose connection it then uses. Every
// value is bound, never spliced into a statement. Failures are silent to callers (reads give 0
// or empty) and log one line. Created on first use, never destroyed.
//
// The store knows rows, not screens: the members that hand rows to the home screen and the
// editor, and the few that take values from the application state, are defined in the app
// layer (app/DatabaseManagerHandover.cpp). The rest is split by capability:
// DatabaseManagerSchema.cpp (creation, sample map, migrations), DatabaseManagerMaps.cpp and
// DatabaseManagerNodes.cpp.
class DatabaseManager {
public:
    static DatabaseManager* sharedAppManager();
    // Drops the singleton (tests only).
    static void resetForTests();

    static constexpr const char* kFileName = "Nodes.db";

    // Column positions of table_node.
    enum NodeColumn {
        kNodeId = 0,
        kNodeRootId = 1,
        kNodeParentId = 2,
        kNodeLevelId = 3,
        kNodePosX = 4,
        kNodePosY = 5,
        kNodeIsRoot = 6,
        kNodeName = 7,
        kNodeNote = 8,
        kNodeLink = 9,
        kNodeColor = 10,
        kNodeImage = 11,
        kNodeIcon = 12,
        kNodeLinkedStr = 13,
        kNodeImageBig = 14,
    };
    // Column positions of table_map.
    enum MapColumn {
        kMapId = 0,
        kMapName = 1,
        kMapNote = 2,
        kMapLink = 3,
        kMapDate = 4,
        kMapHomeName = 5,
        kMapCreatedDate = 6,
        kMapImage = 7,
        kMapIcon = 8,
        kMapCloudId = 9,
        kMapLinkedStr = 10,
        kMapImageBig = 11,
        kMapSourceId = 12,
        kMapCollaborateDetails = 13,
    };

    // A map row as the home screen lists it.
    struct MapListRow {
        int mapId;
        std::string name, date;
        int sourceId;
    };
    // A node row as the editor plots it.
    struct NodeRow {
        int nodeId, parentId, levelId;
        float x, y;
        int isRoot;
        std::string name, note, link;
        int color, imageBytes, icon;
        std::string linkedStr;
    };
    // The root node's part of a map row.
    struct MapRootRow {
        std::string name, note, link;
        int icon;
        std::string linkedStr;
    };

    // Writable directory + "Nodes.db".
    std::string databasePath() const;

    // --- creation and migrations ---
    // Creates both tables and writes the sample map, all in one transaction. Tables that are
    // already there are kept with their rows and brought to the current layout (no sample).
    // Returns whether the tables were committed (false for a file that is not a database or
    // cannot be opened or written; then nothing was changed).
    bool createDB();
    // True when the file holds both tables.
    bool hasTables();
    // Makes the index on table_node that the node statements look up by, if missing.
    void ensureNodeIndex();
    // Each migration returns whether it found a database to run on, i.e. its statements were tried.
    bool alterDataBase();                 // 1.1
    bool alterDataBase_icon();            // 1.2
    bool alterDataBase_IWCloud();         // 1.3
    bool alterDataBase_LinkedNodesStr();  // 1.4
    bool alterDataBase_Collaborate();     // 1.5

    // --- inserts ---
    void insertNodeToDB(int nodeId, int mapId, int parentId, int levelId, bool isRoot, float x, float y,
                        const std::string& name, const std::string& note, const std::string& link, int color,
                        int icon);
    // The sample map's form: the icon follows from the node id.
    void insertNodeToDB(int nodeId, int mapId, int parentId, int levelId, bool isRoot, float x, float y,
                        const std::string& name, const std::string& note, const std::string& link, int color);
    // Note the argument order: homeName, createdDate, date.
    void insertMapToDB(int mapId, const std::string& name, const std::string& note, const std::string& link,
                       const std::string& homeName, const std::string& createdDate, const std::string& date,
                       int icon, int cloudId, int sourceId, const std::string& collaborateDetails);
    void insertSampleMap(int mapId, const std::string& language);
    // The icon the sample map gives a node id.
    static int sampleIconForNode(int nodeId);

    // --- reads that return a value ---
    int getNoOfMapsFromFromDB();
    int getNoOfNodesInMap(int mapId);
    int getTotalNodeNo();
    int getLastRowID_MAP();
    std::string getTitleOfMap(int mapId);
    std::string getHomeTitleOfMap(int mapId);
    int getIWCloudID(int mapId);
    int getMapIDForCloudID(int cloudId);
    bool isCloudIDExistInDB(int cloudId);

    // --- reads that return rows ---
    // Every map, newest first.
    std::vector<MapListRow> readMapsNewestFirst();
    // The node rows of the map, in storage order (each parent before its children).
    std::vector<NodeRow> readNodesOfMap(int mapId);
    // The root part of every map row with that id, in storage order.
    std::vector<MapRootRow> readMapRoot(int mapId);

    // --- reads that hand rows to a layer (defined in the app layer) ---
    // Each map, newest first, to Splash::addMapToScroller on the home screen.
    void getMapsFromDB();
    // Each node row of the map, in storage order, to HelloWorld::plotNode (plotTarget 1) or to
    // StarTree::plotNode (plotTarget 0).
    void getNodesFromDB(int mapId);
    // The map row to HelloWorld::plotRootNode.
    void getDetailsOfMapAndPlot(int mapId);

    // --- updates ---
    void updateMapDate(int mapId);
    void updatePos(int nodeId, int mapId, float x, float y);
    void updateNodeColor(int nodeId, int mapId, int color);
    void updateIcon(int nodeId, int mapId, int icon, bool isRoot);
    void updateText(int nodeId, int mapId, const std::string& name, const std::string& note,
                    const std::string& link, bool isRoot);
    // Node id 0 is the root: the map row.
    void updateLinkedStr(int nodeId, int mapId, const std::string& linkedStr);
    void saveIWCloudIDAgainstMapID(int mapId, int cloudId);

    // --- deletes ---
    void deleteNodeDB(int nodeId, int mapId);
    // The map row only; "MAP_TYPE_%d" becomes -1.
    void deleteMapDB(int mapId);
    // The map row and all its nodes; "MAP_TYPE_%d" becomes -1.
    void deleteWholeMap(int mapId);

private:
    friend class DatabaseTransaction;
    friend class StoreConnection;

    DatabaseManager() = default;

    // --- what the store takes from the application state (defined in the app layer) ---
    struct SampleLayout {
        float scaleX, scaleY;
        int windowHeight;
    };
    // Local time as stored in map_date.
    std::string currentTime() const;
    // The device language code the platform reports.
    std::string deviceLanguage() const;
    SampleLayout sampleLayout() const;
    // "MAP_TYPE_%d" of the map becomes -1.
    void resetMapType(int mapId);

    // Runs one migration's statements on one connection; false when there is no database.
    bool runMigration(std::span<const char* const> statements);
    // Reads every map row ("SELECT* FROM table_map") and calls match on each whose column
    // equals value, in the order read; a lookup that keeps what match saw last gets the last
    // matching row.
    void scanMapRows(int column, int value, const std::function<void(const SqliteStatement&)>& match);

    // The outermost open transaction scope, whose connection operations use; null outside one.
    DatabaseTransaction* transaction_ = nullptr;
};
