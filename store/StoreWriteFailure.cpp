/*
 * Turns a result code into words for the user, grouping codes that share a cause.
 */
#include "store/StoreWriteFailure.h"

#include <sqlite3.h>

std::string StoreWriteFailure::reason() const {
    // For example, SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    switch (code & 0xff) {  // the primary code of an extended one
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return "the data directory is read-only";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "the store is in use by another program";
        default:
            return detail.empty() ? std::string(sqlite3_errstr(code)) : detail;
    }
}
