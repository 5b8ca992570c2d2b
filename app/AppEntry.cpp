/*
 * Hands the engine a LaunchDelegate, owned by the caller, as its application object.
 */
#include "app/AppEntry.h"

#include "app/LaunchDelegate.h"
#include "engine/Log.h"

std::unique_ptr<eng::Application> createLaunchDelegate() {
    eng::Log::tagged("main", "native start-up: creating the app delegate");
    return std::make_unique<LaunchDelegate>();
}
