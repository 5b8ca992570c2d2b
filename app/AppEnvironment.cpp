/*
 * Answers the store's questions from AppManager and the platform gateway, looking the values up
 * afresh on every call, so a changed window size shows at once.
 */
#include "app/AppEnvironment.h"

#include "platform/Gateway.h"
#include "shell/AppManager.h"

std::string AppEnvironment::currentTime() const {
    return AppManager::sharedAppManager()->getCurrentTime();
}

std::string AppEnvironment::deviceLanguage() const {
    return Gateway().getlanguage();
}

StoreEnvironment::SampleLayout AppEnvironment::sampleLayout() const {
    const AppManager* app = AppManager::sharedAppManager();
    return {app->metrics.layoutScaleX, app->metrics.layoutScaleY, app->metrics.windowHeight};
}
