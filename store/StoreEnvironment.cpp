/*
 * Default environment: the time comes from the system clock, while the language and the layout are
 * fixed values.
 */
#include "store/StoreEnvironment.h"

#include <cstdio>
#include <ctime>

std::string StoreEnvironment::currentTime() const {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0: 115 and 2 print as 2015-03.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

std::string StoreEnvironment::deviceLanguage() const {
    return "en";
}

StoreEnvironment::SampleLayout StoreEnvironment::sampleLayout() const {
    return {1.0f, 1.0f, 720};
}
