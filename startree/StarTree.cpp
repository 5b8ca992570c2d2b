/*
 * Starts the Star Tree layer and answers lookups about its nodes. The constructor runs the whole
 * start-up, which loads textures, builds the canvas and the nodes, then lays the panels and the
 * theme over them. The lookups rest on maps filled by indexNode as nodes are built; they hold
 * plain pointers to nodes owned by the nodes list, so list and maps must be emptied together, as
 * removeAllNodes does.
 */
#include "startree/StarTree.h"

#include <unordered_set>

#include "editor/HelloWorld.h"
#include "engine/DrawNode.h"
#include "engine/LayerColor.h"
#include "engine/Node.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "shell/AppManager.h"
#include "startree/StarTreeLines.h"
#include "startree/StarTreeNode.h"
#include "startree/StarTreeSpriteCache.h"

StarTree::StarTree(HelloWorld* editor_) : editor(editor_) {
    start();
}

StarTree::~StarTree() {
    AppManager* app = AppManager::sharedAppManager();
    // A newer view may have registered itself meanwhile, so the entry is cleared just when it
    // still names this one.
    if (app->screens.starTree == this) app->screens.starTree = nullptr;
    if (searchInput) searchInput->setDelegate(nullptr);
    // The draw list captures this view, so a canvas that outlives it must not keep the callback.
    if (treeLayer) treeLayer->setDrawList(nullptr);
}

eng::RefPtr<StarTree> StarTree::create(HelloWorld* editor) {
    return eng::makeRef<StarTree>(editor);
}

std::string StarTree::getImg(const std::string& name) {
    return AppManager::sharedAppManager()->getImg(name);
}

// The order matters. Textures are loaded before plotNodes, which hands them to the nodes;
// checkToCreateDB comes before it too, as the map may be read from the store. The scales and
// searchText must be set before plotHUD, which uses them for positions and for the search label.
// changeTheme follows plotHUD because that also plots the theme panel.
void StarTree::start() {
    AppManager* app = AppManager::sharedAppManager();
    if (editor) {
        baseRadius = editor->baseChildDistance;
    } else {
        baseRadius =
            (app->metrics.isPhone ? HelloWorld::kChildDistancePhone : HelloWorld::kChildDistanceTablet) *
            app->metrics.layoutScaleX;
    }
    screenWidth = static_cast<float>(app->metrics.windowWidth);
    screenHeight = static_cast<float>(app->metrics.windowHeight);
    const auto grey = static_cast<uint8_t>(greyLevel);
    backgroundLayer =
        addChild(eng::LayerColor::create(eng::Color4B{grey, grey, grey, 255}, screenWidth, screenHeight), 0);

    eng::TextureCache* cache = eng::TextureCache::getInstance();
    nodeTexture_ = cache->addImage(getImg("sprt_node"));
    collapseTexture_ = cache->addImage(getImg("btn_node_collapse"));
    expandTexture_ = cache->addImage(getImg("btn_node_expand"));
    pictures_ = std::make_shared<StarTreeSpriteCache>();

    app->track_GA_eventWithCategory(kCategory, "Opened", "");
    theme = chosenTheme = 0;
    zCounter = 1;
    autoMoving = detailsOpen = false;

    app->session.plotTarget = 0;
    app->checkToCreateDB();
    app->screens.starTree = this;

    scaleX = app->metrics.layoutScaleX;
    scaleY = app->metrics.layoutScaleY;
    touchNow = touchPrev = rootAtTouchStart = eng::Vec2(screenWidth / 2, screenHeight / 2);

    searchText = kPlaceholder;
    plotSearchInput();
    addTouch_Event();

    auto canvas = StarTreeCanvas::create();
    canvas->setDrawList([this](const eng::Rect& view) { return drawList(view); });
    treeLayer = addChild(canvas, kTreeZOrder);
    linesDrawNode = treeLayer->addChild(StarTreeLines::create(), 0);

    plotNodes();
    plotHUD();
    plotArrows();
    plotNodeDetailPopup();
    changeTheme(theme);

    if (app->session.treeShown && (app->session.mapType == 1 || app->session.mapType == 2))
        chkToCollapseNodes();
    plotShareCaptions();
    if (editor && editor->busyShown) editor->hideWaitingPopup();
}

StarTreeNode::Textures StarTree::textures() const {
    return {nodeTexture_.get(), collapseTexture_.get(), expandTexture_.get(), pictures_};
}

// --- lookups ---

void StarTree::indexNode(StarTreeNode* node) {
    // emplace keeps the first node of a repeated id, while childrenOf_ still lists each of them.
    // rootNode must be set before the root is indexed, or the root would be listed as a child of
    // its own parentId.
    byId_.emplace(node->nodeId, node);
    if (node != rootNode) childrenOf_[node->parentId].push_back(node);
}

void StarTree::clearIndexes() {
    builtFromModel_ = false;
    byId_.clear();
    byHierarchyId_.clear();
    childrenOf_.clear();
}

int StarTree::getNoOfChildrenForNodeID(int id) const {
    const auto it = childrenOf_.find(id);
    return it == childrenOf_.end() ? 0 : static_cast<int>(it->second.size());
}

StarTreeNode* StarTree::getParentWithID(int id) const {
    const auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

int StarTree::getParentIDWithHirarchyStr(const std::string& hierarchyId) const {
    if (builtFromModel_) return nodeIdAtHierarchyId(hierarchyId);
    const auto it = byHierarchyId_.find(hierarchyId);
    return it == byHierarchyId_.end() ? 0 : it->second->nodeId;
}

// "1", then the place among the siblings, from 1, of each node on the way down.
int StarTree::nodeIdAtHierarchyId(const std::string& hierarchyId) const {
    // Zero stands for not found. Example: "1.3.2" starts at the root, takes its third child
    // (kids[2]), then that node's second child (kids[1]), and returns that id; "1" alone returns
    // the root's.
    if (rootNode == nullptr || hierarchyId.empty() || hierarchyId[0] != '1') return 0;
    const StarTreeNode* at = rootNode;
    size_t pos = 1;
    while (pos < hierarchyId.size()) {
        if (hierarchyId[pos] != '.') return 0;
        size_t end = pos + 1, index = 0;
        // Reads at most nine digits, so index cannot overflow. A tenth digit stops the loop short
        // of a dot, and the check below rejects the text, as it does "1." with no digits.
        while (end < hierarchyId.size() && hierarchyId[end] >= '0' && hierarchyId[end] <= '9' &&
               end - pos <= 9)
            index = index * 10 + static_cast<size_t>(hierarchyId[end++] - '0');
        if (end == pos + 1 || (end < hierarchyId.size() && hierarchyId[end] != '.')) return 0;
        const auto kids = childrenOf_.find(at->nodeId);
        if (kids == childrenOf_.end() || index == 0 || index > kids->second.size()) return 0;
        at = kids->second[index - 1];
        pos = end;
    }
    return at->nodeId;
}

StarTreeNode* StarTree::parentFor(StarTreeNode* node) const {
    if (node == nullptr || node == rootNode) return nullptr;
    StarTreeNode* p = getParentWithID(node->parentId);
    return p == nullptr || p == node ? rootNode : p;
}

int StarTree::placeInList(const StarTreeNode* node) const {
    const int i = node->passIndex;
    const bool listed =
        i >= 0 && static_cast<size_t>(i) < nodes.size() && nodes[static_cast<size_t>(i)].get() == node;
    return listed ? i : -1;
}

std::vector<StarTreeNode*> StarTree::getAllChildrenOfNode_ScrrenArray(int id) {
    subtreeNodes.clear();
    // The touched node goes first whatever id is asked for, and the walk does not add it a second
    // time.
    if (touchedNode) subtreeNodes.push_back(touchedNode);
    feedAllChildrenInArray(id);
    return subtreeNodes;
}

// Depth first like a recursion, with its own stack so that a long chain cannot exhaust the call
// stack; a node already collected is not entered again (repeated ids cannot loop).
void StarTree::feedAllChildrenInArray(int id) {
    // Collected nodes are marked by their place in the list (a set of pointers for any without one).
    std::vector<char> placed(nodes.size(), 0);
    std::unordered_set<const StarTreeNode*> others;
    // True the first time a node is seen, false after that.
    auto mark = [&](const StarTreeNode* n) {
        const int i = placeInList(n);
        if (i >= 0) {
            const bool fresh = placed[static_cast<size_t>(i)] == 0;
            placed[static_cast<size_t>(i)] = 1;
            return fresh;
        }
        return others.insert(n).second;
    };
    for (StarTreeNode* n : subtreeNodes) mark(n);
    struct Frame {
        const std::vector<StarTreeNode*>* children;
        size_t next;
    };
    std::vector<Frame> stack;
    auto push = [&](int parentId) {
        const auto it = childrenOf_.find(parentId);
        if (it != childrenOf_.end()) stack.push_back({&it->second, 0});
    };
    push(id);
    while (!stack.empty()) {
        // f refers into the stack, so next is advanced before push, which may reallocate the
        // stack; f must not be used after it. With 2 and 3 under 1, and 4 under 2, a walk from 1
        // collects 2, 4, 3.
        Frame& f = stack.back();
        if (f.next >= f.children->size()) {
            stack.pop_back();
            continue;
        }
        StarTreeNode* child = (*f.children)[f.next++];
        if (!mark(child)) continue;
        subtreeNodes.push_back(child);
        push(child->nodeId);
    }
}
