/*
 * Keeps settings in a JSON object in memory and mirrors it to one file. Getters and setters go
 * through load(), which reads the file once; the typed setters share set(), which either calls
 * write() or, inside a batch, marks the change for endBatch(). unwritten_ ties these together: it
 * stays true from a batched change or failed write until a write succeeds or reset() drops the
 * data, so later calls know to try again.
 */
#include "SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "FileUtils.h"
#include "Log.h"

namespace eng {

namespace {

constexpr const char* kFileName = "settings.json";
constexpr const char* kTempSuffix = ".tmp";
constexpr const char* kBadSuffix = ".bad";

// Holds the one instance, created by getInstance() and never deleted, so pointers to it stay valid
// to the end of the process.
SettingsStore*& instanceSlot() {
    static SettingsStore* instance = nullptr;
    return instance;
}

std::string settingsPath() {
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

bool pathExists(const std::string& path) {
    // lstat, so a dangling link counts as a taken name; rename() would replace it.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Moves an unusable settings file aside under the first free name: .bad, .bad.1, .bad.2, ...
void quarantine(const std::string& path) {
    std::string target = path + kBadSuffix;
    for (int i = 1; pathExists(target); ++i) target = path + kBadSuffix + "." + std::to_string(i);
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        Log::info("settings: cannot move unreadable %s aside: %s", path.c_str(), std::strerror(errno));
        return;
    }
    Log::info("settings: %s could not be read; kept as %s, starting from defaults", path.c_str(),
              target.c_str());
}

// Writes all of text to path and syncs it. Returns false with errno set on failure.
bool writeFileSynced(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            // close() may change errno, which the caller reports.
            const int err = errno;
            ::close(fd);
            errno = err;
            return false;
        }
        // write() may take only part of the text; go on after what it took.
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Synced before the caller renames it, or a crash could leave the real name on a file without
    // its contents.
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return false;
    }
    return ::close(fd) == 0;
}

// Makes the rename itself last through a power cut. Best effort: the new file is already in place,
// so errors are ignored.
void syncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

SettingsStore* SettingsStore::getInstance() {
    if (!instanceSlot()) instanceSlot() = new SettingsStore();
    return instanceSlot();
}

void SettingsStore::reset() {
    if (!instanceSlot()) return;
    // The object is kept, so pointers to it and an open batch's depth survive; changes not yet
    // written are dropped.
    instanceSlot()->data_ = nlohmann::json::object();
    instanceSlot()->loaded_ = false;
    instanceSlot()->unwritten_ = false;
}

void SettingsStore::load() {
    if (loaded_) return;
    // Set before reading, so a missing or bad file is not tried again on each access.
    loaded_ = true;
    data_ = nlohmann::json::object();
    const std::string path = settingsPath();
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return;
    if (!S_ISREG(st.st_mode)) {
        Log::info("settings: %s is not a file; starting from defaults", path.c_str());
        return;
    }
    std::string text = FileUtils::getInstance()->getStringFromFile(path);
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        quarantine(path);
        return;
    }
    data_ = std::move(parsed);
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    load();
    auto it = data_.find(key);
    if (it == data_.end() || !it->is_boolean()) return defaultValue;
    return it->get<bool>();
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    load();
    auto it = data_.find(key);
    if (it == data_.end()) return defaultValue;
    // Tested first because is_number_integer() also holds for unsigned values: 3000000000 exceeds
    // 2147483647 and gives the default, and 2^64 - 1 must not turn into -1 below.
    if (it->is_number_unsigned()) {
        const auto v = it->get<uint64_t>();
        return v <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(v)
                                                                           : defaultValue;
    }
    if (it->is_number_integer()) {
        const auto v = it->get<int64_t>();
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()
                   ? static_cast<int>(v)
                   : defaultValue;
    }
    return defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    load();
    auto it = data_.find(key);
    if (it == data_.end() || !it->is_string()) return defaultValue;
    return it->get<std::string>();
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    set(key, value);
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    set(key, value);
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    set(key, value);
}

void SettingsStore::set(const std::string& key, nlohmann::json value) {
    load();
    auto it = data_.find(key);
    // Same kind as well as same value: 5 must not stay 5.0, which reads as no integer. Integers
    // read from the file may be unsigned; they are integers all the same.
    const bool unchanged =
        it != data_.end() &&
        (it->is_number_integer() ? value.is_number_integer() : it->type() == value.type()) && *it == value;
    // An equal value still goes on while an earlier change is unwritten, so setting it again
    // retries a failed write.
    if (unchanged && !unwritten_) return;
    if (!unchanged) data_[key] = std::move(value);
    if (batchDepth_ > 0) {
        unwritten_ = true;
        return;
    }
    write();
}

void SettingsStore::beginBatch() {
    ++batchDepth_;
}

void SettingsStore::endBatch() {
    // Only the outermost end writes: with two batches open the depth goes 2, 1, 0. A batch that
    // changed nothing writes nothing unless an older failed write is pending.
    if (batchDepth_ > 0 && --batchDepth_ == 0 && unwritten_) write();
}

bool SettingsStore::flush() {
    load();
    if (batchDepth_ > 0) return true;  // the batch's end writes
    return !unwritten_ || write();
}

bool SettingsStore::write() {
    const std::string dir = FileUtils::getInstance()->getWritablePath();
    const std::string path = dir + kFileName;
    const std::string tmp = path + kTempSuffix;
    // Set first, so that both failure exits below leave the change marked for a retry.
    unwritten_ = true;
    // Text that is not valid UTF-8 is written with replacement characters rather than failing.
    const std::string text = data_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!writeFileSynced(tmp, text)) {
        // Saved before logging and unlink() can change it.
        const int error = errno;
        Log::info("settings: cannot write %s: %s", tmp.c_str(), std::strerror(error));
        ::unlink(tmp.c_str());
        if (failureHandler_) failureHandler_(error);
        return false;
    }
    // rename() replaces the old file in one step; the temporary file shares its directory because
    // a rename cannot cross file systems.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        Log::info("settings: cannot replace %s: %s", path.c_str(), std::strerror(error));
        ::unlink(tmp.c_str());
        if (failureHandler_) failureHandler_(error);
        return false;
    }
    syncDirectory(dir);
    unwritten_ = false;
    return true;
}

}  // namespace eng
