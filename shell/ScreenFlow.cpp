/*
 * Holds the one installed screen flow as a pointer it never deletes.
 */
#include "shell/ScreenFlow.h"

namespace {
ScreenFlow* installed = nullptr;
}  // namespace

void ScreenFlow::install(ScreenFlow* flow) {
    installed = flow;
}

ScreenFlow* ScreenFlow::current() {
    return installed;
}
