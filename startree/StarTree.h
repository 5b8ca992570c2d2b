#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/TextBox.h"
#include "engine/Touch.h"
#include "engine/Types.h"
#include "startree/StarTreeCanvas.h"
#include "startree/StarTreeNode.h"

namespace eng {
class DrawNode;
class Label;
class LayerColor;
class Menu;
class MenuItemImage;
class Sprite;
class Texture2D;
}  // namespace eng

class HelloWorld;
class MapModel;
class StarTreeNode;
class StarTreeSpriteCache;

// The radial view of the open map, laid over the editor: the root at the centre, each node's
// children fanned out around it, sizes and distances shrinking away from the screen centre as
// the root is dragged (a fisheye). It folds branches, shows a node's details, searches titles
// and has six themes of its own.
//
// Member definitions by capability: StarTree.cpp (start-up, lookups, leaving), StarTreeModel.cpp
// (building the nodes from the open map's model), StarTreeLayout.cpp (building nodes from a
// hierarchy text, the layout pass), StarTreeFisheye.cpp (fisheye pass, lines), StarTreeThemes.cpp
// (themes and their panel), StarTreeTouch.cpp (touches, folding, highlighting, the centring
// move), StarTreeDetails.cpp (details panel and menu bar), StarTreeSearch.cpp (search and
// off-screen arrows), StarTreeShare.cpp (the share picture).
class StarTree : public eng::Layer, public eng::TextBoxDelegate {
public:
    // --- fixed values ---
    static constexpr int kTreeZOrder = 1;  // the nodes' own container, below every panel
    static constexpr int kMenuZOrder = 2000;
    static constexpr int kPanelZOrder = 2000;
    static constexpr int kArrowZOrder = 20000;
    static constexpr int kThemePanelZOrder = 20000;
    static constexpr int kSearchInputZOrder = 20001;
    static constexpr int kModeRadial = 1;  // viewKind of the editor's Star Tree button
    static constexpr int kModeCounting = 2;
    static constexpr float kCentreMoveSeconds = 0.7f;
    static constexpr float kCentreStopSeconds = 0.75f;
    static constexpr float kCentreTick = 0.01f;
    static constexpr uint8_t kFull = 255, kFaded = 60, kDimmedButton = 50, kArrowOpacity = 170;
    static constexpr float kSearchInputHeight = 30, kSearchInputHeightPhone = 50;  // times scaleY
    static constexpr float kSearchInputParking = 400;                              // times scaleY
    static constexpr float kSearchInputRaise = 30;                                 // times scaleY
    static constexpr const char* kCategory = "Star Tree";
    static constexpr const char* kPlaceholder = "Search node here";
    static constexpr const char* kShareFile = "Arborix_FB";

    explicit StarTree(HelloWorld* editor);
    ~StarTree() override;
    static eng::RefPtr<StarTree> create(HelloWorld* editor);

    // --- state ---
    HelloWorld* editor = nullptr;                  // the editor this view lies on; it outlives the view
    std::vector<eng::RefPtr<StarTreeNode>> nodes;  // record order, root first
    StarTreeNode* rootNode = nullptr;
    StarTreeNode* touchedNode = nullptr;
    std::vector<std::string> records;
    std::vector<StarTreeNode*> toCollapse;
    std::vector<StarTreeNode*> subtreeNodes;
    std::vector<StarTreeNode*> searchResults;
    eng::LayerColor* backgroundLayer = nullptr;
    StarTreeCanvas* treeLayer = nullptr;  // holds the lines and the nodes
    eng::DrawNode* linesDrawNode = nullptr;
    float screenWidth = 0, screenHeight = 0;
    float scaleX = 1, scaleY = 1;
    float baseRadius = 320;
    int greyLevel = 230;
    int theme = 0, chosenTheme = 0;
    int zCounter = 1;
    int recordIndex = 0;
    eng::Vec2 touchStart, touchNow, touchPrev, rootAtTouchStart, touchEnd;
    bool autoMoving = false;
    bool detailsOpen = false;
    bool themePanelOpen = false;
    bool leaving = false;
    // Trees of at least this many nodes keep only the sprites near the window up to date on each
    // pass, and draw only those (see moveNodes); smaller ones update and visit every node.
    size_t nearOnlyFrom = 2000;

    // Details panel.
    eng::Sprite* detailsPanel = nullptr;
    eng::Label* detailsTitle = nullptr;
    eng::MenuItemImage *noteButton = nullptr, *linkButton = nullptr;
    eng::Sprite* noteView = nullptr;
    eng::Label* noteText = nullptr;
    std::string currentNote, currentLink;

    // Menu bar.
    eng::Menu* menu = nullptr;
    eng::Menu* closeSearchMenu = nullptr;
    eng::MenuItemImage *backButton = nullptr, *themeButton = nullptr, *centreButton = nullptr,
                       *searchBox = nullptr, *openSearchButton = nullptr, *closeSearchButton = nullptr,
                       *shareButton = nullptr;
    eng::Sprite* magnifier = nullptr;

    // Search.
    std::string searchText;
    int searchLabelLimit = 25;
    eng::Label* searchLabel = nullptr;
    eng::RefPtr<eng::TextBox> searchInput;
    eng::Sprite *arrowTop = nullptr, *arrowBottom = nullptr, *arrowLeft = nullptr, *arrowRight = nullptr;

    // Themes and sharing.
    eng::Sprite* themePanel = nullptr;
    eng::Label *shareTitle = nullptr, *shareCredit = nullptr;

    std::string getImg(const std::string& name);

    // --- building from the map (StarTreeModel.cpp) ---
    // From the editor's model; for a map opened straight as a Star Tree, from a model read from
    // the store here.
    void plotNodes();
    // One node per record of order (ids of model, parents first, root first). With storedIds the
    // nodes keep the records' ids and levels; otherwise they are numbered in order, as the
    // records of a hierarchy text are, with their hierarchy ids (stored nodes have none but the
    // root's). Lookups by hierarchy id walk the children, which follow the model's order, instead
    // of an index of strings. Ends with the layout pass.
    void plotNodesFromModel(const MapModel& model, const std::vector<int>& order, bool storedIds);

    // --- building from a hierarchy text (StarTreeLayout.cpp) ---
    void plotNodesFromCSVData(const std::string& text);
    void getRecordFromCSVStr(const std::string& text);
    void plotNodesFromCSVRecords();
    void plotNode(const std::string& title, float x, float y, int nodeId, int parentId, int colorId,
                  int level, const std::string& note, const std::string& link);
    void adjustPositioningAfterPlottingNodes();

    // --- lookups (StarTree.cpp) ---
    int getNoOfChildrenForNodeID(int id) const;
    // The first node with this id; null when there is none.
    StarTreeNode* getParentWithID(int id) const;
    int getParentIDWithHirarchyStr(const std::string& hierarchyId) const;
    std::vector<StarTreeNode*> getAllChildrenOfNode_ScrrenArray(int id);
    void feedAllChildrenInArray(int id);
    // The node's parent for the passes: the node with its parentId, the root when that is
    // missing (or the node itself); null for the root.
    StarTreeNode* parentFor(StarTreeNode* node) const;
    // The node's place in `nodes` (its passIndex, while that still names it); -1 without one.
    int placeInList(const StarTreeNode* node) const;

    // --- fisheye and lines (StarTreeFisheye.cpp) ---
    void moveNodes();
    // The mouse wheel: the root moves by delta, as a drag that began on it would move it.
    void scrollTree(eng::Vec2 delta);
    void drawLines();
    void drawLineForNode(StarTreeNode* node);
    // Raises the nodes above every other node, the first lowest, as giving each the next
    // zCounter in turn would.
    void raiseNodes(const std::vector<StarTreeNode*>& raised);

    // --- themes (StarTreeThemes.cpp) ---
    eng::Color3B getCCC3(int id) const;
    eng::Color4F getColorWithID(int id) const;
    void changeTheme(int t);
    void plotThemeAssets();
    void showThemeBtnClicked(eng::Ref* sender);
    void showThemes();
    void hideThemes();
    void changeThemeBtnClicked(eng::Ref* sender);

    // --- touches, folding, centring (StarTreeTouch.cpp) ---
    void addTouch_Event();
    void removeTouch_Event();
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    bool isNodeTouched(eng::Vec2 point);
    void chkForNodeClicked();
    void collapse_expand_child_node_INIT(StarTreeNode* node);
    void collapse_expand_child_node(int parentId, bool show);
    void chkToCollapseNodes();
    void setNodesOpacity(uint8_t alpha);
    void setOpacityOfChildNodes(StarTreeNode* node);
    void start_autoRootNodeMove(eng::Vec2 target);
    void rootNodeAutoMoving(float dt);
    void stop_autoRootNodeMove(float dt);
    void centerMapClicked(eng::Ref* sender);

    // --- details panel, menu bar, leaving (StarTreeDetails.cpp) ---
    void plotNodeDetailPopup();
    void openNodeDetails(StarTreeNode* node);
    void hideNodeDetails();
    void openNote(eng::Ref* sender);
    void openLink(eng::Ref* sender);
    void plotHUD();
    void gotoToMap(eng::Ref* sender);
    void removeAllNodes();
    void onExit() override;

    // --- search and arrows (StarTreeSearch.cpp) ---
    void plotSearchInput();
    void activateSearch(eng::Ref* sender);
    void open_keyboard(const std::string& text);
    void textBoxChanged(const std::string& text);
    void close_keyboard(const std::string& text);
    void resetSearch();
    void closeSearchClicked(eng::Ref* sender);
    void searchNodeWithName(const std::string& text);
    bool recurssiveSearchForText(const std::string& title, const std::string& needle, StarTreeNode* node);
    void feedSearchLinkedNodes(StarTreeNode* node);
    bool chkIfNodeIsCollapsedOnSearch(StarTreeNode* node) const;
    void chkForParentNodeForVisibilityOnSearch(StarTreeNode* node);
    bool isSearchOpen() const;
    void plotArrows();
    void chkIfSearchedNodeIsOut();
    void hideAllArrow();
    void editBoxEditingDidBegin(eng::TextBox* box) override;
    void editBoxTextChanged(eng::TextBox* box, const std::string& text) override;
    void editBoxReturn(eng::TextBox* box) override;

    // --- sharing (StarTreeShare.cpp) ---
    void plotShareCaptions();
    void shareImgOnFacebook(eng::Ref* sender);
    std::string getFBShareText() const;

private:
    void start();
    // Indexes of the lookups, kept while nodes are built: first node of each id and of each
    // hierarchy id, and each parent id's children in list order (the root left out).
    void indexNode(StarTreeNode* node);
    StarTreeNode::Textures textures() const;
    void clearIndexes();
    int nodeIdAtHierarchyId(const std::string& hierarchyId) const;
    std::unordered_map<int, StarTreeNode*> byId_;
    std::unordered_map<std::string, StarTreeNode*> byHierarchyId_;
    std::unordered_map<int, std::vector<StarTreeNode*>> childrenOf_;
    bool builtFromModel_ = false;  // the nodes came from a model: siblings in the model's order
    eng::RefPtr<eng::Texture2D> nodeTexture_, collapseTexture_, expandTexture_;
    std::shared_ptr<StarTreeSpriteCache> pictures_;
    eng::RefPtr<eng::EventListenerTouchOneByOne> touchListener_;

    // --- the fisheye pass's own copy of the tree (StarTreeFisheye.cpp) ---
    // Per node, by its place in nodes: the parent's place (-1: none), the direction and rho the
    // layout gave it, and where the last pass put it. A pass reads and writes only these; the
    // sprites follow for the nodes near the window (all of them in a small tree).
    struct PassNode {
        int parent = -1;
        float cosAngle = 0, sinAngle = 0, rho = 0;
        float x = 0, y = 0, scale = 1;
        bool near = false;  // its sprite was brought up to date by the last pass
    };
    void buildPass();
    bool nearOnly() const { return nodes.size() >= nearOnlyFrom; }
    // The window grown by a margin, and by the area the last frame showed.
    eng::Rect nearRect() const;
    bool isNear(const PassNode& p, const eng::Rect& r) const;
    void syncSprite(size_t i);
    void syncNearSprites(bool all);
    // Brings the sprites at the places in touched_ up to date (and the search hits, unless all).
    void syncTouched(bool all);
    // The lines node and the near nodes, in drawing order; null while every node is drawn.
    const std::vector<eng::Node*>* drawList(const eng::Rect& viewRect);
    void lineFor(size_t i, float width);
    float lineWidth() const;
    static bool reaches(const PassNode& n, const PassNode& p, const eng::Rect& r, float width);
    void drawLined(float width);
    std::vector<PassNode> pass_;
    std::vector<size_t> nearNodes_;  // places of the near nodes, in list order
    std::vector<size_t> touched_;    // places whose sprites a pass is about to bring up to date
    std::vector<size_t> lined_;      // places whose lines reach near the window, in list order
    std::vector<eng::Node*> drawList_;
    std::vector<size_t> byRank_;  // places of the nodes in the canvas's drawing order
    bool drawListStale_ = true, drawRankStale_ = true;
    eng::Rect shownRect_;  // what the last frame showed
    eng::Size nodeSize_;   // every node has the node image's size
};
