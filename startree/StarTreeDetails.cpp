/*
 * Builds the details panel and the menu bar, and takes the view down again. Opening a node copies
 * its note and link into the view, and the two panel buttons work from those copies. The panel
 * waits below the window and is moved in and out by actions. Leaving runs once: it silences input
 * and timers, drops the nodes, then the children, and last hands control to the editor or the home
 * screen.
 */
#include "editor/HelloWorld.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MoveTo.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"
#include "startree/StarTree.h"
#include "startree/StarTreeNode.h"
#include "startree/StarTreeText.h"
#include "ui/HUD.h"

namespace {
constexpr float kTitleSize = 16, kNoteSize = 15;  // times fontScaleY
constexpr eng::Color3B kNoteColor{100, 42, 27};
constexpr eng::Color3B kTitleColor{0, 0, 0};                                // on the light panel
constexpr float kPanelRise = 0.1f, kPanelSettle = 0.2f, kPanelDrop = 0.2f;  // seconds
constexpr float kPanelOvershoot = 1.3f, kPanelRest = 1.8f;                  // y = height / this
constexpr float kTitleBoxX = 1.4f, kTitleBoxY = 1.2f, kTitleAtX = 2.5f;
constexpr float kButtonInset = 1.5f;                                   // times the link button's width
constexpr float kNoteBoxX = 1.05f, kNoteBoxY = 1.15f, kNoteInset = 5;  // inset times scaleX
constexpr float kCornerDivisor = 1.3f;                                 // back and centre buttons
constexpr float kCentreButtonY = 1.2f, kThemeGap = 20, kSearchInset = 10, kCloseInset = 1.5f;
constexpr float kMagnifierInset = 9, kShareInset = 15, kShareLabelInset = 13;
constexpr float kShareLabelSize = 15, kShareLabelW = 200, kShareLabelH = 15;
constexpr float kSearchLabelSize = 15, kSearchLabelH = 17, kSearchLabelX = 10;

eng::MenuItemImage* addItem(eng::Menu* menu, StarTree* tree, const char* image,
                            void (StarTree::*fn)(eng::Ref*)) {
    const std::string file = tree->getImg(image);
    // The callback keeps a plain pointer to the tree and no reference, so an item must not outlive
    // the tree whose menus it sits in.
    return menu->addChild(
        eng::MenuItemImage::create(file, file, [tree, fn](eng::Ref* s) { (tree->*fn)(s); }));
}

float widthOf(const eng::Node* n) {
    return n->getContentSize().width;
}
float heightOf(const eng::Node* n) {
    return n->getContentSize().height;
}
}  // namespace

// --- details panel ---

void StarTree::plotNodeDetailPopup() {
    AppManager* app = AppManager::sharedAppManager();
    auto panel = eng::Sprite::create(getImg("StarTree_detailNodeBG"));
    const float pw = widthOf(panel.get()), ph = heightOf(panel.get());
    // Centred half its height below the window's lower edge, so the panel is just out of sight
    // until openNodeDetails raises it.
    panel->setPosition(screenWidth / 2, -ph / 2);
    detailsPanel = addChild(panel, kPanelZOrder);

    detailsTitle = detailsPanel->addChild(
        eng::Label::createWithSystemFont("", app->textures.primaryFont, kTitleSize * app->metrics.fontScaleY,
                                         eng::Size(pw / kTitleBoxX, ph / kTitleBoxY),
                                         eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER));
    detailsTitle->setPosition(pw / kTitleAtX, ph / 2);
    detailsTitle->setColor(kTitleColor);

    eng::Menu* buttons = detailsPanel->addChild(eng::Menu::create(), 1);
    buttons->setPosition(0, 0);
    noteButton = addItem(buttons, this, "btn_node_note_open", &StarTree::openNote);
    linkButton = addItem(buttons, this, app->session.treeShown ? "FBprofile_icon" : "btn_node_link_open",
                         &StarTree::openLink);
    if (app->session.treeShown) noteButton->setVisible(false);
    const float lw = widthOf(linkButton);
    // The link button must be placed first, as the note button is measured from it. With a panel
    // 600 wide and both buttons 60 wide, the link sits at 600 - 90 = 510 and the note at 510 - 30
    // - 90 = 390.
    linkButton->setPosition(pw - kButtonInset * lw, ph / 2);
    noteButton->setPosition(linkButton->getPositionX() - widthOf(noteButton) / 2 - kButtonInset * lw, ph / 2);

    auto view = eng::Sprite::create(getImg("notes_bg"));
    const float vw = widthOf(view.get()), vh = heightOf(view.get());
    // Puts the lower edge of the note's picture on the upper edge of the note button.
    view->setPosition(noteButton->getPositionX(),
                      noteButton->getPositionY() + heightOf(noteButton) / 2 + vh / 2);
    view->setVisible(false);
    noteView = detailsPanel->addChild(view, 1);

    auto text = eng::Label::createWithSystemFont(
        "", app->textures.primaryFont, kNoteSize * app->metrics.fontScaleY,
        eng::Size(vw / kNoteBoxX, vh / kNoteBoxY), eng::TextHAlignment::CENTER, eng::TextVAlignment::TOP);
    // Anchored at its top left corner, so the note starts at the top of its picture and runs
    // downwards; z order 2 keeps it above the picture at 1.
    text->setAnchorPoint(eng::Vec2(0, 1));
    text->setPosition(noteView->getPositionX() - vw / 2 + kNoteInset * scaleX,
                      noteView->getPositionY() + vh / 2);
    text->setColor(kNoteColor);
    text->setVisible(false);
    noteText = detailsPanel->addChild(text, 2);
}

void StarTree::openNodeDetails(StarTreeNode* node) {
    if (node == nullptr || detailsPanel == nullptr) return;
    AppManager* app = AppManager::sharedAppManager();
    detailsOpen = true;
    // Copies, so that openNote and openLink need no pointer to a node that may be gone by the time
    // a button is pressed.
    currentLink = node->link;
    currentNote = node->note;
    // Both buttons are restored first, because the node shown before may have left them dimmed.
    for (eng::MenuItemImage* b : {noteButton, linkButton}) {
        b->setEnabled(true);
        b->setOpacity(kFull);
    }
    if (currentLink.empty()) {
        linkButton->setEnabled(false);
        linkButton->setOpacity(kDimmedButton);
    }
    if (currentNote.empty()) {
        noteButton->setEnabled(false);
        noteButton->setOpacity(kDimmedButton);
    }
    const float h = heightOf(detailsPanel), x = detailsPanel->getPositionX();
    // A drop begun by hideNodeDetails may still be running and would pull against the rise.
    // Starting again from below gives each opening the same movement.
    detailsPanel->stopAllActions();
    detailsPanel->setPosition(x, -h / 2);
    detailsPanel->setVisible(true);
    // The panel overshoots and settles back: at a height of 180 it rises to about 138 (180 / 1.3)
    // in 0.1 seconds, then sinks to 100 (180 / 1.8) in 0.2.
    detailsPanel->runAction(
        eng::Sequence::create({eng::MoveTo::create(kPanelRise, eng::Vec2(x, h / kPanelOvershoot)),
                               eng::MoveTo::create(kPanelSettle, eng::Vec2(x, h / kPanelRest))}));
    // The root has no parent and its children no grandparent; both cases pass an empty title.
    const StarTreeNode* grandparent = node->parent ? node->parent->parent : nullptr;
    detailsTitle->setString(star_text::detailsTitle(node->title, node->note, node->level,
                                                    grandparent ? grandparent->title : std::string(),
                                                    app->session.treeShown, app->session.mapType));
}

void StarTree::hideNodeDetails() {
    // Closing goes in two steps: with a note showing, the first call hides just the note and
    // leaves detailsOpen set, and the next call lowers the panel.
    if (noteView && noteView->isVisible()) {
        noteView->setVisible(false);
        noteText->setVisible(false);
        return;
    }
    detailsOpen = false;
    if (detailsPanel == nullptr) return;
    const float h = heightOf(detailsPanel), x = detailsPanel->getPositionX();
    detailsPanel->stopAllActions();
    detailsPanel->runAction(eng::MoveTo::create(kPanelDrop, eng::Vec2(x, -h / 2)));
}

void StarTree::openNote(eng::Ref*) {
    noteView->setVisible(true);
    noteText->setString(currentNote);
    noteText->setVisible(true);
    AppManager::sharedAppManager()->track_GA_eventWithCategory(kCategory, "Open Note", "");
}

void StarTree::openLink(eng::Ref*) {
    AppManager* app = AppManager::sharedAppManager();
    // Without a network nothing is opened, yet the event is still tracked.
    if (Gateway().isNetworkAvailable()) app->openWebLink(currentLink);
    app->track_GA_eventWithCategory(kCategory, "Open Link", "");
}

// --- menu bar ---

void StarTree::plotHUD() {
    AppManager* app = AppManager::sharedAppManager();
    menu = addChild(eng::Menu::create(), kMenuZOrder);
    menu->setPosition(0, 0);

    backButton = addItem(menu, this, "starTree_btn_back", &StarTree::gotoToMap);
    // Dividing by 1.3 leaves a margin that grows with the button: one 130 wide is centred at 100,
    // its left edge 35 from the window's.
    backButton->setPosition(widthOf(backButton) / kCornerDivisor,
                            screenHeight - heightOf(backButton) / kCornerDivisor);
    const float barY = backButton->getPositionY();

    themeButton = addItem(menu, this, "starTree_btn_theme", &StarTree::showThemeBtnClicked);
    // Half of each button's width is added, so the gap is measured from edge to edge.
    themeButton->setPosition(
        backButton->getPositionX() + widthOf(backButton) / 2 + kThemeGap * scaleX + widthOf(themeButton) / 2,
        barY);

    centreButton = addItem(menu, this, "starTree_btn_center", &StarTree::centerMapClicked);
    centreButton->setPosition(screenWidth - widthOf(centreButton) / kCornerDivisor,
                              heightOf(centreButton) / kCentreButtonY);

    searchBox = addItem(menu, this, "sprt_search_box", &StarTree::activateSearch);
    // Placed although hidden, since the close button, the magnifier and the search label below
    // take their positions from it.
    searchBox->setPosition(screenWidth - widthOf(searchBox) / 2 - kSearchInset * scaleX, barY);
    searchBox->setVisible(false);

    openSearchButton = addItem(menu, this, "btn_OpenSearch", &StarTree::activateSearch);
    openSearchButton->setPosition(screenWidth - widthOf(openSearchButton) / kCornerDivisor, barY);

    shareButton = addItem(menu, this, "Fshare_btn", &StarTree::shareImgOnFacebook);
    // Shares the centre button's height, so that button must be placed before this one.
    shareButton->setPosition(widthOf(shareButton) / 2 + kShareInset * scaleX, centreButton->getPositionY());
    shareButton->setVisible(app->session.treeShown);
    eng::Label* share = shareButton->addChild(
        eng::Label::createWithSystemFont(Gateway().getLocalizedString("Share"), app->textures.secondaryFont,
                                         kShareLabelSize * app->metrics.fontScaleY,
                                         eng::Size(kShareLabelW * scaleX, kShareLabelH * scaleY),
                                         eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER),
        1);
    share->setPosition(widthOf(shareButton) / 2 + kShareLabelInset * scaleX, heightOf(shareButton) / 2);

    // A menu of its own, one z order higher, puts the close button in front of the search box it
    // overlaps.
    closeSearchMenu = addChild(eng::Menu::create(), kMenuZOrder + 1);
    closeSearchMenu->setPosition(0, 0);
    closeSearchButton = addItem(closeSearchMenu, this, "starTree_btn_close", &StarTree::closeSearchClicked);
    // Measured from the right edge of the search box: a button 60 wide is centred 40 inside it,
    // which leaves 10 between the two edges.
    closeSearchButton->setPosition(
        searchBox->getPositionX() + widthOf(searchBox) / 2 - widthOf(closeSearchButton) / kCloseInset, barY);
    closeSearchButton->setVisible(false);

    auto glass = eng::Sprite::create(getImg("magnifyglass"));
    // Children of the search box use its own coordinates, so this counts from the box's corner and
    // not from the window's.
    glass->setPosition(widthOf(searchBox) - widthOf(glass.get()) / 2 - kMagnifierInset * scaleX,
                       heightOf(searchBox) / 2);
    magnifier = searchBox->addChild(glass, 1);

    searchLabel =
        searchBox->addChild(eng::Label::createWithSystemFont(
                                AppManager::getSubString(searchText, searchLabelLimit),
                                app->textures.primaryFont, kSearchLabelSize * app->metrics.fontScaleY,
                                eng::Size(2 * widthOf(searchBox), kSearchLabelH * app->metrics.fontScaleY),
                                eng::TextHAlignment::LEFT, eng::TextVAlignment::CENTER),
                            1);
    // Anchored at the middle of its left edge, so the text keeps its starting point whatever the
    // label's width.
    searchLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
    searchLabel->setPosition(kSearchLabelX * scaleX, heightOf(searchBox) / 2);
    searchLabel->setColor(eng::Color3B::black());

    // Must happen within plotHUD, as start() applies the first theme soon after it.
    plotThemeAssets();
}

// --- leaving ---

void StarTree::removeAllNodes() {
    if (linesDrawNode) linesDrawNode->clear();
    // Plain pointers, collected so that one call can remove all the nodes. The nodes list still
    // holds its references during that call, so it must not be cleared earlier.
    std::vector<eng::Node*> list;
    list.reserve(nodes.size());
    for (const auto& n : nodes) list.push_back(n.get());
    if (treeLayer) treeLayer->removeChildren(list, true);
    nodes.clear();
    toCollapse.clear();
    subtreeNodes.clear();
    searchResults.clear();
    // These two, the lists above and the indexes all point at nodes without owning them, so none
    // may keep its contents once the nodes are released.
    rootNode = touchedNode = nullptr;
    clearIndexes();
    pass_.clear();
    nearNodes_.clear();
    drawList_.clear();
}

// Back to the map: for a map that opens as a Star Tree the editor beneath was never built, so
// the view goes back to the home screen instead.
void StarTree::gotoToMap(eng::Ref*) {
    // The flag is not reset here, so a second press, or a call made while leaving is under way,
    // does nothing.
    if (leaving) return;
    leaving = true;
    // Removing the layer from its parent can drop the last other reference; this one keeps the
    // view alive until the function returns.
    eng::RefPtr<StarTree> keep(this);
    AppManager* app = AppManager::sharedAppManager();
    if (backButton) backButton->setEnabled(false);
    if (searchBox) searchBox->setEnabled(false);
    if (searchInput && searchInput->isEditing()) {
        // The delegate goes first, so that ending the edit does not call back into a search on a
        // view being taken down.
        searchInput->setDelegate(nullptr);
        searchInput->pressReturn();
    }
    // Touches, actions and timers stop before the nodes go, since a centring move still ticking
    // would work on a root that no longer exists.
    removeTouch_Event();
    stopAllActions();
    unscheduleAllCallbacks();
    if (linesDrawNode) linesDrawNode->clear();
    removeAllNodes();
    // The canvas is owned by the child list, so its callback is cleared while the pointer is still
    // good. Both pointers are then nulled, because the destructor and removeAllNodes test them.
    if (treeLayer) treeLayer->setDrawList(nullptr);
    removeAllChildren();
    linesDrawNode = nullptr;
    treeLayer = nullptr;
    app->session.plotTarget = HelloWorld::kPlotTargetEditor;

    HelloWorld* owner = editor;
    if (owner == nullptr) {
        removeFromParent();
        return;
    }
    if (app->session.treeShown || owner->hud == nullptr) {
        // The editor beneath never plotted the map; home removes it and this layer with it.
        owner->treeViewShown = false;
        owner->gotoHome(nullptr);
        return;
    }
    // The editor gets its touches back and its layers are shown again before this view is removed
    // from above it.
    owner->addTouch_Event();
    owner->activateApp();
    if (owner->nodesLayer) owner->nodesLayer->setVisible(true);
    if (owner->backgroundLayer) owner->backgroundLayer->setVisible(true);
    if (owner->hud) owner->hud->setVisible(true);
    owner->treeViewShown = false;
    removeFromParent();
}

void StarTree::onExit() {
    AppManager* app = AppManager::sharedAppManager();
    // The destructor makes the same check; whichever runs second finds nothing left to clear, or
    // another view that it must leave alone.
    if (app->screens.starTree == this) app->screens.starTree = nullptr;
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    // Every texture still in use is held by its users (sprites, the application state's lists).
    eng::TextureCache::getInstance()->removeAllTextures();
    eng::Layer::onExit();
}
