/*
 * Holds one pointer to the app's host without owning it; callers of current() must handle nullptr.
 */
#include "platform/PlatformHost.h"

namespace {
PlatformHost* installed = nullptr;
}  // namespace

void PlatformHost::install(PlatformHost* host) {
    installed = host;
}

PlatformHost* PlatformHost::current() {
    return installed;
}
