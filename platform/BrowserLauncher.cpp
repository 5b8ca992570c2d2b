/*
 * Checks a web address, hands it to the desktop's opener as a child process and logs how that
 * child failed. Reaping and counting go straight to ProgramLauncher, so they cover the programs
 * started elsewhere through it too.
 */
#include "platform/BrowserLauncher.h"

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ProgramLauncher.h"

namespace {
constexpr const char* kOpener = "xdg-open";
}  // namespace

bool BrowserLauncher::open(const std::string& address) {
    // An address that starts with '-' would be read by the opener as an option.
    if (address.empty() || address.front() == '-' || address.find('\0') != std::string::npos) {
        eng::Log::info("browser: not opening \"%s\": not a web address", address.c_str());
        return false;
    }
    std::string error;
    // The callback holds its own copy of the address because the child can end long after this
    // call has returned.
    return eng::ProgramLauncher::start({kOpener, address}, error, [address](int exitStatus, int signal) {
        if (signal) {
            eng::Log::info("browser: %s for %s ended by signal %d", kOpener, address.c_str(), signal);
        } else {
            eng::Log::info("browser: no browser could open %s (%s exited with %d)", address.c_str(), kOpener,
                           exitStatus);
        }
    });
}

void BrowserLauncher::reapFinished() {
    eng::ProgramLauncher::reapFinished();
}

size_t BrowserLauncher::pendingCount() {
    return eng::ProgramLauncher::runningCount();
}
