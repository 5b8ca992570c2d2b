#include "shell/AppManager.h"

#include <cstdio>
#include <memory>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MenuItemImage.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SettingsBatch.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "platform/Gateway.h"
#include "shell/ScreenFlow.h"
#include "store/DatabaseManager.h"
#include "theme/ThemeTable.h"

namespace {
std::unique_ptr<AppManager>& instanceSlot() {
    static std::unique_ptr<AppManager> instance;
    return instance;
}

constexpr float kTabletLayoutScale = 2.0f;
constexpr float kFontScale = 2.0f;
constexpr int kDefaultSelectedColor = 12;
// Defaults of the per-map settings.
constexpr int kDefaultMapType = -1;  // opens in the screens.editor
constexpr int kPhoneFamily = 2;
constexpr int kTabletFamily = 3;
constexpr const char* kPhoneSuffix = "_IPR";
constexpr const char* kPhoneFolder = "iPhoneRetina/";
constexpr const char* kTabletSuffix = "_IR";
constexpr const char* kTabletFolder = "iPadRetina/";

// Node texture patterns, filled with colour ids -1 to 13.
constexpr const char* kHalfCirclePattern = "oval_node_halfCircle_%d";
constexpr const char* kNodePattern = "oval_node_%d";
constexpr const char* kHalfCircleFillPattern = "oval_node_halfCircle_%d_Fill";
constexpr const char* kNodeFillPattern = "oval_node_%d_Fill";

// Links this short or shorter always get the scheme put in front.
constexpr size_t kShortLinkBytes = 6;
constexpr const char* kDefaultScheme = "http://";
constexpr const char* kKnownSchemes[] = {"http://", "Http://", "Https://", "https://"};

// Migrations in order: flag, whether the app-rated state is reset first, the migration.
struct Migration {
    const char* flag;
    bool resetsAppRate;
    bool (DatabaseManager::*run)();
};
constexpr Migration kMigrations[] = {
    {settings_keys::kDbAltered11, true, &DatabaseManager::alterDataBase},
    {settings_keys::kDbAltered12, true, &DatabaseManager::alterDataBase_icon},
    {settings_keys::kDbAltered13, false, &DatabaseManager::alterDataBase_IWCloud},
    {settings_keys::kDbAltered14, false, &DatabaseManager::alterDataBase_LinkedNodesStr},
    {settings_keys::kDbAltered15, false, &DatabaseManager::alterDataBase_Collaborate},
};

// Length of the longest prefix of s of at most n bytes that ends on a character boundary.
size_t utf8CutPoint(const std::string& s, size_t n) {
    if (n >= s.size()) return s.size();
    size_t cut = n;
    // Back off over at most three continuation bytes to the start of the split character;
    // text that is not UTF-8 at all is cut at n.
    for (int i = 0; i < 3 && cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80; ++i) --cut;
    if ((static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) return n;
    return cut;
}

}  // namespace

AppManager* AppManager::sharedAppManager() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new AppManager());
    return slot.get();
}

void AppManager::resetForTests() {
    instanceSlot().reset();
}

AppManager::AppManager() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    applyWindowSize(static_cast<int>(win.width), static_cast<int>(win.height));

    settingsStore = eng::SettingsStore::getInstance();

    rating.appRated = settingsStore->getBoolForKey(keyWithVersion(settings_keys::kAppRatedVersion), false);
    session.currentMapId = settingsStore->getIntegerForKey(settings_keys::kLastOpenedMap, -1);
    rating.nodesCreatedTotal = settingsStore->getIntegerForKey(settings_keys::kNodesCreated, 0);
    rating.nodesCreatedThisVersion =
        settingsStore->getIntegerForKey(keyWithVersion(settings_keys::kNodesCreatedVersion), 0);
    settingsStore->setStringForKey(settings_keys::kAppVersion, appVersion);
    nodeColorSelected(
        settingsStore->getIntegerForKey(settings_keys::kLastSelectedColor, kDefaultSelectedColor));
}

void AppManager::applyWindowSize(int width, int height) {
    const int family = metrics.deviceFamily;
    metrics = WindowMetrics();
    metrics.windowWidth = width;
    metrics.windowHeight = height;

    if (metrics.windowWidth <= kPhoneMaxWidth) {
        metrics.isPhone = true;
        metrics.deviceFamily = kPhoneFamily;
        metrics.imageSuffix = kPhoneSuffix;
        metrics.imageFolder = kPhoneFolder;
    } else {
        metrics.isPhone = false;
        metrics.deviceFamily = kTabletFamily;
        metrics.imageSuffix = kTabletSuffix;
        metrics.imageFolder = kTabletFolder;
        metrics.layoutScaleX = metrics.layoutScaleY = kTabletLayoutScale;
    }
    metrics.fontScaleX = metrics.fontScaleY = kFontScale;
    // The node textures come from the family's image folder.
    if (metrics.deviceFamily != family) textures.texturesLoaded = false;
}

std::string AppManager::formatted(const char* pattern, int value) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, value);
    return buf;
}

std::string AppManager::formatted(const char* pattern, const std::string& value) {
    // Sized from the text, which may be long (a localised caption).
    const int n = std::snprintf(nullptr, 0, pattern, value.c_str());
    if (n < 0) return {};
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), pattern, value.c_str());
    out.pop_back();
    return out;
}

std::string AppManager::keyWithVersion(const char* pattern) const {
    return formatted(pattern, appVersion);
}

void AppManager::loadAllTextures() {
    if (textures.texturesLoaded) return;
    textures.texturesLoaded = true;
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    auto load = [&](const std::string& baseName) {
        return eng::RefPtr<eng::Texture2D>(cache->addImage(getImg(baseName)));
    };
    auto loadId = [&](const char* pattern, int id) { return load(keyWithId(pattern, id)); };

    textures.halfCircleTextures.clear();
    textures.nodeTextures.clear();
    textures.halfCircleFillTextures.clear();
    textures.nodeFillTextures.clear();
    for (int id = kNodeColorMin; id <= kNodeColorMax; ++id) {
        textures.halfCircleTexture = loadId(kHalfCirclePattern, id);
        textures.nodeTexture = loadId(kNodePattern, id);
        textures.halfCircleFillTexture = loadId(kHalfCircleFillPattern, id);
        textures.nodeFillTexture = loadId(kNodeFillPattern, id);
        textures.halfCircleTextures.push_back(textures.halfCircleTexture);
        textures.nodeTextures.push_back(textures.nodeTexture);
        textures.halfCircleFillTextures.push_back(textures.halfCircleFillTexture);
        textures.nodeFillTextures.push_back(textures.nodeFillTexture);
    }
    textures.collapseTexture = load("btn_node_collapse");
    textures.expandTexture = load("btn_node_expand");
    textures.sprtNodeTexture = load("sprt_node");
    textures.highlightDottedTexture = load("node_highlightDotted");
    textures.noteOpenTexture = load("btn_node_note_open");
}

std::string AppManager::getImg(const std::string& name) {
    imagePath = metrics.imageFolder + name + metrics.imageSuffix + ".png";
    return imagePath;
}

bool AppManager::isPointInSprite(eng::Vec2 point, const eng::Sprite* sprite) {
    if (sprite == nullptr) return false;
    const eng::Vec2 pos = sprite->getPosition();
    const eng::Size size = sprite->getContentSize();
    return point.x > pos.x - size.width / 2 && point.x < pos.x + size.width / 2 &&
           point.y > pos.y - size.height / 2 && point.y < pos.y + size.height / 2;
}

void AppManager::playButtonAnimation(eng::MenuItemImage* item) {
    if (item == nullptr) return;
    item->setScale(0);
    item->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.1f, 1.3f), eng::ScaleTo::create(0.05f, 1.0f)}));
}

std::string AppManager::getSubString(const std::string& s, int n) {
    if (n <= 0) return {};
    return s.substr(0, utf8CutPoint(s, static_cast<size_t>(n)));
}

std::string AppManager::getSubStringWithDots(const std::string& s, int n) {
    if (n < 0) n = 0;
    if (s.size() <= static_cast<size_t>(n)) return s;
    return getSubString(s, n) + "...";
}

std::string AppManager::getCurrentTime() const {
    return Gateway().getCurrentTime();
}

std::string AppManager::getlanguage() const {
    return Gateway().getlanguage();
}

std::string AppManager::normaliseWebLink(const std::string& link) {
    const std::string text = link.substr(0, link.find('\r'));
    if (text.size() <= kShortLinkBytes) return kDefaultScheme + text;
    for (const char* scheme : kKnownSchemes) {
        if (text.starts_with(scheme)) return text;
    }
    return kDefaultScheme + text;
}

void AppManager::openWebLink(const std::string& link) {
    lastWebLink = normaliseWebLink(link);
    Gateway().openWebPage(lastWebLink);
}

void AppManager::nodeColorSelected(int colorId) {
    selectedColor = colorId;
    settingsStore->setIntegerForKey(settings_keys::kLastSelectedColor, colorId);
    settingsStore->flush();
}

void AppManager::iconClicked(int iconId) {
    if (ScreenFlow* flow = ScreenFlow::current()) flow->iconClickedOnSelectedNode(iconId);
}

void AppManager::openKeyboard(const std::string& text) {
    keyboard.keyboardText = text;
}

void AppManager::feedParentLinkStrToArray(const std::string& linkedStr, int a, int b) {
    Gateway().feedParentLinkStrToArray(linkedStr, a, b);
}

void AppManager::deleteWholeMap(int mapId) {
    DatabaseManager::sharedDatabaseManager()->deleteWholeMap(mapId);
}

void AppManager::writeDefaultMapSettings(int mapId, bool viewAndTheme) {
    namespace keys = settings_keys;
    eng::SettingsBatch batch;
    if (viewAndTheme) {
        settingsStore->setIntegerForKey(keyWithId(keys::kMapType, mapId), kDefaultMapType);
        settingsStore->setIntegerForKey(keyWithId(keys::kCurrentTheme, mapId), theme_table::kDefaultTheme);
    }
    settingsStore->setIntegerForKey(keyWithId(keys::kCreatedMapNodes, mapId), 0);
    settingsStore->setIntegerForKey(keyWithId(keys::kImportedNodes, mapId), 0);
    // A new map opens at 100 %, also under the id of a map deleted before it.
    settingsStore->setIntegerForKey(keyWithId(keys::kCanvasZoom, mapId), kFullZoom);
    for (const char* prefix : {keys::kMapNodeCountPrefix, keys::kMapImportCountPrefix}) {
        for (const char* suffix : keys::kCountBucketSuffixes) {
            settingsStore->setBoolForKey(keyWithId(prefix, mapId) + suffix, false);
        }
    }
    settingsStore->flush();
}

void AppManager::markAppRated() {
    rating.appRated = true;
    settingsStore->setBoolForKey(keyWithVersion(settings_keys::kAppRatedVersion), true);
    settingsStore->flush();
}

void AppManager::rateApp() {
    Gateway().openRateWebPage();
    markAppRated();
}

void AppManager::resetAppRate() {
    rating.appRated = false;
    settingsStore->setBoolForKey(settings_keys::kAppRated, false);
    settingsStore->flush();
}

void AppManager::shareApp(int kind) {
    Gateway().shareApp(kind);
}

void AppManager::track_GA_eventWithCategory(const std::string& category, const std::string& action,
                                            const std::string& eventLabel) {
    Gateway().track_GA_eventWithCategory(category, action, eventLabel);
}

void AppManager::increaseNodeCount() {
    rating.nodesCreatedTotal = settingsStore->getIntegerForKey(settings_keys::kNodesCreated, 0) + 1;
    settingsStore->setIntegerForKey(settings_keys::kNodesCreated, rating.nodesCreatedTotal);
    const std::string versionKey = keyWithVersion(settings_keys::kNodesCreatedVersion);
    rating.nodesCreatedThisVersion = settingsStore->getIntegerForKey(versionKey, 0) + 1;
    settingsStore->setIntegerForKey(versionKey, rating.nodesCreatedThisVersion);
    settingsStore->flush();
}

bool AppManager::isUserLoggedInToIWCloud() {
    return settingsStore->getBoolForKey(settings_keys::kUserLoggedIn, false);
}

void AppManager::userLoggedInToIWCloud() {
    settingsStore->setBoolForKey(settings_keys::kUserLoggedIn, true);
    settingsStore->flush();
}

void AppManager::showLoginPopup() {
    Gateway().showLoginPopup();
}

void AppManager::saveMapToIWCloud(int mapId) {
    Gateway().saveMapToIWCloud(mapId);
}

bool AppManager::isDBCreated() {
    return settingsStore->getBoolForKey(settings_keys::kDbCreated, false);
}

void AppManager::checkToCreateDB() {
    DatabaseManager* store = DatabaseManager::sharedDatabaseManager();
    // A file that cannot serve as the store is not touched at all (StoreAvailability tells).
    if (!store->unusableReason().empty()) {
        eng::Log::info("store: %s cannot be used; left as it is", store->databasePath().c_str());
        return;
    }
    // Tables and sample map are committed in one transaction, and the flags only after it: a
    // first start stopped before the commit left nothing and is done again; one stopped after
    // it finds the tables and keeps them. Flags without tables (the file was lost or emptied)
    // get a first start too.
    if (!isDBCreated() || !store->hasTables()) {
        // A file that is not a database (or cannot be opened) is left alone and the creation
        // is tried again on the next build of the home screen.
        if (!store->createDB()) {
            eng::Log::info("store: database not created, will retry");
            return;
        }
        for (const Migration& m : kMigrations) settingsStore->setBoolForKey(m.flag, true);
        settingsStore->setBoolForKey(settings_keys::kDbCreated, true);
        settingsStore->flush();
        return;
    }
    for (const Migration& m : kMigrations) {
        if (settingsStore->getBoolForKey(m.flag, false)) continue;
        if (m.resetsAppRate) resetAppRate();
        // The flag is stored only once the migration's statements have run, so an interrupted
        // migration runs again (each of its statements is harmless to repeat).
        // A migration that could not open the file stops the later ones, which would
        // otherwise append their columns ahead of its own.
        if (!(store->*m.run)()) return;
        settingsStore->setBoolForKey(m.flag, true);
        settingsStore->flush();
    }
    store->ensureNodeIndex();
}
