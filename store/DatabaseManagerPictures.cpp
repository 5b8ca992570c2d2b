// Node pictures: the PNG bytes in node_image and node_image_big, the root's on its map row.
#include <sqlite3.h>

#include "store/DatabaseManager.h"
#include "store/StoreConnection.h"

namespace {
// Both update statements take the pictures as placeholders 1 and 2, so updateNodeImages binds them
// once and only the ids from 3 on differ.
constexpr const char* kUpdateNodeImages =
    "Update table_node set node_image=?, node_image_big=? where node_id=? and root_id=?";
constexpr const char* kUpdateMapImages = "Update table_map set node_image=?, node_image_big=? where map_id=?";
constexpr const char* kSelectNodeImage = "select node_image from table_node where node_id=? and root_id=?";
constexpr const char* kSelectNodeImageBig =
    "select node_image_big from table_node where node_id=? and root_id=?";
constexpr const char* kSelectMapImage = "select node_image from table_map where map_id=?";
constexpr const char* kSelectMapImageBig = "select node_image_big from table_map where map_id=?";
// Only copyNodeImages tells the root by its id; the other two methods rely on the caller's isRoot.
constexpr int kRootNodeId = 0;
}  // namespace

// Both columns are written together: a caller with one new picture must pass the other as well, or
// it is overwritten. For the root, nodeId is not used.
bool DatabaseManager::updateNodeImages(int nodeId, int mapId, bool isRoot, const std::string& image,
                                       const std::string& bigImage) {
    StoreConnection c(*this);
    SqliteStatement st = c.prepare(isRoot ? kUpdateMapImages : kUpdateNodeImages);
    st.bindBlob(1, image).bindBlob(2, bigImage);
    if (isRoot) {
        st.bindInt(3, mapId);
    } else {
        st.bindInt(3, nodeId).bindInt(4, mapId);
    }
    // The change count belongs to this connection, so it is read before c goes out of scope.
    if (!c.run(st)) return false;
    // A row that is not there took nothing.
    return st.isValid() && sqlite3_changes(sqlite3_db_handle(st.get())) > 0;
}

// A missing row gives an empty string, which copyNodeImages takes as no picture.
std::string DatabaseManager::getNodeImage(int nodeId, int mapId, bool isRoot, bool big) {
    StoreConnection c(*this);
    SqliteStatement st = c.prepare(isRoot ? (big ? kSelectMapImageBig : kSelectMapImage)
                                          : (big ? kSelectNodeImageBig : kSelectNodeImage));
    if (isRoot) {
        st.bindInt(1, mapId);
    } else {
        st.bindInt(1, nodeId).bindInt(2, mapId);
    }
    return st.nextRow() ? st.columnBlob(0) : std::string();
}

// Works within one map. Copying from 0 to 7 reads table_map and writes table_node. With both
// pictures empty nothing is written, so the target keeps its own; with just one empty, the
// target's pair is still replaced.
bool DatabaseManager::copyNodeImages(int mapId, int fromNodeId, int toNodeId) {
    const bool fromRoot = fromNodeId == kRootNodeId, toRoot = toNodeId == kRootNodeId;
    const std::string image = getNodeImage(fromNodeId, mapId, fromRoot, false);
    const std::string bigImage = getNodeImage(fromNodeId, mapId, fromRoot, true);
    if (image.empty() && bigImage.empty()) return false;
    return updateNodeImages(toNodeId, mapId, toRoot, image, bigImage);
}
