#pragma once

#include <string>

// Why the store refused a write: the library's result code and message, and the reason in
// words for the user ("the disk is full").
struct StoreWriteFailure {
    int code = 0;
    std::string detail;

    // A short reason a message can end with: the disk is full, the data directory is
    // read-only, the store is in use by another program, or the library's own message.
    std::string reason() const;
};
