#pragma once

#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Types.h"

namespace eng {
class Label;
class Menu;
class MenuItemImage;
class Ref;
class Sprite;
}  // namespace eng

class HelloWorld;
class SprtNode;

// The map editor's menu layer. On a tablet a bar slides down from the top edge and holds every
// button; on a phone the same bar is a side panel that waits left of the window and slides in
// behind the menu button, while the Star Tree button, the search controls and the reset button
// stay on this layer. It also holds the theme and line-style pickers and the search box with
// its result rows. Handlers forward the user's choice to the editor that owns this layer.
//
// Member definitions by capability: HUD.cpp (construction, layout, bar buttons, tooltip, new
// maps), HUDPickers.cpp (theme and line-style panels), HUDSearch.cpp (search box and rows),
// HUDImport.cpp (the list of maps offered for import).
class HUD : public eng::Layer {
public:
    // --- fixed values ---
    static constexpr int kBarZOrder = 2;
    static constexpr int kMenuZOrder = 3;
    static constexpr float kGap = 30;     // times scaleX
    static constexpr float kMargin = 15;  // times scaleX
    static constexpr float kSlideInSeconds = 1.0f;
    static constexpr float kPanelSlideSeconds = 0.5f;
    static constexpr int kStarTreeTag = 1;
    static constexpr int kMapNameBytes = 22;
    static constexpr const char* kCategory = "HUD";

    explicit HUD(HelloWorld* editor);
    ~HUD() override;
    static eng::RefPtr<HUD> create(HelloWorld* editor);

    std::string getImg(const std::string& name);

    // --- construction and layout ---
    void plotMapSelectionMenu();
    // Shows the editing buttons: Home, Line style, Export, Help, Star Tree, Reset and Themes.
    void setModeLabel();
    void setAllBtnEnability(bool enabled);
    // Closes whatever is open: the phone's side panel, the pickers and the search rows (unless
    // the search keyboard has just opened).
    void checkForOpenMenus();
    void showTopBar(eng::Ref* sender);
    void hideTopBar();
    // End of the tablet's slide-in.
    void menuShifted();
    void setHomeMapName();
    void showMapSelectionWarning();

    // --- bar buttons ---
    void gotoHome(eng::Ref* sender);
    void centerMap(eng::Ref* sender);
    void openHelp(eng::Ref* sender);
    void openExportOption(eng::Ref* sender);
    void showViewOptions(eng::Ref* sender);
    void showFullView(eng::Ref* sender);
    // Whether the editor shows a map: until its root is plotted (a new map's title is still
    // being typed) the buttons that act on the map do nothing.
    bool hasOpenMap() const;

    // --- Star Tree tooltip ---
    static constexpr float kTooltipDropSeconds = 0.4f;
    static constexpr float kTooltipRiseSeconds = 0.3f;
    void plotStarTreeToolTip();

    // --- new maps ---
    // Stores the map row when store is set and opens it; returns the next free map id.
    int addMap(int mapId, const std::string& name, const std::string& note, const std::string& link,
               bool store, const std::string& homeName);

    // --- maps offered by the cloud storage for import ---
    static constexpr float kImportNameSize = 15;         // font size, times layoutScaleY
    static constexpr float kImportListGap = 20;          // below the Help button, times layoutScaleY
    static constexpr float kImportListSlideStep = 0.1f;  // seconds per row
    // One button per name of AppManager::importedMapNames, slid down from the Help button.
    void plotImportedMapNamesBtns();
    void removeImportedMapNamesBtn();
    // A name was picked: the list closes and the platform fetches that map.
    void importSelectedMapFromDropBox(eng::Ref* sender);
    eng::Menu* importedNamesMenu = nullptr;

    // --- theme and line-style pickers ---
    static constexpr int kNoOfThemes = 6;
    static constexpr int kNoOfLineTypes = 3;
    static constexpr int kCloseButtonId = -1;  // the phone's first panel button closes the panel
    static constexpr int kThemeColumns = 3;
    static constexpr float kPickerInset = 20;    // first button from the panel's corner, times scaleX
    static constexpr float kPickerSpacing = 38;  // between buttons of a row, times scaleX
    static constexpr float kPhoneRowPitch = 90;  // between buttons (and dividers) of the phone column
    static constexpr float kHighlightSeconds = 0.2f;
    static constexpr uint8_t kHighlightOpacity = 100;
    static constexpr uint8_t kDividerOpacity = 150;
    void plotThemeLineAssets();
    void plotThemeBtns(eng::Ref* sender);
    void plotLineBtns(eng::Ref* sender);
    void removeThemeBtns();
    void removeLineBtns();
    void changeTheme(eng::Ref* sender);
    void changeLineType(eng::Ref* sender);

    // --- search ---
    static constexpr int kSearchLabelBytes = 20;
    static constexpr int kSearchRowBytes = 25;
    static constexpr float kMagnifierSeconds = 0.3f;
    static constexpr float kRowGap = 0.8f;  // times scaleX
    void activateSearch(eng::Ref* sender);
    void startSearch();
    void endSearch();
    void setSearchStr(const std::string& text);
    void showSearchedNodeMenu(std::vector<int> results);  // node ids
    void removeExistingSearchTextMenu();
    // Hit test of the result rows at a window point; with pick, the row hit is picked.
    bool isTouchedSearchBtn(eng::Vec2 point, bool pick);
    void moveSearchBtnsWithDiff(float dy);
    // Builds the result rows that have come into view (HUDSearch.cpp).
    void addSearchRowsInView();
    void searchMenuBtnClicked(eng::Sprite* row);

    // --- state ---
    int windowWidth = 0, windowHeight = 0;
    float scaleX = 1, scaleY = 1;  // s and sy
    float gap = kGap, margin = kMargin;
    float fontScale = 2;
    bool isPhone = true;

    eng::Sprite* topBar = nullptr;  // the tablet's bar, the phone's side panel
    eng::Menu* barMenu = nullptr;   // child of the bar
    eng::Menu* hudMenu = nullptr;   // child of this layer
    eng::MenuItemImage* homeBtn = nullptr;
    eng::MenuItemImage* exportBtn = nullptr;
    eng::MenuItemImage* lineBtn = nullptr;
    eng::MenuItemImage* helpBtn = nullptr;
    eng::MenuItemImage* searchBox = nullptr;
    eng::MenuItemImage* starTreeBtn = nullptr;
    eng::MenuItemImage* resetBtn = nullptr;
    eng::MenuItemImage* themesBtn = nullptr;
    eng::MenuItemImage* searchBtn = nullptr;
    eng::MenuItemImage* menuBtn = nullptr;  // phones only
    eng::Label* searchBoxLabel = nullptr;   // child of the search box
    eng::Sprite* magnifier = nullptr;       // child of the search box
    eng::Label* mapNameLabel = nullptr;     // child of the bar

    eng::Sprite* themePanel = nullptr;
    eng::Sprite* linePanel = nullptr;
    eng::Menu* themeMenu = nullptr;
    eng::Menu* lineMenu = nullptr;
    eng::Sprite* themeHighlight = nullptr;
    eng::Sprite* lineHighlight = nullptr;
    std::vector<eng::MenuItemImage*> themeButtons;  // tag = theme id
    std::vector<eng::MenuItemImage*> lineButtons;   // tag = line type id

    std::string searchStr;
    std::vector<eng::Sprite*> searchRows;  // children of this layer; tag = index in the results
    bool themePanelOpen = false;
    bool linePanelOpen = false;
    bool searchRowsShown = false;

    eng::Sprite* starTreeToolTip = nullptr;

    // Ends the search when a listed node was deleted, cut or taken off the canvas since; the
    // editor calls it after each of those.
    void dropStaleSearchRows();

private:
    eng::RefPtr<eng::MenuItemImage> makeItem(const char* image, void (HUD::*handler)(eng::Ref*));
    void layOutTablet();
    void layOutPhone();
    // Where a panel's highlight sits for one of its buttons.
    eng::Vec2 highlightSpot(const eng::MenuItemImage* button, const eng::Sprite* highlight) const;
    // Slides a phone panel (or the side panel) to x, keeping its height.
    void slideTo(eng::Node* node, float x);
    eng::MenuItemImage* buttonWithId(const std::vector<eng::MenuItemImage*>& buttons, int id) const;

    HelloWorld* editor_ = nullptr;  // owns this layer; not owned
    std::vector<int> rowIds_;       // the node id of each row, built or not
};
