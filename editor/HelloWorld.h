#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/CanvasGrid.h"
#include "editor/EditorMapObserver.h"
#include "editor/PendingNode.h"
#include "editor/StoredBoxes.h"
#include "engine/KeyboardBarDelegate.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/TextBox.h"
#include "engine/Touch.h"
#include "engine/Types.h"
#include "hierarchy/HierarchyImport.h"
#include "hierarchy/MapOutline.h"
#include "map/TitleSearchIndex.h"

namespace eng {
class DrawNode;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Label;
class LayerColor;
class Sprite;
}  // namespace eng

class AlertPopup;
class AppMapSettings;
class MapCommand;
class MapDocument;
struct MapRootExtras;
class DatabaseTransaction;
class HUD;
class Popup_LongPress;
class Popup_NodeTap;
class SprtNode;
class WaitingPopup;

// The map editor: one layer that shows the open map on an unbounded canvas. It owns every node
// sprite of the map, the connector lines and the overlays, places new children, applies themes
// and line styles, and receives touches and the back key.
class HelloWorld : public eng::Layer, public eng::TextBoxDelegate, public eng::KeyboardBarDelegate {
public:
    // --- fixed values ---
    static constexpr int kHudZOrder = 20001;
    static constexpr int kFirstTopZOrder = 1002;
    static constexpr float kRestCodeDelay = 0.2f;
    static constexpr float kPlottingCompleteDelay = 0.5f;
    static constexpr float kRatePopupDelay = 1.0f;
    static constexpr float kHelpTipDelay = 1.0f;
    static constexpr float kGenerationDuration = 0.3f;
    static constexpr float kGenerationLineInterval = 0.1f;
    static constexpr float kAppLoopInterval = 0.01f;
    static constexpr float kChildDistanceTablet = 250;
    static constexpr float kChildDistancePhone = 320;
    static constexpr float kRingGrowth = 90;     // per ring, times scaleX
    static constexpr int kAttemptsPerRing = 50;  // the ring grows once the counter is above this
    static constexpr int kChildSpread = 70;      // degrees around the branch direction
    static constexpr int kBackgroundScreens = 50;
    static constexpr int kEditNewMapTitle = 0;
    static constexpr int kEditNewChildTitle = 1;
    static constexpr int kEditNote = 4;
    static constexpr int kEditRootNote = 5;
    static constexpr int kPlotTargetEditor = 1;
    static constexpr int kNoMap = -1;  // currentMapId when no map is open

    static eng::RefPtr<eng::Scene> createScene();
    static eng::RefPtr<HelloWorld> create();
    HelloWorld();
    ~HelloWorld() override;
    bool init() override;

    // --- state ---
    eng::Touch handedTouch;  // the finger of a drag handed on by a popup
    bool handedDragActive = false;
    PendingNode pendingNode;  // what the next node made carries besides its title
    int screenWidth = 0, screenHeight = 0;
    float scaleX = 1, scaleY = 1;
    eng::LayerColor* backgroundLayer = nullptr;
    eng::Layer* nodesLayer = nullptr;
    eng::DrawNode* linesDrawNode = nullptr;
    std::vector<eng::RefPtr<SprtNode>> allNodes;  // root first, in plotting order
    SprtNode* rootNode = nullptr;
    SprtNode* selectedNode = nullptr;
    std::vector<SprtNode*> collectedNodes;
    int currentTheme = 5;
    int lineType = 2;
    int levelColorCount = 12;
    int nextNodeId = 0;
    int nextMapId = 1;
    int branchColorCounter = 1;
    int topZOrder = kFirstTopZOrder;
    float generationDuration = kGenerationDuration;
    float baseChildDistance = kChildDistancePhone;
    float childDistance = kChildDistancePhone;
    float canvasScale = 1.0f;
    std::string searchPlaceholder;
    eng::Label* processingLabel = nullptr;
    HUD* hud = nullptr;                         // built with the menu bar
    Popup_LongPress* longPressPopup = nullptr;  // built with the node popups
    Popup_NodeTap* nodeTapPopup = nullptr;

    // Flags.
    bool appActive = true;
    bool treeViewShown = false;
    bool importing = false;
    bool touchListenerAdded = false;
    bool keyListenerAdded = false;
    bool isNodeTouched = false;
    bool pictureTouched = false;
    bool autoMoveRunning = false;
    bool generationTimerRunning = false;
    bool subtreeMoved = false;
    bool longPressActive = false;
    bool nodeAnimationRunning = false;
    bool searchDrag = false;
    bool longPressOptionsShown = false;
    bool nodesLocked = false;
    bool bigPictureShown = false;
    bool scrollTimerRunning = false;
    bool inertiaRunning = false;
    bool busyShown = false;

    // Touches and selection. The points are on the canvas as it lay when the finger went down:
    // a pan moves the canvas under the finger, not the finger over the canvas.
    eng::Vec2 touchStartPoint, fingerPoint, touchEndPoint;
    eng::Vec2 layerAtTouch;  // the node layer's position when the finger went down
    SprtNode* tappedNode = nullptr;
    SprtNode* pictureTargetNode = nullptr;
    SprtNode* wobblingNode = nullptr;
    int editId = 0;  // what the text box edits

    // Child placement.
    int attemptCounter = 0;
    float lastImportAngle = 0;
    int importSign = 1;
    // Set up by the import for records that carry a stored position.
    int importSourceFamily = 0;
    float importScaleX = 1, importScaleY = 1;

    // Node counters of the open map ("CREATED_MAP_NODES_%d", "IMPORTED_NODES_%d").
    int mapNodesCreated = 0;
    int mapNodesImported = 0;

    // When set, drawLines skips connectors that lie wholly outside the window. A capture of the
    // whole map clears it for the frame it draws.
    bool cullLinesToWindow = true;

    // Overlays.
    eng::RefPtr<AlertPopup> alertPopup;
    eng::RefPtr<WaitingPopup> waitingPopup;

    // --- start-up ---
    void initVars();
    void runRestCode(float dt);

    // --- plotting ---
    void showMap(int mapId);
    void plotRootNode(std::string title, std::string note, std::string link, int iconId,
                      std::string linkedIdsString);
    void plotNodes();
    void plotNode(float x, float y, bool isRoot, int nodeId, int level, SprtNode* parent, bool imported,
                  bool isNew, std::string title, std::string note, std::string link, int colorId, int iconId,
                  std::string linkedIdsString, bool hasPicture = false);
    void mapPlottingComplete(float dt);
    void setLastlyOpenRootID(int mapId);

    // --- positions and lookup ---
    void setNodePos_RespToRoot(SprtNode* node, bool animate);
    void updateNodePos();
    void chkIfNodeInside(SprtNode* node);
    // A node's place, box, links or visibility changed: the map cells a pan reads are filed
    // again before the next one (HelloWorldCanvasCells.cpp).
    void canvasChanged() {
        canvasCellsStale_ = true;
        placementBoxesStale_ = true;
    }
    // One node's place, box or links changed (or it was added or removed): until the cells are
    // filed again, every question asks it besides the cells.
    void canvasNodeChanged(SprtNode* node, bool placementToo = true);
    // A node was shown: it is among those a pan's cull looks at again.
    void nodeShown(SprtNode* node);
    SprtNode* getNodeWithID(int id);
    SprtNode* getNodeWithHierarchyID(const std::string& id);
    SprtNode* getNodeWithTitle(const std::string& title);

    // --- activation and leaving ---
    void activateApp();
    void deActivateApp();
    void addTouch_Event();
    void removeTouch_Event();
    void addKeyPadEvent();
    void removeKeyPadEvent();
    void onKeyPressed(eng::KeyCode key, eng::Event* event);
    void onKeyReleased(eng::KeyCode key, eng::Event* event);
    void gotoHome(eng::Ref* sender);
    void onExit_();
    void deleteWholeMap();
    void changeMode();

    // --- child placement ---
    void addNewNode(SprtNode* parent, const std::string& title);
    void getPosToGenerateNewChild(SprtNode* parent, int spread, float baseAngle, const std::string& title);
    bool isPointInSprite_with_InitPos(eng::Vec2 point, SprtNode* node) const;
    void assignGenerationAnimationToNode(SprtNode* node, eng::Vec2 target);
    void startNodeGenerationAniTimer(float duration);
    void nodeGenerationAniTimerFunc(float dt);
    void stopNodeGenerationAniTimer(float dt);
    void generateChildForNode(SprtNode* node);
    void generateChildForParent(SprtNode* node);

    // --- lines and themes ---
    void changeTheme(int theme);
    void changeLineType(int type);
    void drawLines();
    void drawLineForNode(SprtNode* node);
    // The window lines are tested against (grown by a line's wave and dots), in canvas points.
    eng::Rect lineWindow() const;
    // The node's line to its parent (unless its box misses window, when given) and its
    // cross-links.
    void drawLinesOfNode(SprtNode* node, const eng::Rect* window);
    void drawDottedLine(eng::Vec2 from, eng::Vec2 to, int level);
    eng::Color4F getLineColor(const SprtNode* node) const;

    // --- touches, panning and selection ---
    static constexpr float kTapSlop = 10;                 // times scaleX: less is a tap, more a drag
    static constexpr float kFlickWindow = 0.2f;           // a touch this young may start a glide
    static constexpr float kFlickDistance = 50;           // times scaleX: the shortest swipe that glides
    static constexpr float kGlideTick = 0.01f;            // speed and decay are per tick of this length
    static constexpr float kGlideSpeedPerPoint = 0.125f;  // start speed per point swiped
    static constexpr float kGlideDecay = 0.4f;            // times scaleX, taken off the speed each tick
    static constexpr float kAutoMoveDuration = 0.2f;
    static constexpr float kAutoMoveStop = 0.25f;      // the followers stop this long after the start
    float touchTravel = 0;                             // farthest the finger got from touchStartPoint
    bool touchStoppedGlide = false;                    // this touch stopped a glide: it selects nothing
    float glideAngle = 0, glideCos = 1, glideSin = 0;  // degrees, and its cosine and sine
    float glideSpeed = 0, glideDecay = 0;
    float glideClock = 0;  // time not yet spent on whole ticks
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    // A drag that began on an open popup over a node (its title frame) is handed to the canvas
    // as if the finger had gone down there: the node can be dragged at once.
    void takeOverHandedDrag(eng::Vec2 start, eng::Vec2 at);
    void moveHandedDrag(eng::Vec2 at);
    void endHandedDrag(eng::Vec2 at);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void appLoop(float dt);
    // A pan moves the node layer, not the nodes: with moveRoot it follows the finger, else it
    // has been moved already (a glide, the wheel, a centring move). The cull and the lines follow.
    void moveAllNodesOnFingerMove(bool moveRoot);
    // A window point on the canvas as it lay when the finger went down.
    eng::Vec2 touchCanvasPoint(eng::Vec2 window) const;
    // The layer's pan handed to the nodes: every node moves by it and the layer goes back to
    // the window's corner, so that nothing moves on screen (before the zoom is reset).
    void foldPanIntoNodes();
    bool isTouchedOnNode(eng::Vec2 point);
    // Strictly inside the node's pill (its width and content height), in screen coordinates.
    static bool pillContains(SprtNode* node, eng::Vec2 point);
    bool isTouchedOnImage(SprtNode* node, eng::Vec2 point);
    void nodeTouched(SprtNode* node);
    void setNodeOnTop(SprtNode* node);
    void nodeSelected(SprtNode* node);
    void checkForSelecetedOpenNode();
    void checkForHighlightNode();
    // Shows the node's highlight; checkForHighlightNode takes it away again.
    void highlightNode(SprtNode* node);
    void shiftNodeToCenter(SprtNode* node);
    void start_autoRootNodeMove(eng::Vec2 target);
    void rootNodeAutoMoving(float dt);
    void stop_autoRootNodeMove(float dt);
    // Stops a centring move where it has got to.
    void cancelAutoRootNodeMove();
    void startScrollTimer();
    void stopScrollTimer(float dt);
    void startMovingNodesOnScroll();
    void moveAllNodes_OnScroll(float dt);
    void stopMovingNodesOnScroll();
    void start_animating_node(SprtNode* node);
    void stop_animating_node();
    void checkForActiveNodeAnimations();
    void setVisibilityOfArrows(bool shown);
    // The menu bar's centre-map button.
    void reset(eng::Ref* sender);
    // The desktop's keys on the map (outside a text box): Tab adds a child to the selected node
    // (or the root), Return a sibling, Delete or Backspace deletes the selected node (asking as
    // its popup does), F2 edits its title, Home centres the map, the arrows pan it. Returns
    // whether the key did something.
    static constexpr float kArrowPanStep = 60;  // points per press, times scaleX
    // With mods (eng::keymod bits): Ctrl+X, Ctrl+C and Ctrl+V cut, copy and paste the selected
    // node's subtree as the long-press popup does, Ctrl+F opens the search for typing, Ctrl+E the
    // export sheet; Space centres the selected node and, with a node selected, the arrows select
    // the nearest node that way (see nearestNodeToward). A node made after Tab or Return is then
    // the selected one.
    bool handleShortcutKey(eng::KeyCode key, unsigned mods = eng::keymod::NONE);
    bool selectNodeWhenMade = false;  // a key started the new child being typed
    // Selects and centres a node as a tap does, without opening its popup.
    void selectAndCentre(SprtNode* node);
    // The shown node nearest to the selected one whose direction from it lies within 45 degrees
    // of direction (window points); distance counts double across the direction. Null when none.
    SprtNode* nearestNodeToward(eng::Vec2 direction) const;
    // Escape: closes the topmost open thing (an alert, the export sheet, a big picture, the icon
    // grid, a node popup, a picker, the side panel, the search rows, the Star Tree's details).
    // Returns false when nothing was open; Escape then acts as the back key.
    bool closeTopmost();
    // A right click on a node opens its long-press popup at once; a double click on a node
    // edits its title, on the canvas adds a child to the selected node (or the root).
    void onPointerGesture(eng::PointerGesture gesture, eng::Vec2 at);
    SprtNode* selectedBeforeTouch = nullptr;  // the selection a touch on the canvas cleared
    // The size a new node with this title and icon will have (its pill, as placement sees it).
    eng::Size newNodeSize(const std::string& title, int iconId) const;
    // The mouse wheel: the canvas moves by delta (window points), as a pan with the finger does.
    void scrollCanvas(eng::Vec2 delta);

    // --- zoom and fit: nodesLayer is scaled by canvasScale and moved; nodes, hit tests, drags
    // and the glide work in its space (canvas points), thresholds stay in window pixels ---
    static constexpr float kMinZoom = 0.1f, kMaxZoom = 2.0f;
    static constexpr float kZoomKeyFactor = 1.25f;  // one press of Ctrl+= or Ctrl+-
    static constexpr float kFitShare = 0.9f;        // of the window a fitted map fills at most
    static constexpr float kSmallestTitle = 6;      // window pixels: smaller titles are left out
    eng::Vec2 toCanvas(eng::Vec2 window) const;
    eng::Vec2 toWindow(eng::Vec2 canvas) const;
    // A length in window pixels measured on the canvas.
    float canvasLength(float windowLength) const { return windowLength / canvasScale; }
    // The window's rectangle in canvas points.
    eng::Rect visibleCanvasRect() const;
    // Zooms to scale (clamped to 10 % to 200 %) keeping the canvas point under at (window) in
    // place; the map remembers it. Ignored while the map is not taking input.
    void zoomAround(eng::Vec2 at, float scale);
    bool canZoom() const;
    // The open map's zoom is kept in the settings, for when it opens again: written once the
    // zoom has rested for kZoomSaveDelay (a wheel turn is written once, not notch by notch), and
    // at once when any map is shown, the map is left, the app goes to the background or ends.
    void rememberZoom();
    static void writePendingZoom();
    static constexpr float kZoomSaveDelay = 0.5f;
    // Fits every shown node into the window.
    void fitMapToWindow();
    // Ctrl+=, Ctrl+-, Ctrl+0 and Ctrl+1; returns whether the key was one of them.
    bool handleZoomKey(eng::KeyCode key, unsigned mods);
    // After the map is plotted: its remembered zoom, with the root (or the point a resize
    // kept) at the window centre.
    void restoreZoom();
    // How far every node is plotted from its stored position: the root's place less its stored
    // place (zero without a root).
    eng::Vec2 plotShift() const;
    // The point of the map at the window's centre, in stored positions (every node is plotted
    // at its stored position shifted by the same amount).
    eng::Vec2 centreOnStoredMap() const;
    // Set by a window resize before it rebuilds the editor: the new editor plots the root at
    // the stored position it had (not at the new window's centre) and shows the point of the
    // map that was at the window's centre (centreOnStoredMap) there again.
    static inline bool pendingCentreKept = false, pendingRootKept = false;
    static inline eng::Vec2 pendingCentre, pendingRoot;
    // A title shows when it would be drawn at least kSmallestTitle high.
    void applyTitleVisibility(SprtNode* node) const;
    // The export's picture is made at 100 %: the zoom is taken off, then put back.
    void takeZoomOffForCapture();
    void putZoomBackAfterCapture();
    void setZoomTransform(float scale, eng::Vec2 layerPosition);
    // Ends what a touch left running when the editor stops taking touches mid-gesture: the
    // long-press timer, the drag (its positions are kept and stored), locks and wobbles.
    void interruptTouch();

    // --- node popups ---
    static constexpr float kTapPopupRaise = 8;       // popups sit this far above the node, times scaleY
    static constexpr float kTapPopupParking = 200;   // hidden node-tap popup above the window, times scaleY
    static constexpr float kLongPressParking = 100;  // the same for the long-press popup
    void plotNodePopups();
    // Shows the node-tap popup over a live node (it then acts on that node, kept as tappedNode)
    // or hides and parks it.
    void showHideTappedOptions(bool show, SprtNode* node);
    // Shows the long-press popup above a live node, collecting and locking a non-root node's
    // subtree, or hides and parks it.
    void showHideLogPressOptions(bool show, SprtNode* node);
    // Whether node is one of the open map's nodes (in allNodes and alive).
    bool isLiveNode(const SprtNode* node) const;
    // Hold the popups until the editor goes, so the plain pointers stay valid after leaving.
    eng::RefPtr<eng::Layer> nodeTapPopupHeld, longPressPopupHeld;

    // --- drag and drop, cut, copy and paste ---
    static constexpr float kLongPressDelay = 0.3f;
    static constexpr float kLongPressMovedDistance = 8;  // points, not scaled
    static constexpr int kClipboardCut = 0;
    static constexpr int kClipboardCopy = 1;
    static constexpr int kClipboardPaste = 2;
    std::vector<SprtNode*> moveList;  // the clipboard's subtree (cut or copy); source first
    SprtNode* clipboardNode = nullptr;
    SprtNode* dropTargetNode = nullptr;
    SprtNode* foundNode = nullptr;  // set by isLocationisInsideAnyNode
    void startFeedingNodeAndChildrenInArray(SprtNode* node, bool intoCollected);
    void lockNodes();
    void unLockNodes();
    void longPressOptionClicked(int option);
    void startTimerLongPress();
    void stopTimerLongPress();
    void activateLogPress(float dt);
    void moveAllChildrenOfNode(SprtNode* node);
    // The first node of allNodes, other than exclude, that is alive and shown and whose pill
    // strictly contains the point; kept in foundNode.
    bool isLocationisInsideAnyNode(eng::Vec2 point, const SprtNode* exclude = nullptr);
    bool isNodeReleasedOnOtherNode(SprtNode* node);
    void checkForDragDropNode();
    void nodeDropOn_WrongNode();
    // Re-creates the clipboard's subtree under dropTargetNode; the first argument has no effect.
    void nodeDropOnAnatherNode(bool deleteSource);
    void hideNodesOnCut();
    // Empties the clipboard (its nodes are being deleted, or it was pasted from a cut).
    void clearClipboard();
    // Re-creates list (a source node first, then its descendants) under target with fresh
    // ids; deletes the source afterwards when asked.
    void recreateSubtree(const std::vector<SprtNode*>& list, SprtNode* target, bool deleteSource);
    // Ends a bulk edit's store transaction: commits it, or, when the store refused it, shows the
    // map as stored again (on the next frame, once the gesture that made the edit is over).
    void commitBulkEdit(DatabaseTransaction& transaction);
    void reloadMapFromStore(float dt);
    // A single edit's write was refused: the map is read again as stored on the next frame
    // (once), and an open text box is cancelled. Nothing while importing.
    void showStoredMapAfterRefusal();
    void reloadAfterRefusal(float dt);
    // The new map's row was refused: the editor goes home on the next frame.
    void newMapRefused();
    void leaveRefusedNewMap(float dt);
    // Places, stores and shows one copy under parent with the rule of addNewNode, asking isTaken
    // whether the copy's box (centre, half size) is clear; the title may be empty. Returns the
    // copy (null if none was made).
    SprtNode* placeCopy(SprtNode* parent, const std::string& title,
                        const std::function<bool(eng::Vec2, eng::Size)>& isTaken);

    // --- editing ---
    static constexpr int kEditNodeTitle = 2;
    static constexpr int kEditRootTitle = 3;
    static constexpr int kEditNodeLink = 6;
    static constexpr int kEditRootLink = 7;
    static constexpr int kEditSearchText = 8;
    static constexpr int kBarAddChild = 0;  // keyboard bar buttons
    static constexpr int kBarAddSibling = 1;
    static constexpr float kCloseKeyboardDelay = 0.5f;
    static constexpr float kTextBoxParkRaise = 400;  // the hidden box sits this far above the window
    static constexpr float kTextBoxHeight = 30, kTextBoxHeightPhone = 50;
    static constexpr uint8_t kBigPictureBackdropOpacity = 200;
    static constexpr const char* kUntitledTitle = "Untitled";

    eng::RefPtr<eng::TextBox> textBox;  // the one hidden text box; a child while the editor runs
    // The node the open text box writes to (for a new child, its parent), recorded when the box
    // opens; empty when the box edits no node.
    eng::RefPtr<SprtNode> editTarget;
    bool quietReturn = false;  // the text box's next return restarts it and commits nothing
    eng::RefPtr<eng::Sprite> bigPicture, bigPictureBackdrop;

    void plotEditboxLabel();
    void open_keyboard_for_id(int id);
    void open_keyboard(const std::string& text);
    void textBoxChanged(const std::string& text);
    void close_keyboard(const std::string& text, bool resetPosition);
    void close_keyboard_afterDelay(float dt);
    // Entry points of a platform keyboard bar: its two buttons and its colour row.
    void keyboardCustomButtonsClicked(int button, const std::string& text);
    void keyboard_colorBtn_clicked(int colorId);
    bool canPlotKeyboardColorBtns() const;
    // The keyboard bar as a host draws it (HelloWorldKeyboardBar.cpp): shown while
    // canPlotKeyboardColorBtns(), swatches from the node textures, presses to the entry points.
    static constexpr const char* kBarAddChildText = "add another child";
    static constexpr const char* kBarAddSiblingText = "add a sibling";
    bool keyboardBarShown() const override;
    eng::Texture2D* keyboardBarSwatch(int colourId) const override;
    int keyboardBarSelectedColour() const override;
    std::string keyboardBarButtonText(int button) const override;
    void keyboardBarColourPressed(int colourId) override;
    void keyboardBarButtonPressed(int button, const std::string& text) override;
    // The text box is open: the canvas takes no touches and the editor stays inactive.
    bool isTextBoxOpen() const;
    // Sets the edit id and its copy in the application state.
    void setEditId(int id);
    // Ends the open text box without a commit and opens it again with text.
    void restartTextBox(const std::string& text);

    // Text box delegate.
    void editBoxEditingDidBegin(eng::TextBox* box) override;
    void editBoxTextChanged(eng::TextBox* box, const std::string& text) override;
    void editBoxReturn(eng::TextBox* box) override;

    // Pictures, driven by the platform bridge.
    void openImageSelectionAlert();
    void addImage();
    void removeImage();
    void showBigImage();

    // --- pictures from files (HelloWorldPictureDrop.cpp) ---
    // The editor is up and idle: a file dropped now may give a node its picture.
    bool takesDroppedPictures() const;
    // The node whose pill or picture lies under a window point, as a touch would find it (but
    // without selecting it); null when none.
    SprtNode* nodeAtWindowPoint(eng::Vec2 at);
    // Gives node the picture in the PNG or JPEG file: checked, scaled, stored in the node's row
    // and shown. A refused file is told in a message box and changes nothing.
    bool givePictureFromFile(SprtNode* node, const std::string& path);
    // The file the user chose for pictureTargetNode.
    void pictureChosen(const std::string& path);
    // Writes the PNG bytes to the gallery file and lets node show them, as the platform does
    // when it answers a picture request.
    void setImageToSprite(SprtNode* node, const std::string& png);
    // The platform's answer to getImageWithNodeID: the stored picture of the node, shown on it
    // or, with big, in the big-picture view. Nothing when none is stored.
    void storedPictureWanted(int nodeId, bool big);
    static constexpr float kBigPictureShare = 0.9f;  // of the window the big picture fills at most
    void removeBigImage(eng::Ref* sender);

    // --- deleting, collapsing and expanding subtrees ---
    void collapse_expand_node(SprtNode* node, bool expand);
    void collapse_expand_child_node(int parentId, bool expand);
    void checkIfNodeCollapsed(SprtNode* node);
    void deleteNode(SprtNode* node);
    void deleteArrayNodes();
    void deleteAllLinkedIdsForNode_(SprtNode* node);
    // Forgets the settings kept under a map id that is being deleted (ids are handed out again).
    static void resetMapSettings(int mapId);

    // --- cross-links ---
    static constexpr float kLinkLineRadiusFactor = 2;  // times the application state's fontScaleX
    static constexpr uint8_t kLinkLineGray = 100, kLinkLineAlpha = 60;
    // On Night Mode's black the grey above would be all but black (#171717): light enough to see.
    static constexpr uint8_t kLinkLineNightGray = 200, kLinkLineNightAlpha = 140;
    // Resolves every node's stored links, in allNodes order, once the whole map is plotted.
    void feedInitialLinkedNodesArray();
    // The live node of the open map with this id, or null (no fallback to another node).
    SprtNode* findNodeWithID(int id);
    void drawAllLinkedNodesLinesForNode(SprtNode* node);
    void drawLinkedLines(eng::Vec2 from, eng::Vec2 to);
    // Removes node from every node's links and every node of its subtree likewise, storing each
    // changed text; used before the subtree is deleted, so no link is left pointing into it.
    void deleteAllLinkedIdsForSubtree(const std::vector<SprtNode*>& subtree);
    // The drop of a drag while Shift is held: a link from dragged to target (stored and drawn at
    // once) instead of a new parent; the dragged nodes go back to where the drag began.
    void linkNodesOnDrop(SprtNode* dragged, SprtNode* target);
    static bool isLinkModifierHeld();

    // --- hierarchy text ---
    std::string hierarchyText;        // the text of the last build, replaced by the next
    std::string hierarchyTerminator;  // the record terminator of the last build
    // Builds hierarchyText afresh: the header, then every node's record depth first from the root.
    void feedHierachyNodesInArray(const std::string& terminator);
    // Appends node's record, then its subtree's.
    void getChildsOfNode(SprtNode* node);
    // Appends the records of the subtree below parentNodeId, renumbering their hierarchy ids densely.
    void getChildsOfNode_(int parentNodeId);
    // Appends node's record.
    void feedHierarchyData(SprtNode* node);
    static std::string replaceStrWith(std::string text, const std::string& search,
                                      const std::string& replacement);

    // --- export (picture, PDF, CSV) ---
    static constexpr int kExportImage = 0;
    static constexpr int kExportPdf = 1;
    static constexpr int kExportCsv = 2;
    static constexpr int kExportOpml = 3;
    static constexpr int kExportMindMap = 4;
    static constexpr float kCaptureMaxSide = 3950;    // longest side of the picture, in points
    static constexpr float kCaptureScaleFrom = 4000;  // a side this long or longer is scaled down
    static constexpr float kCaptureTopMargin = 20;    // above the highest node, times scaleY
    static constexpr float kTitleCaptionSize = 25, kCreditCaptionSize = 15;  // times fontScaleY
    static constexpr float kTitleCaptionDrop = 30;  // below the picture's top edge, times scaleY
    static constexpr int kCaptionZOrder = 10000;
    static constexpr const char* kExportPictureName = "Arborix";
    int exportType = kExportImage;  // kind of the last export
    // The last capture: origin (smallest x and y of the bounds), offsets, picture size, layer scale.
    float captureMinX = 0, captureMinY = 0;
    float captureOffsetX = 1, captureOffsetY = 1;
    float captureWidth = 0, captureHeight = 0;
    float captureScale = 1;
    bool capturePictureSaved = false;
    bool exportFileWritten = false;         // the last export's file is on disk
    eng::RefPtr<eng::Label> titleCaption;   // the map's name over the picture, empty otherwise
    eng::RefPtr<eng::Label> creditCaption;  // always empty
    class ExportPopup* exportPopup = nullptr;
    eng::RefPtr<eng::Layer> exportPopupHeld;  // keeps exportPopup valid until the editor forgets it
    // The menu bar's Export button: opens the export sheet and deactivates the editor.
    void plotExportPopup();
    // The sheet's choice of kind: prepares the picture and/or the hierarchy text, then the sheet
    // offers the saving targets. A kind other than 0, 1 or 2 only deactivates the editor.
    void exportMap(int type);
    // Draws the whole map (unscaled up to kCaptureMaxSide) into kExportPictureName in the
    // writable directory; the map is put back on the next frame.
    void createMap_Image();
    void createMap_PDF();
    void createMap_CSV();
    void exportStarted();
    // The sheet closed: the busy indicator goes and the editor takes touches again.
    void exportDone();
    // Saving and sharing targets, each through the platform bridge.
    void saveMapToPhotoRoll();
    void emailMap();
    void saveToDropBox();
    void saveToCloudKit();
    void openInCall();
    void restoreAfterCapture(float dt);
    // The nodes the last capture moved, where they stood and the shift; the restore puts exactly
    // these nodes back exactly there.
    std::vector<eng::RefPtr<SprtNode>> capturedNodes;
    std::vector<eng::Vec2> capturedPositions;
    eng::Vec2 captureShift;
    eng::Vec2 captureLayerPosition;       // the editor layer's own position before the capture
    eng::Vec2 captureBackgroundPosition;  // and its background's place and size
    eng::Size captureBackgroundSize;
    bool captureRestorePending = false;
    bool cullLinesBeforeCapture = true;

    // --- import ---
    // A record's stored position on this screen: scaled by the import's factors, or, between a
    // large tablet and another family, its offset from the root doubled or halved.
    eng::Vec2 importedPosition(float x, float y) const;
    static constexpr int kUnknownSourceFamily = -1;  // importSourceFamily of a root matching no family
    // The device family whose screen centre is (rootX, rootY), or kUnknownSourceFamily.
    static int sourceFamilyOf(float rootX, float rootY);
    // The import branch of start-up: stores the new map's type and theme and builds its root.
    // Returns whether start-up stops here (the map opens as a Star Tree).
    bool beginImport();
    // Builds the imported map's root from the first record (the import branch of start-up).
    void plotImportedMap();
    void plotImportedNodes();
    void plotImportedNodeOnTimer(float dt);
    // Adds the next batch of imported records (kImportRecordsPerFrame a frame), then finishes.
    void plotImportedRecords(float dt);
    void showImportProgress(size_t done, size_t total);
    static constexpr size_t kImportRecordsPerFrame = 2000;
    // After the last record: commits the import, clears its state and activates the editor.
    void finishImport();
    // The open map as an outline: every node in pre-order from the root (the same order as the
    // hierarchy text), with its texts, colour, icon, fold, stored position and cross-links.
    MapOutline mapOutline();
    // Writes the map as OPML or mind-map XML beside the other exports.
    void createMap_Outline(int kind);
    // Icons, folds and cross-links of the imported records (nodeOfRecord[i] made from record i,
    // null where none was made), once every node is plotted.
    void applyImportExtras(const std::vector<SprtNode*>& nodeOfRecord,
                           const std::vector<ImportExtra>& extras);
    // Leaving while an import runs: nothing of it stays in the store.
    void abandonImport();

    // --- Star Tree view ---
    // A map stored as a Star Tree opens in that view straight away (start-up stops after it).
    // Returns whether the view took over.
    bool openStoredStarTree();
    // Opens the stored map straight in the view, over an editor that builds nothing more.
    bool openStoredStarTreeView();
    // The menu bar's Star Tree button.
    void showStarTreeFromMenu();
    // Shows the Star Tree over the editor (maps imported as a Star Tree, after start-up).
    void showTreeView(float dt);
    // The back key while the Star Tree is shown.
    void leaveStarTree();

    // --- counting for analytics ---
    void increaseMapNodeCnt();
    void increaseImportedNodeCnt();
    void captureAnalytics_NodeCreate();
    void captureAnalytics_NodeImported();

    // --- alerts and busy indicator ---
    void show_alert_popup(int kind);
    void hide_alert_popup();
    void openDeleteWarning(bool deleteMap);
    void showWaitingPopup();
    void hideWaitingPopup();
    void showRatePopup(float dt);
    void checkToShowHelpTip(float dt);

    // --- menu bar ---
    eng::RefPtr<HUD> hudHeld;  // keeps hud valid until the editor goes, also after it left the scene
    // Frame of the text box's last text change while a new map's title is typed; a cancel
    // puts the empty text back and returns in one go, within that frame.
    unsigned long newMapTitleChangeFrame = 0;
    bool newMapTitleChanged = false;
    void plotHud();
    // Stores the new map through the menu bar, opens it and shows its name.
    void addNewMap(int mapId, const std::string& title, const std::string& homeName);
    // Closes the menu bar's open menus (a touch began on the canvas).
    void checkForOpenMenus();
    // Whether the return the text box just gave for a new map's title was a cancel (Escape).
    bool isNewMapTitleCancelled(const std::string& text) const;
    // No map is made: the editor goes back to the home screen, leaving the map opened before
    // as it was.
    void cancelNewMap();

    // --- search ---
    static constexpr float kSearchTapSlop = 5;  // times scaleX: a touch on the rows moving less picks one
    // The ids of the nodes matching the search text, in allNodes order, each node once.
    std::vector<int> searchResults;
    // The text with ASCII letters lower-cased; other bytes unchanged.
    static std::string lowerAscii(std::string_view text);
    // Whether the lower-case query starts the title or any part of it that follows a space,
    // ASCII letters compared without case.
    static bool titleMatchesQuery(std::string_view title, std::string_view query);
    // Appends the node's id to the results when its title matches the lower-case query.
    bool recurssiveSearchForText(std::string_view title, std::string_view query, int nodeId);
    // Matches the typed text against every node and lists the results under the search box.
    void searchTextChanged(const std::string& text);
    // The search keyboard's done key: tells of no match, opens a single match, or leaves the
    // rows for the user to pick.
    void searchTextCommitted(const std::string& text);
    // The node listed for a result id, or null when it is no longer on the canvas.
    SprtNode* searchResultNode(int nodeId);
    // The model's titles in allNodes order, built again when the model or the canvas changed.
    TitleSearchIndex& searchIndex();
    std::unique_ptr<TitleSearchIndex> searchIndex_;  // observes the document's model
    size_t searchIndexedNodes_ = 0;                  // allNodes' size at the last build

    std::string getImg(const std::string& name);

    // --- the open map as a document (HelloWorldDocument.cpp, HelloWorldUndoKeys.cpp) ---
    // Every edit of the open map goes to its model as a command, which writes the store; the
    // sprites show the edit themselves, and after an undo or redo they follow what the model
    // says changed, node by node (the canvas keeps its pan and zoom).
    MapDocument& document();
    // The document holding the open map: read from the store first when nothing has opened it
    // yet (as after an import) or it holds another map. Not open when the map cannot be read.
    MapDocument& openedDocument();
    // The root's colour and stored place, which an export takes beside the model's records.
    MapRootExtras rootExtras() const;
    // False when the edit did not fit the map or the store refused it (then the map is shown
    // again as stored, after the current event).
    bool performEdit(std::unique_ptr<MapCommand> command);
    // Edits between these become one step (nested pairs join the outer one).
    void beginEdit(const std::string& name);
    void endEdit();
    bool undoEdit();
    bool redoEdit();
    // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y on the map.
    bool handleHistoryKey(eng::KeyCode key, unsigned mods);
    // The node's record as its sprite now shows it, as one edit each.
    void storeNodeText(SprtNode* node);
    void storeNodeColor(SprtNode* node);
    void storeNodeIcon(SprtNode* node);
    void storeNodeLinks(SprtNode* node);
    void storeNodePositions(const std::vector<SprtNode*>& nodes, const char* name);
    void storeNodeCollapsed(SprtNode* node, bool collapsed);
    // A setting of the map came back by undo or redo: shown as the picker would.
    void mapSettingRestored(const std::string& key, int value);
    // Forgets the open map's model and history (the map closes or was replaced under it).
    void closeDocument();

private:
    // --- the window's nodes and lines during a pan, from map cells (HelloWorldCanvasCells.cpp) ---
    CanvasGrid nodeCells_, lineCells_;
    bool canvasCellsStale_ = true;
    // The map's boxes for the free-spot search of new children, filed once and kept up to date
    // as children are added (HelloWorldPlacement.cpp).
    StoredBoxes placementBoxes_;
    bool placementBoxesStale_ = true;
    StoredBoxes& placementBoxes();
    float cellHalfW_ = 0, cellHalfH_ = 0;  // the largest half box filed
    std::vector<SprtNode*> linkedNodes_;   // nodes with cross-links, in plotting order
    std::vector<SprtNode*> shownNodes_;    // every node shown since the last cull from cells
    std::vector<SprtNode*> hiddenBuilt_;   // nodes a pan hid with their look built
    std::vector<SprtNode*> cellHits_;      // scratch for the questions
    std::vector<SprtNode*> changedNodes_;  // changed since the cells were filed (canvasNodeChanged)
    // While an appearance animation runs: every growing node is among the changed ones, so that
    // the cells still hold for the rest of the map.
    bool growingAsked_ = true;
    // Adds the changed nodes to hits (in plotting order, each once).
    void addChangedNodes(std::vector<SprtNode*>& hits) const;
    std::vector<SprtNode*> highlighted_;  // nodes whose highlight is shown
    bool dragOffsetsTaken_ = false;       // this touch's moved nodes know where the finger held them
    // The first node, in allNodes order, that the point may hit and hit accepts: only the nodes
    // near the point (and the shown ones, for their pictures) are asked while every node sits at
    // its stored place, else all of them.
    SprtNode* firstNodeHit(eng::Vec2 point, const std::function<bool(SprtNode*)>& hit);
    unsigned plotSerial_ = 0;  // the last node's plotSerial
    bool canPanFromCells() const;
    void refileCanvasCells();
    // Culls and draws the lines of a pan whose nodes all sit at their stored places.
    void panFromCells();
    // The lines near the window, and those of the moved nodes and their children.
    void drawLinesFromCells(const std::vector<SprtNode*>& moved);
    // The map's nodes now shown, in allNodes order.
    std::vector<SprtNode*> shownMapNodes();
    void forgetCanvasCells();
    // Drops the look of nodes more than a window away from it, so that memory follows the
    // window: those a pan hid, or (everywhere) every hidden node of the map.
    void releaseFarVisuals(bool everywhere);

    struct ImportScope;
    struct ImportScopeDeleter {
        void operator()(ImportScope* scope) const;
    };
    std::unique_ptr<ImportScope, ImportScopeDeleter> importScope_;  // open from the root to the last node
    float importRootX_ = 0, importRootY_ = 0;                       // the root record's position

    // Collects node and its whole subtree, node first, depth first in allNodes order.
    void collectSubtree(SprtNode* node, std::vector<SprtNode*>& out) const;
    void dropAllNodes();
    // Stops the line refresh of the appearance animation without its closing cull.
    void cancelGenerationTimers();
    float lineRadius(float factor) const;

    eng::RefPtr<AlertPopup> retiredAlert_;         // the alert hidden last, kept until its answer returns
    std::unordered_map<int, SprtNode*> nodeById_;  // first node plotted with each id; not owned
    eng::Color4F lineColor_;                       // colour of the connector being drawn
    eng::RefPtr<eng::EventListenerTouchOneByOne> touchListener_;
    eng::RefPtr<eng::EventListenerKeyboard> keyListener_;
    eng::Vec2 rootHome_;  // where the root is stored: the window's centre, or where a resize left it
    float zoomBeforeCapture_ = 1;
    eng::Vec2 layerBeforeCapture_;
    bool zoomTakenOff_ = false;

    // The open map's document; made on first use.
    std::unique_ptr<AppMapSettings> mapSettings_;
    std::unique_ptr<MapDocument> document_;
    std::unique_ptr<EditorMapObserver> mapObserver_;
    bool quietLinkEdits_ = false;  // link changes of sprites are part of a larger edit
    bool repairingLinks_ = false;  // the map opens: stored link texts are resolved, not edited
    bool showingHistory_ = false;  // the sprites follow an undo or redo: they store nothing
    // Runs an undo (or a redo) and shows what it changed.
    bool historyStep(bool undo);
    // Shows what an undo or redo changed, node by node (HelloWorldHistoryView.cpp).
    void showHistoryChanges(const std::vector<EditorMapObserver::Change>& changes);
    void showRemovedNodes(const std::vector<EditorMapObserver::Change>& changes);
    void showAddedNode(const MapRecord& record);
    void showChangedNode(const MapRecord& record);
    void applyTheme(int theme);
    void applyLineType(int type);
};
