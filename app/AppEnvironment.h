#pragma once

#include "store/StoreEnvironment.h"

// The store's view of the world as the app knows it: the platform's clock and language, and
// the window the sample map is laid out for.
class AppEnvironment : public StoreEnvironment {
public:
    std::string currentTime() const override;
    std::string deviceLanguage() const override;
    SampleLayout sampleLayout() const override;
};
