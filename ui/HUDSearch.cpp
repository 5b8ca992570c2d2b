// The search box and its result rows. The matching runs in the editor as the user types into
// its text box; the rows list the matches under the box and picking one centres its node.
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Label.h"
#include "engine/MenuItemImage.h"
#include "engine/MoveTo.h"
#include "engine/NodeSize.h"
#include "engine/Sprite.h"
#include "map/MapDocument.h"
#include "map/TitleSearch.h"
#include "shell/AppManager.h"
#include "ui/HUD.h"

namespace {
constexpr eng::Color3B kRowColor{255, 255, 255};
constexpr eng::Color3B kPickedRowColor{166, 166, 166};
constexpr eng::Color3B kRowTextColor{0, 0, 0};
constexpr float kRowFontSize = 15;           // times the font scale
constexpr float kMagnifierEndInset = 5;      // the magnifier's gap to either end of the box
constexpr float kTypingLabelX = 35;          // times scaleX, while typing
constexpr float kIdleLabelX = 10;            // times scaleX
constexpr float kRowsSlack = 5;              // the first row may be dragged this far below its place
constexpr float kPhoneFirstRowLimit = 1.2f;  // phone: the first row stays above box y - row height * this
constexpr float kLastRowLimit = 200;         // the last row stays below box (bar) y - this

using eng::heightOf;
using eng::widthOf;
}  // namespace

// --- search ---

void HUD::activateSearch(eng::Ref*) {
    searchBox->setEnabled(false);  // again when the editor reactivates
    removeExistingSearchTextMenu();
    // The titles are gathered now (after a change of the map, a pass over all of them), so that
    // the first letter typed does not wait for them.
    if (editor_) editor_->searchIndex();
    if (editor_) editor_->open_keyboard_for_id(HelloWorld::kEditSearchText);
    AppManager::sharedAppManager()->track_GA_eventWithCategory(kCategory, "Activate Search", "");
    if (isPhone) {
        searchBox->setVisible(true);
        searchBtn->setVisible(false);
    }
}

void HUD::startSearch() {
    magnifier->stopAllActions();
    magnifier->runAction(eng::MoveTo::create(
        kMagnifierSeconds,
        eng::Vec2(widthOf(magnifier) / 2 + kMagnifierEndInset, magnifier->getPositionY())));
    searchBoxLabel->setPositionX(kTypingLabelX * scaleX);
}

void HUD::endSearch() {
    searchBoxLabel->setPositionX(kIdleLabelX * scaleX);
    setSearchStr(editor_ ? editor_->searchPlaceholder : std::string());
    magnifier->stopAllActions();
    magnifier->runAction(eng::MoveTo::create(
        kMagnifierSeconds, eng::Vec2(widthOf(searchBox) - widthOf(magnifier) / 2 - kMagnifierEndInset,
                                     magnifier->getPositionY())));
    if (isPhone) {
        searchBox->setVisible(false);
        searchBtn->setVisible(true);
    }
}

void HUD::setSearchStr(const std::string& text) {
    searchStr = text;
    searchBoxLabel->setString(AppManager::getSubString(text, kSearchLabelBytes));
}

void HUD::showSearchedNodeMenu(std::vector<int> results) {
    removeExistingSearchTextMenu();
    if (results.empty()) return;
    rowIds_ = std::move(results);
    addSearchRowsInView();
    searchRowsShown = true;
}

void HUD::addSearchRowsInView() {
    // Rows are built as they come into view (down to a window's height below it, so a drag of
    // the list never shows a gap): a search with thousands of results builds only a screenful.
    AppManager* app = AppManager::sharedAppManager();
    const float rowGap = kRowGap * scaleX;
    const float boxH = heightOf(searchBox);
    const MapModel* model = editor_ ? &editor_->document().model() : nullptr;
    while (searchRows.size() < rowIds_.size()) {
        const size_t i = searchRows.size();
        auto made = eng::Sprite::create(getImg("sprt_search_box_option"));
        const float rowH = heightOf(made.get());
        eng::Vec2 at;
        if (i > 0) {
            at = searchRows.back()->getPosition() - eng::Vec2(0, rowGap + rowH);
            if (at.y + rowH / 2 < -static_cast<float>(windowHeight)) break;
        } else if (isPhone) {
            at = eng::Vec2(searchBox->getPositionX(),
                           searchBox->getPositionY() - rowH / 2 - boxH / 2 - rowGap);
        } else {
            // The box lies on the bar, which may be wider than the window.
            at =
                eng::Vec2(searchBox->getPositionX() - (widthOf(topBar) - static_cast<float>(windowWidth)) / 2,
                          topBar->getPositionY() - heightOf(topBar) / 2 - boxH / 2 - rowGap);
        }
        eng::Sprite* row = addChild(std::move(made));
        row->setTag(static_cast<int>(i));
        row->setPosition(at);
        const MapRecord* record = model ? model->find(rowIds_[i]) : nullptr;
        const std::string title = record ? title_search::shownTitle(record->title) : std::string();
        eng::Label* label = row->addChild(
            eng::Label::createWithSystemFont(AppManager::getSubString(title, kSearchRowBytes),
                                             app->textures.primaryFont, kRowFontSize * fontScale));
        label->setColor(kRowTextColor);
        label->setPosition(widthOf(row) / 2, rowH / 2);
        searchRows.push_back(row);
    }
}

void HUD::removeExistingSearchTextMenu() {
    rowIds_.clear();
    if (searchRows.empty()) return;
    for (eng::Sprite* row : searchRows) row->removeFromParent();
    searchRows.clear();
    searchRowsShown = false;
}

void HUD::dropStaleSearchRows() {
    if (!editor_) return;
    for (int id : rowIds_) {
        if (!editor_->searchResultNode(id)) {
            endSearch();
            removeExistingSearchTextMenu();
            return;
        }
    }
}

bool HUD::isTouchedSearchBtn(eng::Vec2 point, bool pick) {
    const eng::Vec2 local = convertToNodeSpace(point);
    for (eng::Sprite* row : searchRows) {
        if (!row->getBoundingBox().containsPoint(local)) continue;
        if (pick) searchMenuBtnClicked(row);
        return true;
    }
    return false;
}

void HUD::moveSearchBtnsWithDiff(float dy) {
    if (searchRows.empty()) return;
    const float rowH = heightOf(searchRows.front());
    if (dy < 0) {
        // The first row may come down to just below where it was listed, not further.
        const float lowest =
            isPhone ? searchBox->getPositionY() - kPhoneFirstRowLimit * rowH
                    : topBar->getPositionY() - heightOf(topBar) / 2 - heightOf(searchBox) / 2 - kRowsSlack;
        if (searchRows.front()->getPositionY() + dy < lowest) return;
    } else {
        // The last result's row, built or not.
        const float anchor = isPhone ? searchBox->getPositionY() : topBar->getPositionY();
        const float lastY = searchRows.front()->getPositionY() -
                            static_cast<float>(rowIds_.size() - 1) * (kRowGap * scaleX + rowH);
        if (lastY + dy > anchor - kLastRowLimit) return;
    }
    for (eng::Sprite* row : searchRows) row->setPositionY(row->getPositionY() + dy);
    addSearchRowsInView();
}

void HUD::searchMenuBtnClicked(eng::Sprite* row) {
    if (!row) return;
    for (eng::Sprite* r : searchRows) r->setColor(kRowColor);
    row->setColor(kPickedRowColor);
    const int index = row->getTag();
    if (index < 0 || static_cast<size_t>(index) >= rowIds_.size() || !editor_) return;
    // Found by its id: the node may have been plotted again since it was listed.
    SprtNode* node = editor_->searchResultNode(rowIds_[static_cast<size_t>(index)]);
    if (!node) {
        endSearch();
        removeExistingSearchTextMenu();
        return;
    }
    editor_->shiftNodeToCenter(node);
    editor_->checkIfNodeCollapsed(node->parent);
    AppManager::sharedAppManager()->track_GA_eventWithCategory(kCategory, "Search Option click", "");
}
