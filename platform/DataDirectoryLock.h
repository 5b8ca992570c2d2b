#pragma once

#include <string>

// One app per data directory: an advisory lock (flock) on the file "ideaweave.lock" in it, held
// for the life of the process and released by the kernel however the process ends. The file
// itself stays; only the lock on it counts. Not inherited by programs the app starts.
class DataDirectoryLock {
public:
    static constexpr const char* kFileName = "ideaweave.lock";

    // Takes the lock of dir (dropping one held on another directory). True when this process
    // holds it now (also when it held it already); false with a one-line reason when another
    // process holds it or the lock file cannot be made.
    static bool acquire(const std::string& dir, std::string* error);
    // Lets the lock go (tests).
    static void release();
};
