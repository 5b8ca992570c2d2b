#include "editor/SprtNode.h"

#include <cstdio>
#include <utility>

#include "app/AppManager.h"
#include "app/Gateway.h"
#include "editor/HelloWorld.h"
#include "editor/ThemeTable.h"
#include "engine/CallFunc.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MoveTo.h"
#include "engine/OrbitFlip.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/TextureCache.h"
#include "store/DatabaseManager.h"

namespace {
namespace tt = theme_table;

// Pill layout.
constexpr float kPlotScale = 0.4f;        // a new node's scale before it grows in
constexpr float kTitleMarginNoIcon = 20;  // label margin without an icon (phone points)
constexpr float kTitleMarginIconPhone = 50;
constexpr float kTitleMarginIconTablet = 30;
constexpr float kHighlightExtraScale = 0.26f;  // the highlight reaches a little past the pill
constexpr float kIconLabelShift = 2.5f;        // the title moves right by icon width / this
constexpr float kIconScale = 0.8f;
constexpr float kIconGrowSeconds = 0.3f;

// Title fonts (sizes are multiplied by the font scale).
constexpr const char* kRootFont = "HelveticaNeue-Medium";
constexpr float kTitleSize = 16, kTitleSizePhone = 13;
constexpr float kRootTitleSize = 18, kRootTitleSizePhone = 15;

// Note panel.
constexpr float kNoteSize = 15;
constexpr float kNotePanelRaise = 1.3f;  // background sits above content height * this
constexpr float kNoteBoxWidthDiv = 1.05f, kNoteBoxHeightDiv = 1.15f;
constexpr float kNoteInset = 5;  // label inset from the panel's left edge
constexpr eng::Color3B kNoteColor{100, 42, 27};
constexpr int kButtonsZ = 2;

// Picture.
constexpr const char* kGalleryFile = "ArborixGalleryImage.png";
constexpr float kHolderDrop = 7;     // holder sits this far below the top (vertical scale)
constexpr float kPictureRaise = 24;  // picture above the holder (vertical scale)
constexpr float kPictureGrowSeconds = 0.5f;
constexpr float kPictureShrinkSeconds = 0.3f;
constexpr float kPictureTurnSeconds = 1.0f;
constexpr float kPictureSwapSeconds = 0.5f;

// Attention wobble.
constexpr float kWobbleStepSeconds = 0.07f;
constexpr float kWobbleScales[] = {0.9f, 1.1f, 1.0f, 0.9f, 1.15f, 1.0f};

// Analytics.
constexpr const char* kCategoryNode = "Node";

void track(const char* action) {
    AppManager::sharedAppManager()->track_GA_eventWithCategory(kCategoryNode, action, "");
}

float width(const eng::Node* n) {
    return n ? n->getContentSize().width : 0.0f;
}
float height(const eng::Node* n) {
    return n ? n->getContentSize().height : 0.0f;
}

void setShown(eng::Node* n, bool shown) {
    if (n) n->setVisible(shown);
}
}  // namespace

SprtNode::SprtNode(float x, float y, bool root, int id, int nodeLevel, std::string nodeTitle,
                   std::string nodeNote, std::string nodeLink, int color, int icon, std::string linkedIds)
    : nodeId(id),
      level(nodeLevel),
      title(std::move(nodeTitle)),
      note(std::move(nodeNote)),
      link(std::move(nodeLink)),
      colorId(color),
      displayColorId(color),
      textureColorId(color),
      iconId(icon),
      storedX(x),
      storedY(y),
      isRoot(root) {
    AppManager* app = AppManager::sharedAppManager();
    editor_ = app->editor;
    screenWidth = app->windowWidth;
    screenHeight = app->windowHeight;
    scaleX = app->layoutScaleX;
    scaleY = app->layoutScaleY;
    fontScale = app->fontScaleY;
    const bool tree = app->treeShown;

    // The node sprite itself is never seen; it gives the content size.
    initWithTexture(preloaded(app->nodeTextures, colorId));
    setOpacity(0);
    setPosition(x, y);

    const eng::Vec2 centre(width(this) / 2, height(this) / 2);
    if (!tree) {
        body = addChild(eng::Sprite::createWithTexture(getTexture()));
        body->setPosition(centre);
        eng::Texture2D* cap = preloaded(app->halfCircleTextures, colorId);
        rightCap = addChild(eng::Sprite::createWithTexture(cap));
        rightCap->setPosition(centre);
        leftCap = addChild(eng::Sprite::createWithTexture(cap));
        leftCap->setPosition(centre);
        leftCap->setScaleX(-1);
        setScale(kPlotScale);
        eng::Texture2D* hl = app->highlightDottedTexture ? app->highlightDottedTexture.get()
                                                         : textureFromCache("node_highlightDotted");
        highlight = addChild(eng::Sprite::createWithTexture(hl));
        highlight->setPosition(centre);
        highlight->setVisible(false);
        plotButtons();
    }

    plotLabel_Title();
    updateTitle(title);

    if (!tree) {
        if (editor_) editor_->chkIfNodeInside(this);
        if (isRoot || app->nodeHasPicture) {
            getImageFromDB(0);
            app->nodeHasPicture = false;
        }
        if (isRoot) changeNodeTexture(colorId);
        iconSelected(iconId);
        linkedIdsString = std::move(linkedIds);
    } else {
        linkedIdsString = std::move(linkedIds);
    }
}

SprtNode::~SprtNode() = default;

HelloWorld* SprtNode::editor() const {
    return editor_;
}

bool SprtNode::treeShown() {
    return AppManager::sharedAppManager()->treeShown;
}

std::string SprtNode::getImg(const std::string& name) const {
    return AppManager::sharedAppManager()->getImg(name);
}

eng::Texture2D* SprtNode::preloaded(const std::vector<eng::RefPtr<eng::Texture2D>>& list, int color) {
    // A colour id outside the table (a damaged row) shows the grey pill.
    if (!tt::isValidColor(color)) color = tt::kGrayColor;
    const size_t index = static_cast<size_t>(color - tt::kColorMin);
    return index < list.size() ? list[index].get() : nullptr;
}

eng::Texture2D* SprtNode::textureFromCache(const std::string& baseName) {
    return eng::TextureCache::getInstance()->addImage(AppManager::sharedAppManager()->getImg(baseName));
}

// --- construction and tree ---

void SprtNode::assignParentNode(SprtNode* parentNode) {
    parent = parentNode;
    parentId = parentNode ? parentNode->nodeId : nodeId;
    if (!isRoot && !treeShown()) {
        changeTheme(editor_ ? editor_->currentTheme : tt::kDefaultTheme);
    }
}

void SprtNode::assignHierarchy() {
    static const std::string kRootHierarchyId = "1";
    if (isRoot || !parent) {
        hierarchyId = kRootHierarchyId;
        return;
    }
    hierarchyId = parent->hierarchyId + "." + std::to_string(parent->childSerial);
}

void SprtNode::removeMe() {
    if (editor_ && editor_->selectedNode == this) {
        editor_->selectedNode = nullptr;
        setButtonVisibility(false);
    }
    setVisibility(false);
    isAlive = false;
    stopAllActions();
    unscheduleAllCallbacks();
    removeAllChildren();
    body = rightCap = leftCap = highlight = nullptr;
    titleLabel = nullptr;
    collapseButton = expandButton = noteButton = linkButton = nullptr;
    buttonsMenu = nullptr;
    iconSprite = picture = pictureHolder = nullptr;
    noteBackground = noteDeleteButton = nullptr;
    noteLabel = nullptr;
    noteMarker = nullptr;
    noteViewBuilt = noteOpen = hasImage = false;
    removeLinkButtons.clear();
    linkArrows.clear();
}

// --- texts and look ---

void SprtNode::plotLabel_Title() {
    AppManager* app = AppManager::sharedAppManager();
    const bool phone = app->isPhone;
    const std::string& font = isRoot ? std::string(kRootFont) : app->primaryFont;
    const float size = fontScale * (isRoot ? (phone ? kRootTitleSizePhone : kRootTitleSize)
                                           : (phone ? kTitleSizePhone : kTitleSize));
    titleLabel = addChild(eng::Label::createWithSystemFont("", font, size));
    titleLabel->setPosition(width(this) / 2, height(this) / 2);
    titleLabel->setColor(isRoot ? tt::kRootTitleColor : tt::kNodeTitleColor);
    if (treeShown()) titleLabel->setVisible(false);
}

void SprtNode::updateTitle(std::string newTitle) {
    title = std::move(newTitle);
    if (titleLabel) titleLabel->setString(title);

    const bool phone = AppManager::sharedAppManager()->isPhone;
    const float margin =
        iconId < 1 ? kTitleMarginNoIcon : (phone ? kTitleMarginIconPhone : kTitleMarginIconTablet);
    nodeWidth = width(titleLabel) + margin * scaleX;
    if (treeShown()) return;

    const float half = width(this) / 2;
    if (body && width(this) > 0) body->setScaleX(nodeWidth / width(this));
    if (highlight && width(highlight) > 0) {
        highlight->setScaleX(nodeWidth / width(highlight) + kHighlightExtraScale);
    }
    const float capWidth = width(rightCap);
    const float buttonX = half + nodeWidth / 2 + capWidth;
    if (noteButton) noteButton->setPositionX(buttonX);
    if (linkButton) linkButton->setPositionX(buttonX);
    if (rightCap) rightCap->setPositionX(half + nodeWidth / 2 + capWidth / 2);
    if (leftCap) leftCap->setPositionX(half - nodeWidth / 2 - capWidth / 2);
    updateIconPosition();
    if (noteMarker && noteButton) noteMarker->setPositionX(noteButton->getPositionX());
    nodeWidth += 2 * capWidth;
}

void SprtNode::updateNote(std::string newNote) {
    note = std::move(newNote);
    if (noteLabel) noteLabel->setString(note);
}

void SprtNode::updateLink(std::string newLink) {
    link = std::move(newLink);
}

void SprtNode::iconSelected(int newIconId) {
    if (iconId < 1) {
        if (titleLabel) titleLabel->setPositionX(width(this) / 2);
    } else if (iconSprite) {
        iconSprite->removeFromParent();
        iconSprite = nullptr;
    }
    iconId = newIconId;
    plotIcon();
    if (titleLabel) {
        titleLabel->setPositionX(iconId < 1 || !iconSprite
                                     ? width(this) / 2
                                     : width(this) / 2 + width(iconSprite) / kIconLabelShift);
    }
    updateTitle(title);
}

void SprtNode::plotIcon() {
    if (iconId < 1 || treeShown() || !isAlive) return;
    iconSprite = addChild(eng::Sprite::create(getImg(AppManager::formatted("popup_icon_%d", iconId))));
    iconSprite->setPosition(leftCap ? leftCap->getPositionX() : 0,
                            titleLabel ? titleLabel->getPositionY() : height(this) / 2);
    iconSprite->setScale(0);
    iconSprite->runAction(eng::ScaleTo::create(kIconGrowSeconds, kIconScale));
    updateIconPosition();
}

void SprtNode::updateIconPosition() {
    if (iconId > 0 && iconSprite && leftCap) {
        iconSprite->setPositionX(leftCap->getPositionX() + width(iconSprite) / 2);
    }
}

void SprtNode::changeTheme(int theme) {
    const int levelCount = editor_ ? editor_->levelColorCount : tt::kLevelColorCount;
    displayColorId = level > levelCount ? level - levelCount : level;
    updateTitle(title);

    if (isRoot) {
        displayColorId = tt::kRootColor;
    } else {
        switch (tt::themeFor(theme).rule) {
            case tt::NodeColorRule::Branch:
                if (level == 1) {
                    int counter = editor_ ? editor_->branchColorCounter : 1;
                    displayColorId = counter++;
                    if (counter == tt::kBranchColorWrap) counter = 0;
                    if (editor_) editor_->branchColorCounter = counter;
                } else if (parent) {
                    displayColorId = parent->displayColorId;
                }
                break;
            case tt::NodeColorRule::Level:
                break;  // the level colour worked out above
            case tt::NodeColorRule::Gray:
                displayColorId = tt::kGrayColor;
                break;
            case tt::NodeColorRule::NoBorder:
                displayColorId = tt::kNoBorderColor;
                break;
            case tt::NodeColorRule::Own:
                displayColorId = colorId;
                break;
        }
    }
    changeNodeTexture(displayColorId);
}

void SprtNode::applyTextures(eng::Texture2D* bodyTexture, eng::Texture2D* capTexture) {
    if (body) body->setTexture(bodyTexture);
    if (rightCap) rightCap->setTexture(capTexture);
    if (leftCap) leftCap->setTexture(capTexture);
}

void SprtNode::changeNodeTexture(int color) {
    AppManager* app = AppManager::sharedAppManager();
    const tt::Theme& theme = tt::themeFor(editor_ ? editor_->currentTheme : tt::kDefaultTheme);
    if (isRoot) {
        if (titleLabel) titleLabel->setColor(tt::kRootTitleColor);
        switch (theme.rootLook) {
            case tt::RootLook::NoBorderRed:
                applyTextures(preloaded(app->nodeFillTextures, tt::kNoBorderColor),
                              preloaded(app->halfCircleFillTextures, tt::kNoBorderColor));
                if (titleLabel) titleLabel->setColor(tt::kNoBorderRootTitleColor);
                break;
            case tt::RootLook::Gray:
                applyTextures(textureFromCache(tt::kRootBodyGray), textureFromCache(tt::kRootCapGray));
                break;
            case tt::RootLook::Filled:
                applyTextures(preloaded(app->nodeFillTextures, color),
                              preloaded(app->halfCircleFillTextures, color));
                break;
        }
    } else if (theme.filledNodes) {
        applyTextures(preloaded(app->nodeFillTextures, color), preloaded(app->halfCircleFillTextures, color));
    } else {
        applyTextures(preloaded(app->nodeTextures, color), preloaded(app->halfCircleTextures, color));
    }
    textureColorId = color;
}

void SprtNode::changeNodeColor(int color) {
    colorId = color;
    changeNodeTexture(color);
}

void SprtNode::lock() {
    changeNodeTexture(tt::kLockedColor);
    if (titleLabel) titleLabel->setColor(eng::Color3B::white());
}

void SprtNode::unlock() {
    changeNodeTexture(displayColorId);
    if (titleLabel) titleLabel->setColor(eng::Color3B::black());
}

void SprtNode::show_highlight() {
    setShown(highlight, true);
}

void SprtNode::hide_highlight() {
    setShown(highlight, false);
}

// --- buttons and visibility ---

void SprtNode::plotButtons() {
    auto makeButton = [this](const char* image, void (SprtNode::*handler)(eng::Ref*)) {
        const std::string file = getImg(image);
        return eng::MenuItemImage::create(file, file, [this, handler](eng::Ref* s) { (this->*handler)(s); });
    };
    auto collapse = makeButton("btn_node_collapse", &SprtNode::collapseNodes);
    auto expand = makeButton("btn_node_expand", &SprtNode::expandNodes);
    auto noteBtn = makeButton("btn_node_note_open", &SprtNode::openNote);
    auto linkBtn = makeButton("btn_node_link_open", &SprtNode::openLink);
    collapseButton = collapse.get();
    expandButton = expand.get();
    noteButton = noteBtn.get();
    linkButton = linkBtn.get();

    const float w = width(this), h = height(this);
    noteButton->setPosition(w, h);
    linkButton->setPosition(noteButton->getPositionX(), 0);
    collapseButton->setPosition(w / 2, h + height(collapseButton) / 4);
    expandButton->setPosition(collapseButton->getPosition());

    auto menu = eng::Menu::create({collapseButton, expandButton, noteButton, linkButton});
    menu->setPosition(0, 0);
    buttonsMenu = addChild(menu, kButtonsZ);

    if (!treeShown() && !note.empty()) plotDetailtextView();
    setButtonVisibility(false);
}

void SprtNode::setButtonVisibility(bool shown) {
    buttonsShown = shown;
    for (eng::Node* b : {static_cast<eng::Node*>(collapseButton), static_cast<eng::Node*>(expandButton),
                         static_cast<eng::Node*>(noteButton), static_cast<eng::Node*>(linkButton)}) {
        setShown(b, shown);
    }
    setVisibilityOfRemoveBtns(shown);
    if (shown) {
        if (!isCollapsed) {
            setShown(collapseButton, true);
            setShown(expandButton, false);
        }
    } else {
        hideAssets_Notes();
        if (editor_) {
            editor_->showHideLogPressOptions(false, this);
            editor_->showHideTappedOptions(false, this);
        }
        if (isCollapsed) setShown(expandButton, true);
    }
    if (childCount == 0) {
        setShown(collapseButton, false);
        setShown(expandButton, false);
    }
    setVisibilityOfAttributes();
}

void SprtNode::setVisibilityOfAttributes() {
    setShown(noteButton, false);
    setShown(linkButton, false);
    if (note == "\r" || note == "\n") note.clear();
    if (link == "\r" || link == "\n") link.clear();
    if (editor_ && editor_->attributesShown && !treeShown()) {
        if (!note.empty() && note != " ") setShown(noteButton, true);
        if (!link.empty() && link != " ") setShown(linkButton, true);
    }
}

void SprtNode::setVisibility(bool shown) {
    isShown = shown;
    setVisible(shown);
}

void SprtNode::setEnability(bool enabled) {
    for (eng::MenuItemImage* b : {collapseButton, expandButton, noteButton, linkButton}) {
        if (b) b->setEnabled(enabled);
    }
}

void SprtNode::showHideLogPressOptions(bool show) {
    if (editor_) editor_->showHideLogPressOptions(show, this);
}

void SprtNode::chkForOpenPopups() {
    if (noteViewBuilt && noteOpen) hideAssets_Notes();
}

// --- collapse, note, link, picture ---

void SprtNode::collapseNodes(eng::Ref*) {
    isCollapsed = true;
    if (editor_) editor_->collapse_expand_node(this, false);
    setShown(collapseButton, false);
    if (expandButton) {
        expandButton->setVisible(true);
        assignBtnVisibilityAni(expandButton);
    }
    chkForOpenPopups();
    track("Collapse");
}

void SprtNode::expandNodes(eng::Ref*) {
    isCollapsed = false;
    if (editor_) editor_->collapse_expand_node(this, true);
    setShown(expandButton, false);
    setShown(collapseButton, buttonsShown);
    if (collapseButton) assignBtnVisibilityAni(collapseButton);
    chkForOpenPopups();
    track("Expand");
}

void SprtNode::openNote(eng::Ref*) {
    if (editor_ && editor_->selectedNode != this) {
        editor_->checkForSelecetedOpenNode();
        editor_->nodeSelected(this);
    }
    showAssets_Notes();
    track("Open Note");
}

void SprtNode::editNote(eng::Ref*) {
    if (editor_) {
        editor_->open_keyboard_for_id(isRoot ? HelloWorld::kEditRootNote : HelloWorld::kEditNote);
        if (editor_->selectedNode) editor_->selectedNode->showAssets_Notes();
    }
    track("Add Note");
}

void SprtNode::deleteNote(eng::Ref*) {
    hideAssets_Notes();
    note.clear();
    if (noteLabel) noteLabel->setString("");
    setVisibilityOfAttributes();
    track("Add Note");
    DatabaseManager::sharedAppManager()->updateText(nodeId, AppManager::sharedAppManager()->currentMapId,
                                                    title, note, link, isRoot);
}

void SprtNode::openLink(eng::Ref*) {
    if (Gateway().isNetworkAvailable()) AppManager::sharedAppManager()->openWebLink(link);
    track("Open Link");
}

void SprtNode::plotDetailtextView() {
    if (noteViewBuilt || !isAlive) return;
    AppManager* app = AppManager::sharedAppManager();
    const std::string bgFile = getImg("notes_bg");
    const std::string delFile = getImg("delete_note_btn");
    auto del = eng::MenuItemImage::create(delFile, delFile, [this](eng::Ref* s) { deleteNote(s); });
    auto bg = eng::MenuItemImage::create(bgFile, bgFile, [this](eng::Ref* s) { editNote(s); });
    noteDeleteButton = del.get();
    noteBackground = bg.get();

    const float w = width(this), h = height(this);
    const float bgW = width(noteBackground), bgH = height(noteBackground);
    noteBackground->setPosition(w, h * kNotePanelRaise + bgH / 2);
    noteDeleteButton->setPosition(noteBackground->getPositionX() + bgW / 2,
                                  noteBackground->getPositionY() + bgH / 2);
    auto bgMenu = eng::Menu::create({noteBackground});
    bgMenu->setPosition(0, 0);
    addChild(bgMenu, kButtonsZ);
    auto delMenu = eng::Menu::create({noteDeleteButton});
    delMenu->setPosition(0, 0);
    addChild(delMenu, kButtonsZ);

    eng::Texture2D* markerTexture =
        app->noteOpenTexture ? app->noteOpenTexture.get() : textureFromCache("btn_node_note_open");
    noteMarker = addChild(eng::Sprite::createWithTexture(markerTexture));
    if (noteButton) noteMarker->setPosition(noteButton->getPosition());

    noteLabel =
        addChild(eng::Label::createWithSystemFont(note, app->primaryFont, fontScale * kNoteSize,
                                                  eng::Size(bgW / kNoteBoxWidthDiv, bgH / kNoteBoxHeightDiv),
                                                  eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER),
                 kButtonsZ);
    noteLabel->setAnchorPoint(eng::Vec2(0, 1));
    noteLabel->setPosition(noteBackground->getPositionX() - bgW / 2 + kNoteInset * scaleX,
                           noteBackground->getPositionY() + bgH / 2);
    noteLabel->setColor(kNoteColor);

    noteViewBuilt = true;
    hideAssets_Notes();
}

void SprtNode::showAssets_Notes() {
    if (!noteViewBuilt) plotDetailtextView();
    if (noteOpen) {
        hideAssets_Notes();
        return;
    }
    if (!noteBackground) return;  // removed node
    for (eng::Node* n : {static_cast<eng::Node*>(noteLabel), static_cast<eng::Node*>(noteBackground),
                         static_cast<eng::Node*>(noteDeleteButton), static_cast<eng::Node*>(noteMarker)}) {
        setShown(n, true);
    }
    noteOpen = true;
    const float bgW = width(noteBackground);
    if (noteButton) noteBackground->setPositionX(noteButton->getPositionX());
    if (noteDeleteButton) noteDeleteButton->setPositionX(noteBackground->getPositionX() + bgW / 2);
    if (noteLabel) noteLabel->setPositionX(noteBackground->getPositionX() - bgW / 2 + kNoteInset * scaleX);
    if (note.empty()) setShown(noteDeleteButton, false);
    setShown(picture, false);
    setShown(pictureHolder, false);
}

void SprtNode::hideAssets_Notes() {
    if (hasImage) {
        setShown(picture, true);
        setShown(pictureHolder, true);
    }
    if (noteViewBuilt) {
        for (eng::Node* n :
             {static_cast<eng::Node*>(noteLabel), static_cast<eng::Node*>(noteBackground),
              static_cast<eng::Node*>(noteDeleteButton), static_cast<eng::Node*>(noteMarker)}) {
            setShown(n, false);
        }
        noteOpen = false;
    }
}

void SprtNode::addImage() {
    if (!isAlive) return;
    const std::string path = eng::FileUtils::getInstance()->getWritablePath() + kGalleryFile;
    imageTexture = eng::Texture2D::createWithFile(path);
    if (hasImage && picture) {
        picture->runAction(eng::OrbitFlip::create(kPictureTurnSeconds, 1, 0, 0, 180, 0, 0));
        schedule(&SprtNode::changeImgTexture, kPictureSwapSeconds);
        return;
    }
    const std::string holderFile = getImg("btn_imageHolder");
    pictureHolder = addChild(eng::Sprite::create(holderFile));
    picture = addChild(eng::Sprite::createWithTexture(imageTexture.get()));
    picture->setAnchorPoint(eng::Vec2(0.5f, 0));
    pictureHolder->setAnchorPoint(picture->getAnchorPoint());
    pictureHolder->setPosition(width(this) / 2, height(this) - kHolderDrop * scaleY);
    picture->setPosition(pictureHolder->getPositionX(),
                         pictureHolder->getPositionY() + kPictureRaise * scaleY);
    picture->setScale(0);
    picture->runAction(eng::ScaleTo::create(kPictureGrowSeconds, 1.0f));
    hasImage = true;
}

void SprtNode::removeImage() {
    if (pictureHolder) {
        pictureHolder->removeFromParent();
        pictureHolder = nullptr;
    }
    if (picture) {
        picture->runAction(eng::ScaleTo::create(kPictureShrinkSeconds, 0));
        picture->runAction(
            eng::MoveTo::create(kPictureShrinkSeconds, eng::Vec2(picture->getPositionX(), height(this))));
    }
    hasImage = false;
}

void SprtNode::changeImgTexture(float) {
    unschedule(&SprtNode::changeImgTexture);
    if (!picture) return;
    if (picture->getScaleX() == 1) picture->setScaleX(-1);
    picture->setTexture(imageTexture.get());
}

void SprtNode::getImageFromDB(float) {
    if (editor_) editor_->pictureTargetNode = this;
    Gateway().getImageWithNodeID(nodeId, true, false);
}

// --- animations ---

void SprtNode::start_animation() {
    isAnimating = true;
    std::vector<eng::RefPtr<eng::FiniteTimeAction>> steps;
    for (float s : kWobbleScales) steps.push_back(eng::ScaleTo::create(kWobbleStepSeconds, s));
    steps.push_back(eng::CallFunc::create([this] { animatonFinished(); }));
    runAction(eng::Sequence::create(std::move(steps)));
}

void SprtNode::stop_animation() {
    if (!isAnimating) return;
    stopAllActions();
    setScale(1.0f);
    isAnimating = false;
    if (editor_) editor_->nodeAnimationRunning = false;
}

void SprtNode::animatonFinished() {
    stop_animation();
    start_animation();
}

void SprtNode::assignBtnVisibilityAni(eng::MenuItemImage* button) {
    AppManager::playButtonAnimation(button);
}

// --- cross-link markers ---

void SprtNode::setVisibilityOfRemoveBtns(bool shown) {
    for (eng::MenuItemImage* b : removeLinkButtons) b->setVisible(shown);
    for (eng::Sprite* a : linkArrows) a->setVisible(!shown);
}

void SprtNode::setVisibilityOfArrows(bool shown) {
    for (eng::Sprite* a : linkArrows) a->setVisible(shown);
}
