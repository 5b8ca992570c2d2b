/*
 * Spawns programs without waiting and keeps each child's pid in a process-wide list until waitpid
 * has collected it. A start first sweeps that list, then spawns and appends; a sweep drops ended
 * children and reports failed ones through their handler or the log.
 */
#include "ProgramLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "Log.h"

extern char** environ;

namespace eng {

namespace {

struct Running {
    pid_t pid;
    std::string program;
    ProgramLauncher::FailureHandler onFailure;
};

std::vector<Running>& running() {
    static std::vector<Running> list;
    return list;
}

}  // namespace

ProgramLauncher::Hook ProgramLauncher::hook;

bool ProgramLauncher::start(const std::vector<std::string>& argv, std::string& error,
                            FailureHandler onFailure) {
    error.clear();
    if (argv.empty() || argv.front().empty()) {
        error = "no program given";
        return false;
    }
    // With a hook set, nothing is spawned or listed here, so onFailure is not kept.
    if (hook) return hook(argv, error);
    reapFinished();
    // posix_spawnp wants a null-terminated array of mutable char pointers; they point into this
    // copy, which must stay unchanged until the call returns.
    std::vector<std::string> args = argv;
    std::vector<char*> cargs;
    cargs.reserve(args.size() + 1);
    for (std::string& a : args) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, args.front().c_str(), nullptr, nullptr, cargs.data(), environ);
    if (rc != 0) {
        error = rc == ENOENT ? args.front() + " is not installed" : std::string(std::strerror(rc));
        Log::info("launcher: cannot start %s: %s", args.front().c_str(), std::strerror(rc));
        return false;
    }
    running().push_back({pid, args.front(), std::move(onFailure)});
    return true;
}

void ProgramLauncher::reapFinished() {
    auto& list = running();
    for (size_t i = 0; i < list.size();) {
        int status = 0;
        const pid_t r = ::waitpid(list[i].pid, &status, WNOHANG);
        // Still running, or the call was interrupted: keep the entry for the next sweep.
        if (r == 0 || (r < 0 && errno == EINTR)) {
            ++i;
            continue;
        }
        // Any other waitpid error, such as no such child, drops the entry without reporting a
        // failure.
        const bool failed = r > 0 && ((WIFEXITED(status) && WEXITSTATUS(status) != 0) || WIFSIGNALED(status));
        const int exitStatus = r > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 0;
        const int signal = r > 0 && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        // Removed before its handler runs, since a handler may call start and change the list. The
        // index stays, as erase moves the next entry into it.
        Running ended = std::move(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        if (!failed) continue;
        if (ended.onFailure) {
            ended.onFailure(exitStatus, signal);
        } else if (signal) {
            Log::info("launcher: %s ended by signal %d", ended.program.c_str(), signal);
        } else {
            Log::info("launcher: %s exited with %d", ended.program.c_str(), exitStatus);
        }
    }
}

size_t ProgramLauncher::runningCount() {
    return running().size();
}

}  // namespace eng
