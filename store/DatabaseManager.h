#pragma once

#include <span>
#include <string>

struct sqlite3;

// The store of all maps and nodes: Nodes.db in the writable directory, tables table_node and
// table_map read by column position. Every operation opens the file, runs its statements and
// closes it again; every text is bound, never spliced into a statement. Failures are silent to
// callers (reads give 0 or empty) and log one line. Created on first use, never destroyed.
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

    // The connection of the operation that is running (owned by that operation); null between
    // operations.
    sqlite3* db = nullptr;
    // Statements that carry a formatted number are written here.
    char statementBuffer[260] = {};

    // Writable directory + "Nodes.db".
    std::string databasePath() const;

    // --- creation and migrations ---
    // Creates both tables and writes the sample map. Returns whether both tables exist
    // afterwards (false for a file that is not a database or cannot be opened).
    bool createDB();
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

    // --- reads that hand rows to a layer ---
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
    DatabaseManager() = default;
    void resetMapType(int mapId);
    // Runs one migration's statements on one connection; false when there is no database.
    bool runMigration(std::span<const char* const> statements);
};
