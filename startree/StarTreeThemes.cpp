/*
 * Recolours the tree for a chosen theme and runs the panel the theme is picked from. A tile's tag
 * is its theme number: a click passes it to changeTheme, which recolours background, nodes and
 * captions and redraws the lines. Since recolouring wipes the search marks, the click handler then
 * repeats a search that had results.
 */
#include <cstdio>

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "shell/AppManager.h"
#include "startree/StarTree.h"
#include "startree/StarTreeColors.h"
#include "startree/StarTreeNode.h"

namespace sc = star_colors;

namespace {
constexpr eng::Color3B kDisabledTile{150, 150, 150};  // the phone's sixth theme tile
constexpr float kPanelShiftX = 2.5f;  // the panel's centre lies width / this right of the button
}  // namespace

eng::Color3B StarTree::getCCC3(int id) const {
    return sc::getCCC3(id);
}

eng::Color4F StarTree::getColorWithID(int id) const {
    return sc::getColorWithID(id);
}

void StarTree::changeTheme(int t) {
    // The background changes only on entering or leaving the dark theme; all other themes share
    // the same grey.
    if ((theme == sc::kThemeDark || t == sc::kThemeDark) && backgroundLayer) {
        const auto g = static_cast<uint8_t>(greyLevel);
        backgroundLayer->setColor(t == sc::kThemeDark ? eng::Color3B::black() : eng::Color3B{g, g, g});
    }
    theme = t;
    // Declared outside the loop so that one counter serves the whole walk over the nodes.
    int branchCounter = 0;
    for (const auto& ref : nodes) {
        StarTreeNode* node = ref.get();
        if (node == rootNode) continue;
        node->holdsHiddenMatch = false;
        node->onSearchPath = false;
        // The parent's line colour is read as it stands now. A parent later in the list would
        // still give its colour from the former theme, so parents have to come before their
        // children in nodes.
        const int parentColor = node->parent ? node->parent->lineColorId : sc::kNoColor;
        node->lineColorId = sc::lineColorIdFor(t, node->parent == rootNode, node->level, node->colorId,
                                               parentColor, branchCounter);
        node->setColor(sc::spriteColor(t, node->lineColorId, greyLevel));
        if (node->titleLabel) node->titleLabel->setColor(sc::captionColor(t));
    }
    drawLines();
}

// --- theme panel ---

void StarTree::plotThemeAssets() {
    // The panel is placed relative to the button, so the button has to be made first.
    if (themeButton == nullptr) return;
    auto panel = eng::Sprite::create(getImg("starTree_themeBG"));
    const float pw = panel->getContentSize().width, ph = panel->getContentSize().height;
    const float bh = themeButton->getContentSize().height;
    // A panel 250 wide has its centre 100 right of the button's, so it reaches 25 to the left of
    // that centre. Vertically its top edge meets the button's bottom edge.
    panel->setPosition(themeButton->getPositionX() + pw / kPanelShiftX,
                       themeButton->getPositionY() - ph / 2 - bh / 2);
    themePanel = addChild(panel, kThemePanelZOrder);
    eng::Menu* tiles = themePanel->addChild(eng::Menu::create(), 1);
    // With the menu at the panel's origin, the tile positions below are panel coordinates.
    tiles->setPosition(0, 0);
    std::vector<eng::MenuItemImage*> items;
    for (int i = 0; i < sc::kThemeCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "btn_theme_%d", i);
        auto item = eng::MenuItemImage::create(getImg(name), getImg(name),
                                               [this](eng::Ref* s) { changeThemeBtnClicked(s); });
        item->setTag(i);
        item->setOpacity(kFull);
        items.push_back(tiles->addChild(item));
    }
    const float w = items[0]->getContentSize().width, h = items[0]->getContentSize().height;
    // Three columns and two rows, with half a gap at each border. For a panel 300 wide and tiles
    // of 80, gapX is 20 and the centres lie at 50, 150 and 250.
    const float gapX = (pw - 3 * w) / 3, gapY = (ph - 2 * h) / 2;
    float x = w / 2 + gapX / 2, y = ph - h / 2 - gapY / 2;
    for (size_t i = 0; i < items.size(); ++i) {
        // The fourth tile starts the lower row: x returns to the first column and y drops by one
        // tile and one gap.
        if (i == 3) {
            x = w / 2 + gapX / 2;
            y -= gapY + h;
        }
        items[i]->setPosition(x, y);
        x += w + gapX;
    }
    // Indexing the sixth tile relies on kThemeCount being at least 6.
    if (AppManager::sharedAppManager()->metrics.isPhone) items[5]->setColor(kDisabledTile);
    themePanel->setVisible(false);
}

void StarTree::showThemeBtnClicked(eng::Ref* sender) {
    if (themePanel && themePanel->isVisible()) {
        hideThemes();
    } else {
        showThemes();
    }
    AppManager::playButtonAnimation(dynamic_cast<eng::MenuItemImage*>(sender));
}

void StarTree::showThemes() {
    hideNodeDetails();
    if (themePanel) themePanel->setVisible(true);
    // onTouchBegan reads this flag to close the panel on a touch outside it.
    themePanelOpen = true;
    AppManager::sharedAppManager()->track_GA_eventWithCategory(kCategory, "Theme Selection Opened", "");
}

void StarTree::hideThemes() {
    if (themePanel) themePanel->setVisible(false);
    themePanelOpen = false;
}

void StarTree::changeThemeBtnClicked(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::Node*>(sender);
    if (item == nullptr) return;
    chosenTheme = item->getTag();
    changeTheme(chosenTheme);
    // Must follow changeTheme, which has just cleared the marks and colours the search had set.
    if (!searchResults.empty()) searchNodeWithName(searchText);
}
