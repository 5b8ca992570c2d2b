/*
 * Connects the lower layers to the app's objects through the pointers and the handler they hold.
 */
#include "app/AppWiring.h"

#include "app/AppEnvironment.h"
#include "app/AppPlatformHost.h"
#include "app/AppScreenFlow.h"
#include "app/StoreRowSink.h"
#include "engine/SettingsStore.h"
#include "shell/SaveFailureNotice.h"
#include "store/DatabaseManager.h"

void AppWiring::install() {
    // Static because the hooks keep bare pointers: the objects must outlive this call, and a
    // second call passes the same addresses.
    static AppPlatformHost platformHost;
    static AppScreenFlow screenFlow;
    static StoreRowSink sink;
    static AppEnvironment environment;
    PlatformHost::install(&platformHost);
    ScreenFlow::install(&screenFlow);
    DatabaseManager::setSink(&sink);
    DatabaseManager::setEnvironment(&environment);
    eng::SettingsStore::setFailureHandler([](int error) { SaveFailureNotice::tellSettingsError(error); });
}
