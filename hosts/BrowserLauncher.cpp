/*
 * Hands an address to the desktop's opener in a child process and returns without waiting for it.
 * Started children go into one process-wide list; reapFinished polls it without blocking, logs
 * failures and drops what has ended. It has to be called regularly, because an ended child stays a
 * zombie until it is waited for.
 */
#include "hosts/BrowserLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/Log.h"

extern char** environ;

namespace {

constexpr const char* kOpener = "xdg-open";

struct Pending {
    pid_t pid;
    std::string address;
};

std::vector<Pending>& pending() {
    static std::vector<Pending> list;
    return list;
}

}  // namespace

bool BrowserLauncher::open(const std::string& address) {
    reapFinished();
    // An address that starts with '-' would be read by the opener as an option.
    if (address.empty() || address.front() == '-' || address.find('\0') != std::string::npos) {
        eng::Log::info("browser: not opening \"%s\": not a web address", address.c_str());
        return false;
    }
    // Copies, because argv takes writable characters; they live until the spawn call has returned.
    std::string program = kOpener;
    std::string arg = address;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // The error comes back as the result and not in errno. No shell is involved, so the address
    // stays one argument.
    const int rc = ::posix_spawnp(&pid, kOpener, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        eng::Log::info("browser: cannot start %s for %s: %s", kOpener, address.c_str(), std::strerror(rc));
        return false;
    }
    pending().push_back({pid, address});
    return true;
}

void BrowserLauncher::reapFinished() {
    auto& list = pending();
    // The index moves on only past entries that stay, as erase shifts the next one into its place.
    for (size_t i = 0; i < list.size();) {
        int status = 0;
        const pid_t r = ::waitpid(list[i].pid, &status, WNOHANG);
        // Still running, or the wait was interrupted: asked again at the next call.
        if (r == 0 || (r < 0 && errno == EINTR)) {
            ++i;
            continue;
        }
        if (r > 0) {
            if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
                eng::Log::info("browser: no browser could open %s (%s exited with %d)",
                               list[i].address.c_str(), kOpener, WEXITSTATUS(status));
            else if (WIFSIGNALED(status))
                eng::Log::info("browser: %s for %s ended by signal %d", kOpener, list[i].address.c_str(),
                               WTERMSIG(status));
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

size_t BrowserLauncher::pendingCount() {
    return pending().size();
}
