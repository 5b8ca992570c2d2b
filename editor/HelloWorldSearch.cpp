#include <vector>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/MessageBox.h"
#include "map/MapDocument.h"
#include "map/TitleSearch.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"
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

bool HelloWorld::recurssiveSearchForText(std::string_view title, std::string_view query, int nodeId) {
    if (!titleMatchesQuery(title, query)) return false;
    searchResults.push_back(nodeId);
    return true;
}

TitleSearchIndex& HelloWorld::searchIndex() {
    // An import leaves the model to be read again at its first use.
    MapDocument& doc = openedDocument();
    if (!searchIndex_) {
        searchIndex_ = std::make_unique<TitleSearchIndex>();
        doc.model().addObserver(searchIndex_.get());
    }
    // The model keeps no order across its branches, and the results come in allNodes order:
    // the index is built from the canvas's ids. Nodes added since must be the last on the
    // canvas, as new nodes are; after an undo the map is plotted again in its stored order,
    // which is built anew.
    TitleSearchIndex& index = *searchIndex_;
    const std::vector<int>& added = index.addedSinceSync();
    bool inStep = !index.isStale() && added.size() <= allNodes.size() &&
                  searchIndexedNodes_ + added.size() == allNodes.size() + index.removedSinceSync();
    for (size_t k = 0; inStep && k < added.size(); ++k)
        inStep = allNodes[allNodes.size() - added.size() + k]->nodeId == added[k];
    if (!inStep) {
        std::vector<int> order;
        order.reserve(allNodes.size());
        for (const auto& n : allNodes) {
            if (n->isAlive) order.push_back(n->nodeId);
        }
        index.rebuild(doc.model(), order);
    }
    index.sync();
    searchIndexedNodes_ = allNodes.size();
    return *searchIndex_;
}

SprtNode* HelloWorld::searchResultNode(int nodeId) {
    SprtNode* node = getNodeWithID(nodeId);  // the last node when none has the id
    // Deleted, cut and waiting to be pasted, or no longer on the canvas.
    if (!node || node->nodeId != nodeId || !node->isAlive || node->isCut || !node->getParent())
        return nullptr;
    return node;
}

void HelloWorld::searchTextChanged(const std::string& text) {
    if (hud) hud->setSearchStr(text);
    // Matches are not emphasised on the canvas: every node keeps its opacity.
    const std::string query = lowerAscii(text);
    searchResults.clear();
    if (!text.empty()) {
        searchResults = searchIndex().find(query);
        // A cut node is hidden until it is pasted; it cannot be shown as a result.
        const AppManager* app = AppManager::sharedAppManager();
        if (app->session.clipboardFull && app->session.clipboardOp == kClipboardCut) {
            std::erase_if(searchResults, [this](int id) {
                const SprtNode* n = getNodeWithID(id);
                return n && n->nodeId == id && n->isCut;
            });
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
