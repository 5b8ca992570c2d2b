#pragma once

// A SQLite VFS that passes everything to the default one but can make writes fail: from the
// n-th write on (counted from arm()), every write of a database or journal file returns the
// chosen code (SQLITE_FULL for a full disk, SQLITE_READONLY for a read-only one) until
// disarm(). Installed as the default VFS, so that every connection the app opens uses it.
#include <sqlite3.h>

#include <cstring>

namespace faultvfs {

struct State {
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    sqlite3_io_methods methods{};
    int failFrom = -1;  // the write (0 = the next) from which writes fail; -1: none fail
    int code = SQLITE_FULL;
    int writes = 0;  // writes seen since arm()
    int failed = 0;  // writes refused since arm()
};

inline State& state() {
    static State s;
    return s;
}

struct File {
    sqlite3_file base;
    sqlite3_file* real;  // follows this struct in the same allocation
};

inline sqlite3_file* realOf(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

inline int xClose(sqlite3_file* f) {
    sqlite3_file* r = realOf(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    return rc;
}
inline int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
    return realOf(f)->pMethods->xRead(realOf(f), p, n, o);
}
inline int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    State& s = state();
    if (s.failFrom >= 0 && s.writes++ >= s.failFrom) {
        ++s.failed;
        return s.code;
    }
    return realOf(f)->pMethods->xWrite(realOf(f), p, n, o);
}
inline int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
inline int xSync(sqlite3_file* f, int flags) {
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
inline int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
inline int xLock(sqlite3_file* f, int l) {
    return realOf(f)->pMethods->xLock(realOf(f), l);
}
inline int xUnlock(sqlite3_file* f, int l) {
    return realOf(f)->pMethods->xUnlock(realOf(f), l);
}
inline int xCheckReservedLock(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
inline int xFileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
inline int xSectorSize(sqlite3_file* f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
inline int xDeviceCharacteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}

inline int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    State& s = state();
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    std::memset(file->real, 0, static_cast<size_t>(s.real->szOsFile));
    const int rc = s.real->xOpen(s.real, name, file->real, flags, outFlags);
    // Without methods the library calls no xClose; with them it does, also after a failure.
    f->pMethods = file->real->pMethods ? &s.methods : nullptr;
    return rc;
}
inline int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return state().real->xDelete(state().real, name, syncDir);
}
inline int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return state().real->xAccess(state().real, name, flags, out);
}
inline int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return state().real->xFullPathname(state().real, name, n, out);
}

// Registers the VFS as the default (once per process).
inline void install() {
    State& s = state();
    if (s.real) return;
    s.real = sqlite3_vfs_find(nullptr);
    s.vfs = *s.real;  // dlopen, randomness, sleep, time and the rest as they are
    s.vfs.zName = "iw-fault";
    s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
    s.vfs.pNext = nullptr;
    s.vfs.xOpen = xOpen;
    s.vfs.xDelete = xDelete;
    s.vfs.xAccess = xAccess;
    s.vfs.xFullPathname = xFullPathname;
    s.methods.iVersion = 1;  // rollback journals only: no shared memory, no memory maps
    s.methods.xClose = xClose;
    s.methods.xRead = xRead;
    s.methods.xWrite = xWrite;
    s.methods.xTruncate = xTruncate;
    s.methods.xSync = xSync;
    s.methods.xFileSize = xFileSize;
    s.methods.xLock = xLock;
    s.methods.xUnlock = xUnlock;
    s.methods.xCheckReservedLock = xCheckReservedLock;
    s.methods.xFileControl = xFileControl;
    s.methods.xSectorSize = xSectorSize;
    s.methods.xDeviceCharacteristics = xDeviceCharacteristics;
    sqlite3_vfs_register(&s.vfs, 1);
}

// Writes from the n-th on (0: the very next) fail with code.
inline void arm(int n, int code) {
    State& s = state();
    s.failFrom = n;
    s.code = code;
    s.writes = 0;
    s.failed = 0;
}

inline void disarm() {
    state().failFrom = -1;
}

}  // namespace faultvfs
