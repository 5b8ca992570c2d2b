#pragma once

#include <string>
#include <vector>

#include "engine/Types.h"
#include "platform/Gateway.h"
#include "shell/ImportState.h"
#include "shell/KeyboardState.h"
#include "shell/MapSession.h"
#include "shell/NodeTextures.h"
#include "shell/OpenScreens.h"
#include "shell/RatingState.h"
#include "shell/SettingsKeys.h"
#include "shell/WindowMetrics.h"

namespace eng {
class MenuItemImage;
class SettingsStore;
class Sprite;
}  // namespace eng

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
    // Decides the metrics (layout, scales, device family, image folder) for a window size, as
    // at start-up; a change of family has the node textures loaded again.
    void applyWindowSize(int width, int height);
    static constexpr int kNodeColorMin = -1;     // node colour ids run from -1 to 13
    static constexpr int kNodeColorMax = 13;
    static constexpr int kNodeColorCount = kNodeColorMax - kNodeColorMin + 1;

    // --- state, each part with its own owner type ---
    WindowMetrics metrics;
    NodeTextures textures;
    MapSession session;
    ImportState imports;
    KeyboardState keyboard;
    RatingState rating;
    OpenScreens screens;

    std::string imagePath;    // the file name last built by getImg
    std::string lastWebLink;  // last link opened through openWebLink, normalised
    std::string appName = Gateway::kAppName;
    std::string appVersion = "1.9";
    int selectedColor = 12;  // "LAST_SLECTED_COLOR"
    bool onHomeScreen = false;
    eng::SettingsStore* settingsStore = nullptr;

    // --- start ---
    void loadAllTextures();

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

    // --- cross-links ---
    void feedParentLinkStrToArray(const std::string& linkedStr, int a, int b);

    // --- maps ---
    void deleteWholeMap(int mapId);
    // Writes every setting kept under the map id with its default: the node counters (and with
    // them the Star Tree tooltip's count), the analytics buckets and, when viewAndTheme is set,
    // "MAP_TYPE_%d" and "CURRENT_THEME_%d". Map ids are handed out again after a delete, so a
    // new map row must not inherit what an earlier map with its id left behind.
    void writeDefaultMapSettings(int mapId, bool viewAndTheme);
    static constexpr int kFullZoom = 1000;  // the canvas zoom of a new map, in thousandths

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
};
