#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/MessageBox.h"
#include "map/TitleSearch.h"
#include "platform/Gateway.h"
#include "ui/HUD.h"

namespace {
constexpr const char* kNoMatchText =
    "The node you are trying to search is not available. Try seaching another node.";
constexpr const char* kNoMatchTitle = "No Match Found";
}  // namespace

// --- search ---

std::string HelloWorld::lowerAscii(std::string_view text) {
    return title_search::lowerAscii(text);
}

bool HelloWorld::titleMatchesQuery(std::string_view title, std::string_view query) {
    return title_search::matchesWordStart(title, query);
}

bool HelloWorld::recurssiveSearchForText(const std::string& title, const std::string& query, SprtNode* node) {
    if (!titleMatchesQuery(title, query)) return false;
    searchResults.emplace_back(node);
    return true;
}

void HelloWorld::searchTextChanged(const std::string& text) {
    if (hud) hud->setSearchStr(text);
    // Matches are not emphasised on the canvas: every node keeps its opacity.
    const std::string query = lowerAscii(text);
    searchResults.clear();
    if (!text.empty()) {
        for (const auto& n : allNodes) {
            // A cut node is hidden until it is pasted; it cannot be shown as a result.
            if (!n->isAlive || n->isCut) continue;
            recurssiveSearchForText(n->title, query, n.get());
        }
    }
    if (hud) hud->showSearchedNodeMenu(searchResults);
}

void HelloWorld::searchTextCommitted(const std::string& text) {
    if (!hud) return;
    // The results belong to the text last typed; a platform keyboard may hand over another.
    if (text != hud->searchStr) searchTextChanged(text);
    if (text.empty()) {
        hud->endSearch();
    } else if (searchResults.empty()) {
        Gateway gateway;
        eng::MessageBox::show(gateway.getLocalizedString(kNoMatchText),
                              gateway.getLocalizedString(kNoMatchTitle));
        hud->endSearch();
    } else if (searchResults.size() == 1 && !hud->searchRows.empty()) {
        hud->searchMenuBtnClicked(hud->searchRows.front());
    }
}
