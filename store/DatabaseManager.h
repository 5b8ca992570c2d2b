#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "store/StoreEnvironment.h"
#include "store/StoreRows.h"
#include "store/StoreSink.h"

class DatabaseTransaction;
class SqliteStatement;

// The store of all maps and nodes: Nodes.db in the writable directory, tables table_node and
// table_map read by column name. Every operation opens the file, runs its statements and
// closes it again, unless a DatabaseTransaction is open, whose connection it then uses. Every
// value is bound, never spliced into a statement. Reads that fail give 0 or empty and log one
// line. Every write returns whether it was stored; a write refused outside a transaction is
// also told to the sink (StoreSink::writeRefused), a transaction's by its commit(). Created on
// first use, never destroyed.
//
// The store knows rows, not screens: it hands the rows it reads for a screen to the sink the
// app installs, and asks its environment for the clock, the language and the sample layout.
// Split by capability: DatabaseManager.cpp (the singleton, the path, the hand-over),
// DatabaseManagerSchema.cpp (creation, sample map, migrations), DatabaseManagerMaps.cpp and
// DatabaseManagerNodes.cpp.
class DatabaseManager {
public:
    static DatabaseManager* sharedDatabaseManager();
    // Drops the singleton (tests only).
    static void resetForTests();

    static constexpr const char* kFileName = "Nodes.db";

    // Column positions of table_node as created (reads name their columns).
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
    // Column positions of table_map, as created and as the map reads give them.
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

    using MapListRow = ::MapListRow;
    using NodeRow = ::NodeRow;
    using MapRootRow = ::MapRootRow;

    // Where rows read for a screen go (not owned; null drops them). Installed once for the
    // process, so it outlives resetForTests.
    static void setSink(StoreSink* sink) { sink_ = sink; }
    // What the store asks of the world (not owned; null: the store's own default).
    static void setEnvironment(const StoreEnvironment* environment) { environment_ = environment; }

    // Writable directory + "Nodes.db".
    std::string databasePath() const;

    // --- creation and migrations ---
    // Creates both tables and writes the sample map, all in one transaction. Tables that are
    // already there are kept with their rows and brought to the current layout; no sample is
    // written where either table was there already (node rows may be waiting for their map).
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

    // Why the file cannot serve as the store, in words ("not a database", the library's message
    // of a refused open); empty when it can (or does not exist yet). Changes nothing.
    std::string unusableReason();

    // --- inserts ---
    // Stores a new node under the id asked for, or under the map's largest id plus one when
    // the map has a node with that id already, chosen inside the write. Returns the id stored, 0 when refused
    // (also when the map has no id left below the int limit).
    int insertNodeToDB(int nodeId, int mapId, int parentId, int levelId, bool isRoot, float x, float y,
                       const std::string& name, const std::string& note, const std::string& link, int color,
                       int icon);
    // The sample map's form: the icon follows from the node id.
    int insertNodeToDB(int nodeId, int mapId, int parentId, int levelId, bool isRoot, float x, float y,
                       const std::string& name, const std::string& note, const std::string& link, int color);
    // Note the argument order: homeName, createdDate, date.
    bool insertMapToDB(int mapId, const std::string& name, const std::string& note, const std::string& link,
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
    // The node rows of the map, each parent before its children (storage order where it is
    // one). Rows no path from the root reaches (parent missing, itself, a cycle) come under the
    // root; their number goes to *reattached. A row marked as a root reads as an ordinary node.
    std::vector<NodeRow> readNodesOfMap(int mapId, int* reattached = nullptr);
    // The root part of every map row with that id, in storage order.
    std::vector<MapRootRow> readMapRoot(int mapId);

    // --- reads that hand rows to the sink ---
    // Each map, newest first (the home screen's list).
    void getMapsFromDB();
    // Each node row of the map, in storage order (the editor or the Star Tree plots them).
    void getNodesFromDB(int mapId);
    // The map row's root part (the editor plots the root).
    void getDetailsOfMapAndPlot(int mapId);

    // --- updates ---
    // Each returns whether the row was written (true also when no row matched).
    bool updateMapDate(int mapId);
    bool updatePos(int nodeId, int mapId, float x, float y);
    bool updateNodeColor(int nodeId, int mapId, int color);
    bool updateIcon(int nodeId, int mapId, int icon, bool isRoot);
    // A node's pictures as PNG bytes: node_image the one it shows, node_image_big the large
    // one (the root's are on its map row). Returns whether the row was written.
    bool updateNodeImages(int nodeId, int mapId, bool isRoot, const std::string& image,
                          const std::string& bigImage);
    // Empty when the node has no such picture.
    std::string getNodeImage(int nodeId, int mapId, bool isRoot, bool big);
    // Both pictures of one node of the map go to another (node id 0 is the root).
    bool copyNodeImages(int mapId, int fromNodeId, int toNodeId);
    bool updateText(int nodeId, int mapId, const std::string& name, const std::string& note,
                    const std::string& link, bool isRoot);
    // Node id 0 is the root: the map row.
    bool updateLinkedStr(int nodeId, int mapId, const std::string& linkedStr);
    bool saveIWCloudIDAgainstMapID(int mapId, int cloudId);

    // --- deletes ---
    bool deleteNodeDB(int nodeId, int mapId);
    // The map row only; "MAP_TYPE_%d" becomes -1.
    bool deleteMapDB(int mapId);
    // The map row and all its nodes; "MAP_TYPE_%d" becomes -1.
    bool deleteWholeMap(int mapId);

    // An edit that ran in its own transaction scope was refused (the scope's failure()): logged,
    // kept and told to the sink as a single write's refusal is.
    void editRefused(const StoreWriteFailure& failure) { writeRefused(failure); }

    // The last write refused outside a transaction (code 0 when none was).
    const StoreWriteFailure& lastRefusedWrite() const { return lastRefused_; }

private:
    friend class DatabaseTransaction;
    friend class StoreConnection;

    DatabaseManager() = default;

    // --- what the store takes from its environment ---
    using SampleLayout = StoreEnvironment::SampleLayout;
    const StoreEnvironment& environment() const;
    // Local time as stored in map_date.
    std::string currentTime() const { return environment().currentTime(); }
    // The device language code the platform reports.
    std::string deviceLanguage() const { return environment().deviceLanguage(); }
    SampleLayout sampleLayout() const { return environment().sampleLayout(); }
    // The sink resets what is kept for the map elsewhere ("MAP_TYPE_%d" becomes -1).
    void resetMapType(int mapId) {
        if (sink_) sink_->mapRowDeleted(mapId);
    }

    // A write outside a transaction was refused: logged, kept and told to the sink.
    void writeRefused(const StoreWriteFailure& failure);
    // Runs one migration's statements on one connection; false when there is no database.
    bool runMigration(std::span<const char* const> statements);
    // Reads every map row ("SELECT* FROM table_map") and calls match on each whose column
    // equals value, in the order read; a lookup that keeps what match saw last gets the last
    // matching row.
    void scanMapRows(int column, int value, const std::function<void(const SqliteStatement&)>& match);

    // The outermost open transaction scope, whose connection operations use; null outside one.
    DatabaseTransaction* transaction_ = nullptr;
    StoreWriteFailure lastRefused_;
    static inline StoreSink* sink_ = nullptr;
    static inline const StoreEnvironment* environment_ = nullptr;
};
