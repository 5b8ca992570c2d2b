/*
 * Formats printf-style messages into single lines and hands them to the installed sink or, without
 * one, to standard error. Both logging calls go through formatLine and emit, which share one
 * mutex-guarded sink slot with setSink.
 */
#include "Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

namespace eng {

namespace {

// Function-local statics are built on first use, so logging also works from other static
// initialisers.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

std::function<void(const std::string&)>& sinkSlot() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

std::string formatLine(const char* fmt, va_list args) {
    va_list copy;
    // A va_list can be walked only once, so measuring uses a copy and writing uses the original.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // A failed format and an empty message both give an empty line, which is still emitted.
    if (n <= 0) return {};
    // The extra byte holds vsnprintf's terminating null, which the resize then removes.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<size_t>(n));
    // One call is one line: embedded breaks are shown, not obeyed.
    std::string line;
    line.reserve(out.size());
    for (char c : out) {
        if (c == '\n')
            line += "\\n";
        else if (c != '\r')
            line += c;
    }
    return line;
}

void emit(const std::string& line) {
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        sink = sinkSlot();
    }
    // Called without the lock, so that a sink may log or replace itself.
    if (sink) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace

void Log::info(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = formatLine(fmt, args);
    va_end(args);
    emit(line);
}

void Log::tagged(const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = formatLine(fmt, args);
    va_end(args);
    emit(std::string(tag ? tag : "") + ": " + line);
}

void Log::setSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sinkSlot() = std::move(sink);
}

}  // namespace eng
