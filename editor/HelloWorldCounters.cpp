/*
 * Counts the nodes created and imported in the open map and reports the counts to analytics in
 * ranges. An increase raises the member counter, stores it under a key with the map's id, and then
 * hands it to countBuckets, which uses stored flags to report a range once per map. Created nodes
 * also raise the app's own node count and can bring up the Star Tree tooltip; imported ones do
 * neither.
 */
#include <iterator>

#include "editor/HelloWorld.h"
#include "engine/SettingsStore.h"
#include "shell/AppManager.h"
#include "ui/HUD.h"

namespace {
namespace keys = settings_keys;

constexpr int kStarTreeTipNodeCount = 10;  // the created node that shows the Star Tree tooltip

// One-shot analytics buckets of a map's node counters: [low, high] and the key and label suffix.
struct CountBucket {
    int low, high;
    const char* suffix;
};
// Both ends are inclusive and the ranges leave gaps: a count of 19 falls in the first, 20 in none
// and 21 in the second; 80 to 100 also match nothing.
constexpr CountBucket kCountBuckets[] = {
    {1, 19, keys::kCountBucketSuffixes[0]},        {21, 39, keys::kCountBucketSuffixes[1]},
    {41, 59, keys::kCountBucketSuffixes[2]},       {61, 79, keys::kCountBucketSuffixes[3]},
    {101, 1 << 30, keys::kCountBucketSuffixes[4]},
};
static_assert(std::size(kCountBuckets) == std::size(keys::kCountBucketSuffixes));

eng::SettingsStore* settings() {
    return eng::SettingsStore::getInstance();
}

void countBuckets(int count, int mapId, const char* keyPrefix, const char* labelPrefix, const char* action) {
    AppManager* app = AppManager::sharedAppManager();
    for (const CountBucket& b : kCountBuckets) {
        const std::string key = AppManager::formatted(keyPrefix, mapId) + b.suffix;
        // The key joins prefix, map id and suffix, so created and imported counts keep separate
        // flags for the same range.
        if (!settings()->getBoolForKey(key, false) && count >= b.low && count <= b.high) {
            settings()->setBoolForKey(key, true);
            app->track_GA_eventWithCategory("Node Count", action, std::string(labelPrefix) + b.suffix);
        }
    }
    settings()->flush();
}
}  // namespace

// --- counting for analytics ---

void HelloWorld::increaseMapNodeCnt() {
    AppManager* app = AppManager::sharedAppManager();
    app->increaseNodeCount();
    ++mapNodesCreated;
    settings()->setIntegerForKey(AppManager::keyWithId(keys::kCreatedMapNodes, app->session.currentMapId),
                                 mapNodesCreated);
    settings()->flush();
    captureAnalytics_NodeCreate();
    // Tested for equality, so later nodes don't bring the tooltip up again.
    if (mapNodesCreated == kStarTreeTipNodeCount && hud) hud->plotStarTreeToolTip();
}

void HelloWorld::increaseImportedNodeCnt() {
    AppManager* app = AppManager::sharedAppManager();
    ++mapNodesImported;
    settings()->setIntegerForKey(AppManager::keyWithId(keys::kImportedNodes, app->session.currentMapId),
                                 mapNodesImported);
    settings()->flush();
    captureAnalytics_NodeImported();
}

void HelloWorld::captureAnalytics_NodeCreate() {
    countBuckets(mapNodesCreated, AppManager::sharedAppManager()->session.currentMapId,
                 keys::kMapNodeCountPrefix, "C_", "Create");
}

void HelloWorld::captureAnalytics_NodeImported() {
    countBuckets(mapNodesImported, AppManager::sharedAppManager()->session.currentMapId,
                 keys::kMapImportCountPrefix, "I_", "Import");
}
