#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One column's value exactly as stored: its type (SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT,
// SQLITE_BLOB or SQLITE_NULL) and its value.
struct StoredValue {
    int type = 5;  // SQLITE_NULL
    long long integer = 0;
    double real = 0;
    std::string bytes;  // text or blob
};

// A node row exactly as stored, every column with its type, pictures and NULLs included: what a
// command keeps to put a row back as it was (same rowid, so the map reads back in the same
// order).
struct StoredNodeRow {
    long long rowid = 0;
    int nodeId = 0;
    std::shared_ptr<const std::vector<std::string>> columns;  // the table's column names, in order
    std::vector<StoredValue> values;
};

// A picture's two columns (the shown one and the large one); null columns stay null.
struct StoredPicture {
    std::optional<std::string> image, imageBig;
    bool operator==(const StoredPicture&) const = default;
};
