// Waits for a child process, killing it with SIGKILL after delay first (never when delay is
// negative). Returns whether the kill ended it.
#pragma once

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <ctime>

namespace killtest {

inline bool waitKilledAfter(pid_t pid, std::chrono::microseconds delay) {
    if (delay.count() >= 0) {
        const timespec pause{static_cast<time_t>(delay.count() / 1000000),
                             static_cast<long>(delay.count() % 1000000) * 1000};
        nanosleep(&pause, nullptr);
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status);
}

}  // namespace killtest
