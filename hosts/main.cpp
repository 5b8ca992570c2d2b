/*
 * Parses the command line and hands control to one of two hosts; bad arguments exit with 2 and
 * help with 0 before either host starts.
 */
#include <cstdio>

#include "hosts/DesktopHost.h"
#include "hosts/HeadlessHost.h"
#include "hosts/HostOptions.h"

int main(int argc, char** argv) {
    HostOptions::ParseResult parsed = HostOptions::parse(argc, argv);
    if (!parsed.ok) {
        std::fprintf(stderr, "ideaweave: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(HostOptions::usage().c_str(), stdout);
        return 0;
    }
    return parsed.options.headless ? HeadlessHost::run(parsed.options) : DesktopHost::run(parsed.options);
}
