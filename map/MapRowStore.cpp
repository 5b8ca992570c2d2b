/*
 * Copies whole node rows, pictures and linked-id text between SQLite and plain values that a
 * command can hold for undo. A row is read with the column names its statement reports, and the
 * insert is built from those same names, so a row goes back with its columns and types whatever
 * the table holds. The picture and linked-text calls pick their table by node id: 0 goes to
 * table_map, keyed by the map alone, and other ids to table_node, keyed by node and map. Nothing
 * read is cached here; each call opens its own StoreConnection.
 */
#include "map/MapRowStore.h"

#include <sqlite3.h>

#include "store/DatabaseManager.h"
#include "store/StoreConnection.h"

namespace {
// The star leaves out an implicit rowid, so it is asked for by name. It takes result column 0, and
// readRows counts the table's own columns from 1 for that reason.
constexpr const char* kReadRow = "SELECT rowid, * FROM table_node WHERE node_id=? AND root_id=?";
constexpr const char* kReadNodePicture =
    "SELECT node_image, node_image_big FROM table_node WHERE node_id=? AND root_id=?";
constexpr const char* kReadMapPicture = "SELECT node_image, node_image_big FROM table_map WHERE map_id=?";
// The picture values are parameters 1 and 2 here and in kWriteMapPicture, and the key follows from
// 3. writePicture binds them once for both statements and depends on that order.
constexpr const char* kWriteNodePicture =
    "UPDATE table_node SET node_image=?, node_image_big=? WHERE node_id=? AND root_id=?";
constexpr const char* kReadNodeLinked =
    "SELECT node_linked_str FROM table_node WHERE node_id=? AND root_id=?";
constexpr const char* kReadMapLinked = "SELECT map_linked_str FROM table_map WHERE map_id=?";
constexpr const char* kWriteNodeLinked =
    "UPDATE table_node SET node_linked_str=? WHERE node_id=? AND root_id=?";
constexpr const char* kWriteMapLinked = "UPDATE table_map SET map_linked_str=? WHERE map_id=?";
constexpr const char* kWriteMapPicture = "UPDATE table_map SET node_image=?, node_image_big=? WHERE map_id=?";

// Keeps NULL apart from a value of no bytes: the first gives nullopt, the second an empty string.
// The type is asked first, because reading a value in another form may convert it.
std::optional<std::string> blobAt(const SqliteStatement& st, int column) {
    if (sqlite3_column_type(st.get(), column) == SQLITE_NULL) return std::nullopt;
    const void* bytes = sqlite3_column_blob(st.get(), column);
    const int size = sqlite3_column_bytes(st.get(), column);
    // SQLite gives a null pointer for a zero-length blob, so the length is forced to 0 then.
    return std::string(static_cast<const char*>(bytes), bytes ? static_cast<size_t>(size) : 0);
}

// A null optional is bound as NULL, while an empty string is bound as a zero-length blob, since
// its data pointer is not null; blobAt reads both back as they were. SQLITE_TRANSIENT has SQLite
// copy the bytes, so the string need not outlive the call.
void bindBlob(SqliteStatement& st, int index, const std::optional<std::string>& blob) {
    if (!st.isValid()) return;
    if (!blob) {
        sqlite3_bind_null(st.get(), index);
    } else {
        sqlite3_bind_blob(st.get(), index, blob->data(), static_cast<int>(blob->size()), SQLITE_TRANSIENT);
    }
}

// Expects a bound statement whose columns 0 and 1 are the shown and the large picture. No matching
// row gives two nulls, the same as a row whose columns are both NULL.
StoredPicture pictureOf(SqliteStatement st) {
    StoredPicture picture;
    if (st.nextRow()) {
        picture.image = blobAt(st, 0);
        picture.imageBig = blobAt(st, 1);
    }
    return picture;
}
}  // namespace

// The result follows the order of nodeIds, and an id given twice is read twice. A statement that
// cannot be prepared gives an empty list, just as ids with no rows do.
std::vector<StoredNodeRow> MapRowStore::readRows(int mapId, const std::vector<int>& nodeIds) const {
    std::vector<StoredNodeRow> rows;
    StoreConnection c(store_);
    // One statement for every id, reset between them.
    SqliteStatement st = c.prepare(kReadRow);
    if (!st.isValid()) return rows;
    // The column names, read once, are shared by every row.
    auto columns = std::make_shared<std::vector<std::string>>();
    // Starts at 1 to pass over the rowid, so that columns[i] names the value in values[i];
    // insertRow relies on this pairing.
    for (int col = 1; col < st.columnCount(); ++col) {
        const char* name = sqlite3_column_name(st.get(), col);
        columns->emplace_back(name ? name : "");
    }
    for (int id : nodeIds) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // reset comes before the binds.
        sqlite3_reset(st.get());
        st.bindInt(1, id).bindInt(2, mapId);
        // A damaged map may hold an id twice: every row of it is kept, as a delete takes all.
        while (st.nextRow()) {
            StoredNodeRow r;
            r.rowid = sqlite3_column_int64(st.get(), 0);
            r.nodeId = id;
            r.columns = columns;
            for (int col = 1; col < st.columnCount(); ++col) {
                StoredValue v;
                v.type = sqlite3_column_type(st.get(), col);
                // Each value is fetched in the type it is stored with, so nothing is converted on
                // the way. NULL matches no branch and leaves the fields at their defaults.
                if (v.type == SQLITE_INTEGER) {
                    v.integer = sqlite3_column_int64(st.get(), col);
                } else if (v.type == SQLITE_FLOAT) {
                    v.real = sqlite3_column_double(st.get(), col);
                } else if (v.type == SQLITE_TEXT || v.type == SQLITE_BLOB) {
                    // The dereference holds because blobAt gives nullopt for NULL alone, and this
                    // branch has text or a blob.
                    v.bytes = *blobAt(st, col);
                }
                r.values.push_back(std::move(v));
            }
            rows.push_back(std::move(r));
        }
    }
    return rows;
}

// Names and values are matched by position, so a row without column names, or with a different
// number of values, is refused before any SQL is built.
bool MapRowStore::insertRow(const StoredNodeRow& row) const {
    if (!row.columns || row.columns->size() != row.values.size()) return false;
    // The names come from the table itself; quoted all the same.
    std::string names = "rowid", marks = "?";
    // Columns node_id and root_id give INSERT INTO table_node(rowid,"node_id","root_id")
    // VALUES(?,?,?).
    for (const std::string& column : *row.columns) {
        std::string quoted = "\"";
        // A double quote inside a quoted SQL name is written twice: a"b becomes "a""b".
        for (char ch : column) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        names += "," + quoted + "\"";
        marks += ",?";
    }
    const std::string sql = "INSERT INTO table_node(" + names + ") VALUES(" + marks + ")";
    StoreConnection c(store_);
    SqliteStatement st = c.prepare(sql.c_str());
    if (!st.isValid()) return false;
    // A NULL rowid makes SQLite choose a new one; a positive one puts the row back in its old
    // place in storage order.
    if (row.rowid > 0) {
        sqlite3_bind_int64(st.get(), 1, row.rowid);
    } else {
        sqlite3_bind_null(st.get(), 1);
    }
    for (size_t i = 0; i < row.values.size(); ++i) {
        const StoredValue& v = row.values[i];
        // SQLite counts parameters from 1 and the rowid holds the first, so values[0] goes to
        // parameter 2.
        const int index = static_cast<int>(i) + 2;
        switch (v.type) {
            case SQLITE_INTEGER:
                sqlite3_bind_int64(st.get(), index, v.integer);
                break;
            case SQLITE_FLOAT:
                sqlite3_bind_double(st.get(), index, v.real);
                break;
            case SQLITE_TEXT:
                // The length is passed explicitly, so the text need not end in a zero byte.
                sqlite3_bind_text(st.get(), index, v.bytes.data(), static_cast<int>(v.bytes.size()),
                                  SQLITE_TRANSIENT);
                break;
            case SQLITE_BLOB:
                sqlite3_bind_blob(st.get(), index, v.bytes.data(), static_cast<int>(v.bytes.size()),
                                  SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_null(st.get(), index);
        }
    }
    return c.run(st);
}

StoredPicture MapRowStore::readPicture(int mapId, int nodeId) const {
    StoreConnection c(store_);
    if (nodeId == 0) {
        SqliteStatement st = c.prepare(kReadMapPicture);
        st.bindInt(1, mapId);
        return pictureOf(std::move(st));
    }
    SqliteStatement st = c.prepare(kReadNodePicture);
    st.bindInt(1, nodeId).bindInt(2, mapId);
    return pictureOf(std::move(st));
}

bool MapRowStore::writePicture(int mapId, int nodeId, const StoredPicture& picture) const {
    StoreConnection c(store_);
    SqliteStatement st = c.prepare(nodeId == 0 ? kWriteMapPicture : kWriteNodePicture);
    if (!st.isValid()) return false;
    bindBlob(st, 1, picture.image);
    bindBlob(st, 2, picture.imageBig);
    // The key differs by table: the map row needs the map id alone, a node row its node id and
    // then the map id.
    if (nodeId == 0) {
        st.bindInt(3, mapId);
    } else {
        st.bindInt(3, nodeId).bindInt(4, mapId);
    }
    return c.run(st);
}

// A missing row and a NULL column both give nullopt; stored empty text gives an empty string.
std::optional<std::string> MapRowStore::readLinkedStr(int mapId, int nodeId) const {
    StoreConnection c(store_);
    SqliteStatement st = c.prepare(nodeId == 0 ? kReadMapLinked : kReadNodeLinked);
    if (nodeId == 0) {
        st.bindInt(1, mapId);
    } else {
        st.bindInt(1, nodeId).bindInt(2, mapId);
    }
    if (!st.nextRow() || sqlite3_column_type(st.get(), 0) == SQLITE_NULL) return std::nullopt;
    return st.columnText(0);
}

// Nullopt is written as NULL and not as empty text, so a value taken from readLinkedStr goes back
// as it was.
bool MapRowStore::writeLinkedStr(int mapId, int nodeId, const std::optional<std::string>& linkedStr) const {
    StoreConnection c(store_);
    SqliteStatement st = c.prepare(nodeId == 0 ? kWriteMapLinked : kWriteNodeLinked);
    if (!st.isValid()) return false;
    if (linkedStr) {
        st.bindText(1, *linkedStr);
    } else {
        sqlite3_bind_null(st.get(), 1);
    }
    if (nodeId == 0) {
        st.bindInt(2, mapId);
    } else {
        st.bindInt(2, nodeId).bindInt(3, mapId);
    }
    return c.run(st);
}
