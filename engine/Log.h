#pragma once

#include <functional>
#include <string>

namespace eng {

// Diagnostic lines: one line per call, to standard error unless a sink is installed.
class Log {
public:
    static void info(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    // Android-style tagged line.
    static void tagged(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    static void setSink(std::function<void(const std::string&)> sink);
};

}  // namespace eng
