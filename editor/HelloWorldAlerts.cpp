/*
 * Puts the alert and the busy popup over the editor and takes them away again. An alert
 * deactivates the editor while it is up and hiding it activates the editor again, so the two calls
 * belong together; the busy popup has its own flag and leaves that state alone. Two timer
 * callbacks unschedule themselves: one asks for a rating, the other opens the help tips.
 */
#include <utility>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/SettingsStore.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"
#include "ui/AlertPopup.h"
#include "ui/WaitingPopup.h"

namespace {
namespace keys = settings_keys;

constexpr const char* kRateCategory = "Rate App";

eng::SettingsStore* settings() {
    return eng::SettingsStore::getInstance();
}
}  // namespace

// --- alerts and busy indicator ---

void HelloWorld::show_alert_popup(int kind) {
    deActivateApp();
    // alertPopup holds a single alert, so one still on screen is removed before the pointer is
    // overwritten.
    if (alertPopup) alertPopup->removeFromParentAndCleanup(true);
    alertPopup = AlertPopup::create(kind, AppManager::sharedAppManager()->metrics);
    if (alertPopup) addChild(alertPopup, kHudZOrder);
}

void HelloWorld::hide_alert_popup() {
    if (alertPopup) {
        alertPopup->removeFromParentAndCleanup(true);
        // The answer that hides the alert runs inside the alert: keep it alive until that returns.
        retiredAlert_ = std::move(alertPopup);
        alertPopup.reset();
    }
    activateApp();
}

void HelloWorld::openDeleteWarning(bool deleteMap) {
    show_alert_popup(deleteMap ? AlertPopup::kDeleteMap : AlertPopup::kDeleteChildNodes);
}

void HelloWorld::showWaitingPopup() {
    // Calls don't nest: a repeated show does nothing, and a single hide ends them all.
    if (busyShown) return;
    busyShown = true;
    waitingPopup = WaitingPopup::create(AppManager::sharedAppManager()->metrics);
    if (waitingPopup) addChild(waitingPopup, kHudZOrder + 2);
}

void HelloWorld::hideWaitingPopup() {
    if (!busyShown) return;
    busyShown = false;
    if (waitingPopup) {
        waitingPopup->removeFromParentAndCleanup(true);
        waitingPopup.reset();
    }
}

void HelloWorld::showRatePopup(float) {
    // Unscheduled before the checks, so the early returns below end the timer as well.
    unschedule(&HelloWorld::showRatePopup);
    AppManager* app = AppManager::sharedAppManager();
    if (app->rating.appRated || app->rating.ratePromptShown) return;
    // Never over another question or a deactivated editor: the next opening tries again.
    if (!appActive || alertPopup) return;
    app->rating.ratePromptShown = true;
    show_alert_popup(AlertPopup::kRateApp);
    app->track_GA_eventWithCategory(kRateCategory, "Opened", "");
}

void HelloWorld::checkToShowHelpTip(float) {
    Gateway().show_helpTipsScreen();
    settings()->setBoolForKey(keys::kFirstTimeOpened, false);
    settings()->flush();
    unschedule(&HelloWorld::checkToShowHelpTip);
    Gateway().track_GA_eventWithCategory("Launch", "First Time", "");
}
