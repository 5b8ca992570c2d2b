/*
 * Runs the node search of the tree: takes text from an input box, marks the nodes whose titles
 * match and points to those off the screen. A text change goes through textBoxChanged to
 * searchNodeWithName, which rebuilds searchResults from empty, then sets the arrows and redraws
 * the lines. Return leads to close_keyboard, which does no search itself and judges by the results
 * already there. Opening, typing and resetting share searchText, where the localized placeholder
 * stands for no search.
 */
#include "engine/Label.h"
#include "engine/MenuItemImage.h"
#include "engine/MessageBox.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"
#include "startree/StarTree.h"
#include "startree/StarTreeColors.h"
#include "startree/StarTreeNode.h"
#include "startree/StarTreeText.h"

namespace sc = star_colors;

namespace {
constexpr const char* kInputBackground = "Icon.png";
constexpr const char* kNoMatchText =
    "The node you are trying to search is not available. Try seaching another node.";
constexpr const char* kNoMatchTitle = "No Match Found";
constexpr float kArrowOut = 0.3f, kArrowBack = 0.2f;  // seconds
constexpr float kArrowRest = 1.4f;                    // the arrow's home lies size / this in from the edge
}  // namespace

// --- the search text box ---

void StarTree::plotSearchInput() {
    AppManager* app = AppManager::sharedAppManager();
    const float height = (app->metrics.isPhone ? kSearchInputHeightPhone : kSearchInputHeight) * scaleY;
    auto background = eng::Scale9Sprite::create(kInputBackground);
    searchInput = eng::TextBox::create(eng::Size(screenWidth, height), background);
    searchInput->setPosition(screenWidth / 2, screenHeight + kSearchInputParking * scaleY);
    // The box reports typing and return through this delegate; without it no search would run. The
    // box has opacity 0, and searchLabel is given the typed text as well, cut to searchLabelLimit.
    searchInput->setDelegate(this);
    searchInput->setFontColor(eng::Color3B::black());
    searchInput->setPlaceholderFontColor(eng::Color3B::black());
    searchInput->setOpacity(0);
    searchInput->setReturnType(eng::TextBox::ReturnType::DONE);
    searchInput->setInputFlag(eng::TextBox::InputFlag::INITIAL_CAPS_SENTENCE);
    searchInput->setInputMode(eng::TextBox::InputMode::SINGLE_LINE);
    addChild(searchInput, kSearchInputZOrder);
}

bool StarTree::isSearchOpen() const {
    return searchInput && searchInput->isEditing();
}

void StarTree::activateSearch(eng::Ref*) {
    AppManager* app = AppManager::sharedAppManager();
    if (searchBox) searchBox->setVisible(true);
    if (openSearchButton) openSearchButton->setVisible(false);
    hideNodeDetails();
    // Text left from an earlier search is put back for further editing. Only a fresh start, with
    // the placeholder still in searchText, opens empty and switches to the search colours.
    if (searchText != Gateway().getLocalizedString(kPlaceholder)) {
        open_keyboard(searchText);
    } else {
        open_keyboard("");
        if (rootNode) rootNode->setColor(sc::kSearchRootColor);
        changeTheme(sc::kThemeSearch);
    }
    app->track_GA_eventWithCategory(kCategory, "Search Activated", "");
}

void StarTree::open_keyboard(const std::string& text) {
    if (searchInput) {
        searchInput->setText(text);
        searchInput->openKeyboard();
    }
    if (searchLabel) searchLabel->setString(AppManager::getSubString(text, searchLabelLimit));
    if (magnifier) magnifier->setVisible(false);
    if (closeSearchButton) closeSearchButton->setVisible(true);
}

void StarTree::textBoxChanged(const std::string& text) {
    searchText = text;
    if (searchLabel) searchLabel->setString(AppManager::getSubString(text, searchLabelLimit));
    searchNodeWithName(text);
}

// Empty text ends the search as the close button does. With text and at least one result nothing
// happens here, so the hits and arrows stay after the keyboard has gone.
void StarTree::close_keyboard(const std::string& text) {
    if (text.empty()) {
        resetSearch();
    } else if (searchResults.empty()) {
        Gateway g;
        eng::MessageBox::show(g.getLocalizedString(kNoMatchText), g.getLocalizedString(kNoMatchTitle));
    }
}

void StarTree::resetSearch() {
    if (searchBox) searchBox->setVisible(false);
    if (openSearchButton) openSearchButton->setVisible(true);
    searchText.clear();
    hideAllArrow();
    searchResults.clear();
    // Undoes the switch to the search theme made by activateSearch.
    changeTheme(chosenTheme);
    if (rootNode) rootNode->setColor(sc::kRootColor);
    // Must be the placeholder and not empty: activateSearch compares against it, and an empty
    // string would count as a search to resume.
    searchText = Gateway().getLocalizedString(kPlaceholder);
    if (searchLabel) searchLabel->setString(AppManager::getSubString(searchText, searchLabelLimit));
    if (magnifier) magnifier->setVisible(true);
    if (closeSearchButton) closeSearchButton->setVisible(false);
}

void StarTree::closeSearchClicked(eng::Ref*) {
    if (isSearchOpen()) {
        // The keyboard goes first; its return must not start a second reset.
        searchInput->setDelegate(nullptr);
        searchInput->pressReturn();
        searchInput->setDelegate(this);
        // With the delegate off, editBoxReturn is not called to park the box, so it is done here.
        searchInput->setPositionY(screenHeight + kSearchInputParking * scaleY);
    }
    resetSearch();
}

void StarTree::editBoxEditingDidBegin(eng::TextBox* box) {
    box->setPositionY(screenHeight / 2 - kSearchInputRaise * scaleY);
}

void StarTree::editBoxTextChanged(eng::TextBox*, const std::string& text) {
    textBoxChanged(text);
}

void StarTree::editBoxReturn(eng::TextBox* box) {
    box->setPositionY(screenHeight + kSearchInputParking * scaleY);
    close_keyboard(box->getText());
}

// --- finding nodes ---

void StarTree::searchNodeWithName(const std::string& text) {
    searchResults.clear();
    // Comes before the matching, so that the hit colour is set last. It runs for empty text too,
    // which leaves no results and no arrows.
    changeTheme(theme);
    if (!text.empty()) {
        const std::string needle = star_text::lowerAscii(text);
        std::vector<StarTreeNode*> hits;
        for (const auto& ref : nodes) {
            // A match can add two entries: the node, then a visible ancestor standing in for it.
            // With 3 results so far, the node lands at index 3 and the ancestor at 4; index 3 is
            // read, so only the node itself is raised.
            const size_t first = searchResults.size();
            if (ref.get() != rootNode && recurssiveSearchForText(ref->title, needle, ref.get()))
                hits.push_back(searchResults[first]);
        }
        raiseNodes(hits);
    }
    // The arrows read where the hits are (a big tree's far sprites are not kept up to date).
    if (nearOnly() && pass_.size() == nodes.size()) {
        // passIndex is used as an index only when the pass has as many entries as there are nodes.
        for (StarTreeNode* n : searchResults) syncSprite(static_cast<size_t>(n->passIndex));
    }
    chkIfSearchedNodeIsOut();
    drawLines();
}

bool StarTree::recurssiveSearchForText(const std::string& title, const std::string& needle,
                                       StarTreeNode* node) {
    if (node == nullptr || !star_text::matchesWordStart(title, needle)) return false;
    node->setColor(sc::kHitColor);
    feedSearchLinkedNodes(node);
    searchResults.push_back(node);  // raised with the other hits when the search ends
    if (chkIfNodeIsCollapsedOnSearch(node)) chkForParentNodeForVisibilityOnSearch(node);
    return true;
}

// Marks the node and its ancestors up to the root; the walk ends at the root's null parent, and
// after as many steps as there are nodes (parents taken from stored rows could form a loop).
void StarTree::feedSearchLinkedNodes(StarTreeNode* node) {
    size_t steps = 0;
    for (StarTreeNode* n = node; n != nullptr && steps <= nodes.size(); n = n->parent, ++steps) {
        n->onSearchPath = true;
    }
}

bool StarTree::chkIfNodeIsCollapsedOnSearch(StarTreeNode* node) const {
    return node != nullptr && !node->isVisible();
}

// Lets a hit inside a collapsed branch show through its nearest visible ancestor. If C matches
// under hidden B under visible A, the walk starts at B, stops at A and colours A.
void StarTree::chkForParentNodeForVisibilityOnSearch(StarTreeNode* node) {
    size_t steps = 0;
    StarTreeNode* n = node ? node->parent : nullptr;
    while (n != nullptr && !n->isVisible() && steps++ <= nodes.size()) n = n->parent;
    // The walk can also end without a visible node: at a null parent, or on a hidden one when the
    // step limit runs out.
    if (n == nullptr || !n->isVisible()) return;
    // Several hidden hits can share one ancestor; the flag lets only the first of them add it.
    if (!n->holdsHiddenMatch) searchResults.push_back(n);
    n->holdsHiddenMatch = true;
    n->setColor(sc::kHitColor);
}

// --- off-screen arrows ---

void StarTree::plotArrows() {
    // One image serves two opposite sides, flipped by the scale of -1 for the second.
    auto make = [this](const char* image, bool turned) {
        auto s = eng::Sprite::create(getImg(image));
        if (turned) s->setScale(-1);
        s->setOpacity(kArrowOpacity);
        return addChild(s, kArrowZOrder);
    };
    // Each arrow swings between out and home without end and is only hidden, never stopped. The
    // first move goes to out, so an arrow that starts there, as left and right do, waits 0.3 s
    // before its first move.
    auto loop = [](eng::Sprite* s, eng::Vec2 start, eng::Vec2 out, eng::Vec2 home) {
        s->setPosition(start);
        s->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::MoveTo::create(kArrowOut, out), eng::MoveTo::create(kArrowBack, home)})));
        s->setVisible(false);
    };
    arrowTop = make("arrow_YAxis", false);
    arrowBottom = make("arrow_YAxis", true);
    arrowLeft = make("arrow_XAxis", true);
    arrowRight = make("arrow_XAxis", false);
    const float yh = arrowTop->getContentSize().height, xw = arrowLeft->getContentSize().width;
    const float x = screenWidth / 2, y = screenHeight / 2;
    // Home is further in than the outer point: an arrow 70 high rests 50 from the edge and moves
    // out to 35.
    const eng::Vec2 topHome(x, screenHeight - yh / kArrowRest), bottomHome(x, yh / kArrowRest);
    loop(arrowTop, topHome, {x, screenHeight - yh / 2}, topHome);
    loop(arrowBottom, bottomHome, {x, yh / 2}, bottomHome);
    loop(arrowLeft, {xw / 2, y}, {xw / 2, y}, {xw / kArrowRest, y});
    loop(arrowRight, {screenWidth - xw / 2, y}, {screenWidth - xw / 2, y},
         {screenWidth - xw / kArrowRest, y});
}

void StarTree::chkIfSearchedNodeIsOut() {
    hideAllArrow();
    // plotArrows sets all four arrows together, so testing one is enough.
    if (arrowTop == nullptr) return;
    for (StarTreeNode* node : searchResults) {
        if (!node->isVisible()) continue;
        const eng::Vec2 p = node->getPosition();
        // A node lights at most one arrow, the first still hidden in the order bottom, left, top,
        // right. For two nodes at (-5, -5) the first lights the bottom arrow and the second the
        // left one. y grows upwards, so below 0 is past the bottom.
        if (!arrowBottom->isVisible() && p.y < 0) {
            arrowBottom->setVisible(true);
        } else if (!arrowLeft->isVisible() && p.x < 0) {
            arrowLeft->setVisible(true);
        } else if (!arrowTop->isVisible() && p.y > screenHeight) {
            arrowTop->setVisible(true);
        } else if (!arrowRight->isVisible() && p.x > screenWidth) {
            arrowRight->setVisible(true);
        }
    }
}

void StarTree::hideAllArrow() {
    for (eng::Sprite* a : {arrowTop, arrowBottom, arrowLeft, arrowRight}) {
        if (a) a->setVisible(false);
    }
}
