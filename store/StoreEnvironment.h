#pragma once

#include <string>

// What the store needs to know of the world around it: the clock, the device language and the
// screen the sample map is laid out for. The app gives one at start-up
// (DatabaseManager::setEnvironment); the store's own default is used until then.
class StoreEnvironment {
public:
    struct SampleLayout {
        float scaleX, scaleY;
        int windowHeight;
    };

    virtual ~StoreEnvironment() = default;
    // Local time as stored in map_date: "2015-03-07 09:05:03".
    virtual std::string currentTime() const;
    // The device language code the platform reports.
    virtual std::string deviceLanguage() const;
    virtual SampleLayout sampleLayout() const;
};
