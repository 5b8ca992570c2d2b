#pragma once

#include <string>
#include <vector>

#include "engine/RefPtr.h"
#include "engine/Texture2D.h"
#include "engine/Types.h"
#include "platform/Gateway.h"

namespace eng {
class MenuItemImage;
class SettingsStore;
class Sprite;
}  // namespace eng

class HelloWorld;
class Splash;
class StarTree;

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

// The application-wide state every layer reaches: window metrics and device family, image
// naming, preloaded node textures, values carried between layers and scenes, small text and
// link utilities, and the persisted settings. Created on first use, never destroyed.
class AppManager {
public:
    static AppManager* sharedAppManager();
    // Drops the singleton so that the next sharedAppManager() builds it afresh from the current
    // window and settings (tests only; nothing may still point into the old one).
    static void resetForTests();

    static constexpr int kPhoneMaxWidth = 1600;  // wider windows get the tablet layout
    static constexpr int kNodeColorMin = -1;     // node colour ids run from -1 to 13
    static constexpr int kNodeColorMax = 13;
    static constexpr int kNodeColorCount = kNodeColorMax - kNodeColorMin + 1;

    // --- plot target and the open map ---
    int plotTarget = 1;  // 1: stored nodes go to the editor; 0: to the Star Tree
    int mapType = -1;    // the open map's "MAP_TYPE_%d"; -1 none

    // --- text buffers ---
    std::string primaryFont = "fonts/arial.ttf";
    std::string secondaryFont = "fonts/arial.ttf";
    std::string imagePath;    // the file name last built by getImg
    std::string imageSuffix;  // "_IPR" on phones, "_IR" on tablets
    std::string imageFolder;  // "iPhoneRetina/" on phones, "iPadRetina/" on tablets

    // --- scales and sizes ---
    float layoutScaleX = 1.0f, layoutScaleY = 1.0f;
    float fontScaleX = 2.0f, fontScaleY = 2.0f;
    int windowWidth = 0, windowHeight = 0;
    int deviceFamily = 0;  // 2 phone, 3 tablet, 0 until decided
    bool isPhone = false;

    // --- counters and thresholds ---
    int ratePromptThreshold = 5;
    int nodesCreatedTotal = 0;        // "NODES_CREATED"
    int nodesCreatedThisVersion = 0;  // "NODES_CREATED_%s"

    // --- state carried between layers ---
    int viewKind = 0;         // the full-view button that was pressed
    int keyboardPurpose = 0;  // what the open keyboard edits (0..8)

    // Single texture handles: the last of each node kind loaded by the loop, then the buttons.
    eng::RefPtr<eng::Texture2D> halfCircleTexture;
    eng::RefPtr<eng::Texture2D> nodeTexture;
    eng::RefPtr<eng::Texture2D> halfCircleFillTexture;
    eng::RefPtr<eng::Texture2D> nodeFillTexture;
    eng::RefPtr<eng::Texture2D> collapseTexture;         // "btn_node_collapse"
    eng::RefPtr<eng::Texture2D> expandTexture;           // "btn_node_expand"
    eng::RefPtr<eng::Texture2D> sprtNodeTexture;         // "sprt_node"
    eng::RefPtr<eng::Texture2D> highlightDottedTexture;  // "node_highlightDotted"
    eng::RefPtr<eng::Texture2D> noteOpenTexture;         // "btn_node_note_open"
    // 15 entries each once loaded; index = colour id + 1. Entries may be null (missing image).
    std::vector<eng::RefPtr<eng::Texture2D>> halfCircleTextures;      // "oval_node_halfCircle_%d"
    std::vector<eng::RefPtr<eng::Texture2D>> nodeTextures;            // "oval_node_%d"
    std::vector<eng::RefPtr<eng::Texture2D>> halfCircleFillTextures;  // "oval_node_halfCircle_%d_Fill"
    std::vector<eng::RefPtr<eng::Texture2D>> nodeFillTextures;        // "oval_node_%d_Fill"

    std::string keyboardText;  // text handed to openKeyboard
    std::string lastWebLink;   // last link opened through openWebLink, normalised
    std::string appName = Gateway::kAppName;
    std::string appVersion = "1.9";
    std::string homeMapName;  // the open map's name as the menu bar shows it
    std::string pendingTitle, pendingNote, pendingLink;
    int pendingColor = 0;
    int pendingIcon = 0;
    float importPosX = 0, importPosY = 0;  // stored position of the record being imported
    int currentMapId = -1;                 // "LAST_OPENED_MAP"
    int selectedColor = 12;                // "LAST_SLECTED_COLOR"
    int clipboardOp = 0;                   // 0 cut, 1 copy, 2 paste
    int currentMapCloudId = -1;
    bool newMapFlag = false;
    bool importing = false;
    bool clipboardFull = false;
    bool appRated = false;  // "APP_RATED_%s"; set through markAppRated()
    bool ratePromptShown = false;
    bool treeShown = false;
    bool texturesLoaded = false;
    bool onHomeScreen = false;
    bool keepSearch = false;
    std::vector<std::string> importedRecords;
    std::vector<std::string> importedMapNames;
    eng::SettingsStore* settingsStore = nullptr;
    // The layer of each kind built most recently; only followed while that layer is shown.
    HelloWorld* editor = nullptr;
    Splash* homeScreen = nullptr;
    StarTree* starTree = nullptr;

    // --- start ---
    void loadAllTextures();
    bool isIOS8Running() const { return ios8Running_; }

    // --- images and hit tests ---
    // imageFolder + name + imageSuffix + ".png"; also kept in imagePath.
    std::string getImg(const std::string& name);
    // Strictly inside the sprite's unscaled content box centred on its position.
    static bool isPointInSprite(eng::Vec2 point, const eng::Sprite* sprite);
    // Scale 0, then to 1.3 in 0.1 s, then to 1.0 in 0.05 s.
    static void playButtonAnimation(eng::MenuItemImage* item);

    // --- text utilities (lengths in bytes; a cut never splits a UTF-8 character) ---
    static std::string getSubString(const std::string& s, int n);
    static std::string getSubStringWithDots(const std::string& s, int n);
    std::string getCurrentTime() const;
    std::string getlanguage() const;

    // --- links ---
    void openWebLink(const std::string& link);
    // The address openWebLink opens for a typed link.
    static std::string normaliseWebLink(const std::string& link);

    // --- node colour and icon ---
    void nodeColorSelected(int colorId);
    void iconClicked(int iconId);

    // --- keyboard bridging ---
    void openKeyboard(const std::string& text);
    void closeKeyboard(const std::string& text);
    void keyboardTextChanged(const std::string& text);

    // --- cross-links ---
    void feedParentLinkStrToArray(const std::string& linkedStr, int a, int b);

    // --- maps ---
    void deleteWholeMap(int mapId);
    // Writes every setting kept under the map id with its default: the node counters (and with
    // them the Star Tree tooltip's count), the analytics buckets and, when viewAndTheme is set,
    // "MAP_TYPE_%d" and "CURRENT_THEME_%d". Map ids are handed out again after a delete, so a
    // new map row must not inherit what an earlier map with its id left behind.
    void writeDefaultMapSettings(int mapId, bool viewAndTheme);

    // --- import entry points of the platform ---
    void feedImportedDataToArray(const std::string& record);
    void addAndShowImportedMap();
    void feedImportedMapName(const std::string& name);
    void showImportedMapNamesFromDropBox();
    // An import was accepted and its editor has not added the last record yet.
    bool isImportUnderWay() const;
    // Whether a file the user opened can be imported now (the home screen or an idle editor).
    bool canTakeDocument() const;

    // --- rating and sharing ---
    // Sets appRated and stores it under "APP_RATED_%s".
    void markAppRated();
    void rateApp();
    void resetAppRate();
    void shareApp(int kind);
    void track_GA_eventWithCategory(const std::string& category, const std::string& action,
                                    const std::string& eventLabel);

    // --- node counting ---
    void increaseNodeCount();

    // --- cloud account ---
    bool isUserLoggedInToIWCloud();
    void userLoggedInToIWCloud();
    void showLoginPopup();
    void saveMapToIWCloud(int mapId);

    // --- database creation and migration ---
    bool isDBCreated();
    void checkToCreateDB();

    // A pattern with one "%d" or one "%s" filled in ("Mind Maps - %d", "Launch_%s").
    static std::string formatted(const char* pattern, int value);
    static std::string formatted(const char* pattern, const std::string& value);
    // Formats a settings key with a map id ("MAP_TYPE_%d") or the version ("NODES_CREATED_%s").
    static std::string keyWithId(const char* pattern, int id) { return formatted(pattern, id); }
    std::string keyWithVersion(const char* pattern) const;

private:
    AppManager();
    bool ios8Running_ = false;
};
