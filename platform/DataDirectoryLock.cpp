#include "platform/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {
struct Held {
    int fd = -1;
    std::string dir;
};

Held& held() {
    static Held h;
    return h;
}

std::string canonical(const std::string& dir) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(dir, ec);
    return ec ? dir : p.string();
}
}  // namespace

bool DataDirectoryLock::acquire(const std::string& dir, std::string* error) {
    const std::string key = canonical(dir);
    Held& h = held();
    if (h.fd >= 0 && h.dir == key) return true;
    release();
    const std::string path = key + "/" + kFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) {
        // A directory that cannot be written: a lock file already there is locked as it is. With
        // none, no second copy can write here either (the store refuses every write and says
        // so), so the app starts unlocked.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            h.dir = key;
            return true;
        }
    }
    if (fd < 0) {
        if (error) *error = "cannot lock data directory " + dir + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        if (error) {
            *error = why == EWOULDBLOCK ? "data directory " + dir + " is in use by another Ideaweave"
                                        : "cannot lock data directory " + dir + ": " + std::strerror(why);
        }
        return false;
    }
    h.fd = fd;
    h.dir = key;
    return true;
}

void DataDirectoryLock::release() {
    Held& h = held();
    if (h.fd >= 0) ::close(h.fd);  // closing drops the lock
    h.fd = -1;
    h.dir.clear();
}
