#pragma once

// Settings keys of the whole app. "%d" is a map id, "%s" the app version text.
namespace settings_keys {
inline constexpr const char* kDbCreated = "DB_CREATED";
inline constexpr const char* kDbAltered11 = "DB_ALTERED_1.1";
inline constexpr const char* kDbAltered12 = "DB_ALTERED_1.2";
inline constexpr const char* kDbAltered13 = "DB_ALTERED_1.3";
inline constexpr const char* kDbAltered14 = "DB_ALTERED_1.4";
inline constexpr const char* kDbAltered15 = "DB_ALTERED_1.5";
inline constexpr const char* kLastOpenedMap = "LAST_OPENED_MAP";
inline constexpr const char* kLastSelectedColor = "LAST_SLECTED_COLOR";
inline constexpr const char* kAppRatedVersion = "APP_RATED_%s";
inline constexpr const char* kAppRated = "APP_RATED";
inline constexpr const char* kAppVersion = "APP_VERSION";
inline constexpr const char* kNodesCreated = "NODES_CREATED";
inline constexpr const char* kNodesCreatedVersion = "NODES_CREATED_%s";
inline constexpr const char* kUserLoggedIn = "USER_LOGGEDIN_IWCLOUD";
inline constexpr const char* kCloudUserId = "IW_CLOUD_USER_ID";
inline constexpr const char* kMapType = "MAP_TYPE_%d";
inline constexpr const char* kCurrentTheme = "CURRENT_THEME_%d";
inline constexpr const char* kCanvasZoom = "CANVAS_ZOOM_%d";  // per map, in thousandths (1000: 100 %)
inline constexpr const char* kCurrentLineType = "CURRENT_LINE_TYPE";
inline constexpr const char* kCreatedMapNodes = "CREATED_MAP_NODES_%d";
inline constexpr const char* kImportedNodes = "IMPORTED_NODES_%d";
inline constexpr const char* kMapCreated = "MAP_CREATED";
inline constexpr const char* kFirstTimeOpened = "FIRST_TIME_OPENED";
inline constexpr const char* kFirstTimeOpenedVersion = "FIRST_TIME_OPENED_%s";
// One-shot analytics buckets of a map's node counters: the prefix, then one suffix per bucket.
inline constexpr const char* kMapNodeCountPrefix = "MAP_NODE_CNT_%d_";
inline constexpr const char* kMapImportCountPrefix = "MAP_IMPORT_CNT_%d_";
inline constexpr const char* kCountBucketSuffixes[] = {"0-20", "20-40", "40-60", "60-80", "80-100+"};
}  // namespace settings_keys
