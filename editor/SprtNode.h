#pragma once

#include <string>
#include <vector>

#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace eng {
class Label;
class Menu;
class MenuItemImage;
class Ref;
}  // namespace eng

class HelloWorld;

// One node of the open map on the editor canvas: the node record and its pill (body, two caps,
// title), buttons, icon, picture and note panel. The node sprite itself is invisible and only
// gives the reference box; its children draw the pill.
class SprtNode : public eng::Sprite {
public:
    SprtNode(float x, float y, bool isRoot, int nodeId, int level, std::string title, std::string note,
             std::string link, int colorId, int iconId, std::string linkedIdsString, bool hasPicture = false);
    ~SprtNode() override;

    // --- record and tree ---
    int nodeId = 0;
    int parentId = 0;
    int level = 0;
    std::string title, note, link;
    // The node's number among its parent's children, as last numbered (when plotted, then by
    // each hierarchy text written); the root's is 1.
    int hierarchyNumber = 1;
    std::string linkedIdsString;
    int colorId = 0;
    int displayColorId = 0;
    int textureColorId = 0;
    int iconId = 0;
    int childCount = 0;
    int childSerial = 0;
    unsigned plotSerial = 0;     // grows with every node the editor plots: allNodes order
    bool listedShown = false;    // in the editor's list of shown nodes
    bool listedHidden = false;   // in the editor's list of nodes hidden with their look built
    bool listedChanged = false;  // in the editor's list of nodes changed since the cells were filed
    float storedX = 0, storedY = 0;
    float nodeWidth = 0;
    float dragOffsetX = 0, dragOffsetY = 0;
    int newNodeId = 0, newParentId = 0;
    SprtNode* parent = nullptr;                          // not owned; the root points to itself
    std::vector<SprtNode*> linkedNodes;                  // not owned
    std::vector<eng::MenuItemImage*> removeLinkButtons;  // children of this node
    std::vector<eng::Sprite*> linkArrows;                // children of this node
    eng::RefPtr<eng::Texture2D> imageTexture;

    // --- flags ---
    bool isRoot = false;
    bool isAlive = true;
    bool isShown = true;
    bool isCollapsed = false;
    bool buttonsShown = false;
    bool noteOpen = false;
    bool isAnimating = false;
    bool hasImage = false;
    bool noteViewBuilt = false;

    // --- copies of the application state ---
    int screenWidth = 0, screenHeight = 0;
    float scaleX = 1, scaleY = 1, fontScale = 2;

    // --- visual children (owned through the scene graph; null when not built) ---
    eng::Sprite* body = nullptr;
    eng::Sprite* rightCap = nullptr;
    eng::Sprite* leftCap = nullptr;
    eng::Sprite* highlight = nullptr;
    eng::Label* titleLabel = nullptr;
    eng::MenuItemImage* collapseButton = nullptr;
    eng::MenuItemImage* expandButton = nullptr;
    eng::MenuItemImage* noteButton = nullptr;
    eng::MenuItemImage* linkButton = nullptr;
    eng::Menu* buttonsMenu = nullptr;
    eng::Sprite* iconSprite = nullptr;
    eng::Sprite* picture = nullptr;
    eng::Sprite* pictureHolder = nullptr;
    eng::MenuItemImage* noteBackground = nullptr;
    eng::MenuItemImage* noteDeleteButton = nullptr;
    eng::Label* noteLabel = nullptr;
    eng::Sprite* noteMarker = nullptr;

    // --- the look, built when first needed ---
    // Off screen a node is its record and its place: the pill, title, buttons, icon, picture
    // and link markers are built the first time it is shown or its width is asked for (most
    // nodes of a big map are never on screen). The root and the Star Tree's nodes are built at
    // once.
    bool hasVisuals() const { return visualsBuilt_; }
    // Whether the node has a picture, shown or still in the store.
    bool hasPicture() const { return hasImage || (!visualsBuilt_ && hasStoredPicture_); }
    void ensureVisuals();
    // The pill's width, caps included; builds the look when it is not built yet.
    float width();
    // A width no smaller than the pill's, known without laying the title out.
    float widthBound() const;
    // The width of one cap of the pill.
    float capWidth() const;
    // Whether point lies strictly inside the pill's box when the pill is centred at centre. The
    // node is measured only when its widest box holds the point.
    bool pillHolds(eng::Vec2 centre, eng::Vec2 point);
    // Showing a node builds its look.
    void setVisible(bool visible) override;
    // Drops the look of a node off screen; it is built again when next shown. False (nothing
    // done) for the root and for a node in use: shown, selected, open, cut or moving.
    bool releaseVisuals();

    // --- construction and tree ---
    void assignParentNode(SprtNode* parentNode);
    void assignHierarchy();
    // The dotted hierarchy id ("1.2.1"): the numbers up the parent chain. Built when asked, so
    // that a node keeps one number, not the whole path (a deep tree costs memory in its nodes,
    // not in the square of its depth).
    std::string hierarchyId() const;
    void removeMe();

    // --- texts and look ---
    void plotLabel_Title();
    void updateTitle(std::string newTitle);
    void updateNote(std::string newNote);
    void updateLink(std::string newLink);
    void iconSelected(int newIconId);
    void plotIcon();
    void updateIconPosition();
    void changeTheme(int theme);
    void changeNodeTexture(int color);
    void changeNodeColor(int color);
    void lock();
    void unlock();
    void show_highlight();
    void hide_highlight();

    // --- buttons and visibility ---
    void plotButtons();
    // Builds the buttons if they are not there yet; false when the node has none (removed, or
    // in the Star Tree).
    bool ensureButtons();
    void setButtonVisibility(bool shown);
    void setVisibilityOfAttributes();
    void setVisibility(bool shown);
    void setEnability(bool enabled);
    void showHideLogPressOptions(bool show);
    void chkForOpenPopups();

    // --- collapse, note, link, picture ---
    void collapseNodes(eng::Ref* sender);
    void expandNodes(eng::Ref* sender);
    void openNote(eng::Ref* sender);
    void editNote(eng::Ref* sender);
    void deleteNote(eng::Ref* sender);
    void openLink(eng::Ref* sender);
    void plotDetailtextView();
    void showAssets_Notes();
    void hideAssets_Notes();
    void addImage();
    void removeImage();
    void changeImgTexture(float dt);
    void getImageFromDB(float dt);
    // Shows the picture the store now holds for the node (none: the picture goes).
    void showStoredPicture(bool stored);

    // --- animations ---
    void start_animation();
    void stop_animation();
    void animatonFinished();
    void assignBtnVisibilityAni(eng::MenuItemImage* button);

    // --- cross-links and their markers ---
    // Resolves the stored text once the whole map is plotted: ids of other nodes of the map
    // become links (repeats once); the text is rewritten and stored when that changed it.
    void feedInitialLinkedNodesArray(const std::string& ids);
    // Appends a link to other and stores the text; false (nothing done) when already linked.
    bool addLinkingNode(SprtNode* other);
    bool isLinkedTo(const SprtNode* other) const;
    std::vector<int> linkedIds() const;
    void updateLinkedIdsString();
    void addRemoveLinkButton(SprtNode* other);
    void setPositonOfRemoveLinkButton(int index);
    void moveRemoveLinkBtns();
    void setVisibilityOfRemoveBtns(bool shown);
    void setVisibilityOfArrows(bool shown);
    void removeLinkBtnClicked(eng::Ref* sender);
    // Removes the link of that button, stores the text and redraws the lines.
    void removeLinkBtn(eng::MenuItemImage* button);
    void removeLinkingNode(SprtNode* other);
    // Drops every link and marker without touching the stored text (the node is being deleted).
    void deleteAllLinks();

    std::string getImg(const std::string& name) const;

    // --- drag and drop, cut, copy and paste ---
    // Cut and waiting to be pasted: stays hidden, even when an ancestor is expanded.
    bool isCut = false;

private:
    static bool treeShown();
    // Puts body and caps textures on the pill.
    void applyTextures(eng::Texture2D* bodyTexture, eng::Texture2D* capTexture);
    static eng::Texture2D* preloaded(const std::vector<eng::RefPtr<eng::Texture2D>>& list, int color);
    static eng::Texture2D* textureFromCache(const std::string& baseName);

    // A link and its markers, without storing the text.
    void appendLink(SprtNode* other);
    void buildVisuals();
    // Takes every part of the look off the node and forgets them.
    void dropParts();

    bool visualsBuilt_ = false;
    bool hasStoredPicture_ = false;  // the picture is read from the store with the look
    bool highlightShown_ = false;
    unsigned long builtFrame_ = 0;   // the frame the node was made in
    mutable float widthBound_ = -1;  // -1: not worked out for the present title and icon
    float measureWidthBound() const;
    // The title or icon changed while the look is not built.
    void boundMayHaveChanged();

    HelloWorld* editor_ = nullptr;  // the editor that built this node; not owned
};
