#include "editor/SprtNode.h"

#include <utility>
#include <vector>

#include "editor/ChildPlacement.h"
#include "editor/HelloWorld.h"
#include "editor/SprtNodeMetrics.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/TextureCache.h"
#include "shell/AppManager.h"
#include "theme/ThemeTable.h"

namespace {
namespace tt = theme_table;
using namespace sprt_node_metrics;
}  // namespace

void sprt_node_metrics::track(const char* action) {
    AppManager::sharedAppManager()->track_GA_eventWithCategory(kCategoryNode, action, "");
}

SprtNode::SprtNode(float x, float y, bool root, int id, int nodeLevel, std::string nodeTitle,
                   std::string nodeNote, std::string nodeLink, int color, int icon, std::string linkedIds,
                   bool hasPicture)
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
    editor_ = app->screens.editor;
    screenWidth = app->metrics.windowWidth;
    screenHeight = app->metrics.windowHeight;
    scaleX = app->metrics.layoutScaleX;
    scaleY = app->metrics.layoutScaleY;
    fontScale = app->metrics.fontScaleY;
    linkedIdsString = std::move(linkedIds);
    hasStoredPicture_ = hasPicture;
    builtFrame_ = eng::Director::getInstance()->getTotalFrames();

    // The node sprite itself is never seen; it gives the content size.
    initWithTexture(preloaded(app->textures.nodeTextures, colorId));
    setOpacity(0);
    setPosition(x, y);

    if (app->session.treeShown) {
        plotLabel_Title();
        updateTitle(title);
        visualsBuilt_ = true;
        return;
    }
    setScale(kPlotScale);
    if (isRoot) {
        buildVisuals();
        if (editor_) editor_->chkIfNodeInside(this);
    } else {
        // Hidden until the editor finds it inside the window; showing it builds its look.
        eng::Node::setVisible(false);
    }
}

void SprtNode::buildVisuals() {
    if (visualsBuilt_ || !isAlive) return;
    visualsBuilt_ = true;
    // Built as the map is plotted, the parts grow in with the node; built later (panned into
    // view), the node simply appears.
    const bool late = eng::Director::getInstance()->getTotalFrames() != builtFrame_;
    const bool shown = buttonsShown;
    AppManager* app = AppManager::sharedAppManager();
    const eng::Vec2 centre(widthOf(this) / 2, heightOf(this) / 2);
    body = addChild(eng::Sprite::createWithTexture(getTexture()));
    body->setPosition(centre);
    eng::Texture2D* cap = preloaded(app->textures.halfCircleTextures, colorId);
    rightCap = addChild(eng::Sprite::createWithTexture(cap));
    rightCap->setPosition(centre);
    leftCap = addChild(eng::Sprite::createWithTexture(cap));
    leftCap->setPosition(centre);
    leftCap->setScaleX(-1);
    eng::Texture2D* hl = app->textures.highlightDottedTexture ? app->textures.highlightDottedTexture.get()
                                                              : textureFromCache("node_highlightDotted");
    highlight = addChild(eng::Sprite::createWithTexture(hl));
    highlight->setPosition(centre);
    highlight->setVisible(highlightShown_);
    // The buttons are built when first needed (selection, folding, a note or link marker):
    // most nodes of a big map never need them.
    if (!note.empty() || !link.empty() || buttonsShown || isCollapsed) plotButtons();

    plotLabel_Title();
    updateTitle(title);

    if (isRoot || hasStoredPicture_) {
        // Reading the picture names this node the editor's picture target; built after the
        // map was plotted, the target the user chose stays.
        SprtNode* target = editor_ ? editor_->pictureTargetNode : nullptr;
        getImageFromDB(0);
        if (editor_ && late) editor_->pictureTargetNode = target;
    }
    changeNodeTexture(isRoot ? colorId : textureColorId);
    if (textureColorId == tt::kLockedColor && titleLabel) titleLabel->setColor(eng::Color3B::white());
    iconSelected(iconId);
    // Links resolved while the node was off screen get their markers now.
    const std::vector<SprtNode*> links = linkedNodes;
    linkedNodes.clear();
    for (SprtNode* other : links) {
        linkedNodes.push_back(other);
        addRemoveLinkButton(other);
    }
    if (buttonsMenu && (shown || isCollapsed)) setButtonVisibility(shown);
    if (late) {
        for (eng::Sprite* part : {iconSprite, picture}) {
            if (!part) continue;
            part->stopAllActions();
            part->setScale(part == iconSprite ? kIconScale : 1.0f);
        }
    }
}

bool SprtNode::releaseVisuals() {
    if (!visualsBuilt_ || !isAlive || isRoot || isVisible() || buttonsShown || noteOpen || isAnimating ||
        highlightShown_ || isCut || getNumberOfRunningActions() > 0)
        return false;
    if (editor_ &&
        (editor_->selectedNode == this || editor_->tappedNode == this || editor_->pictureTargetNode == this ||
         editor_->wobblingNode == this || editor_->dropTargetNode == this))
        return false;
    for (const eng::Node* part : getChildren()) {
        if (part->getNumberOfRunningActions() > 0) return false;
    }
    // What the look showed stays in the record: built again, it shows the same.
    hasStoredPicture_ = hasImage;
    widthBound_ = nodeWidth;  // measured: the bound is exact now
    dropParts();
    imageTexture.reset();
    visualsBuilt_ = false;
    return true;
}

void SprtNode::dropParts() {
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

void SprtNode::ensureVisuals() {
    buildVisuals();
}

float SprtNode::width() {
    buildVisuals();
    return nodeWidth;
}

float SprtNode::capWidth() const {
    if (rightCap) return widthOf(rightCap);
    const eng::Texture2D* cap =
        preloaded(AppManager::sharedAppManager()->textures.halfCircleTextures, colorId);
    return cap ? cap->getContentSize().width : 0;
}

float SprtNode::widthBound() const {
    if (visualsBuilt_) return nodeWidth;
    if (widthBound_ < 0) widthBound_ = measureWidthBound();
    return widthBound_;
}

void SprtNode::boundMayHaveChanged() {
    // Filed with its bound (worked out then), the node is filed again only if the bound changed.
    const float filed = widthBound_;
    widthBound_ = -1;
    if (filed >= 0 && editor_ && widthBound() != filed) editor_->canvasNodeChanged(this);
}

float SprtNode::measureWidthBound() const {
    // No glyph of the title font is wider than its size, nor any other (a wide emoji, a CJK
    // sign from a fallback face) twice its size.
    AppManager* app = AppManager::sharedAppManager();
    const bool phone = app->metrics.isPhone;
    const float size = fontScale * (isRoot ? (phone ? kRootTitleSizePhone : kRootTitleSize)
                                           : (phone ? kTitleSizePhone : kTitleSize));
    float ems = 0;
    for (unsigned char c : title) {
        if (c < 0x80) {
            ems += 1;
        } else if (c >= 0xC0) {
            ems += 2;  // the lead byte of a longer sign; its other bytes add nothing
        }
    }
    const float margin =
        iconId < 1 ? kTitleMarginNoIcon : (phone ? kTitleMarginIconPhone : kTitleMarginIconTablet);
    return ems * size + margin * scaleX + 2 * capWidth();
}

bool SprtNode::pillHolds(eng::Vec2 centre, eng::Vec2 point) {
    const float halfH = getContentSize().height / 2;
    if (!visualsBuilt_ && !child_placement::strictlyInside(point, centre, widthBound() / 2, halfH))
        return false;
    return child_placement::strictlyInside(point, centre, width() / 2, halfH);
}

void SprtNode::setVisible(bool visible) {
    if (visible) {
        buildVisuals();
        if (editor_) editor_->nodeShown(this);
    }
    eng::Node::setVisible(visible);
}

SprtNode::~SprtNode() = default;

bool SprtNode::treeShown() {
    return AppManager::sharedAppManager()->session.treeShown;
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
    hierarchyNumber = isRoot || !parent ? 1 : parent->childSerial;
}

std::string SprtNode::hierarchyId() const {
    std::vector<int> numbers;
    // Parents are plotted before their children, so the chain ends at the root (or at a node
    // without a parent, which stands in for it).
    for (const SprtNode* n = this; n && !n->isRoot && n->parent && n->parent != n; n = n->parent)
        numbers.push_back(n->hierarchyNumber);
    std::string id = "1";
    id.reserve(numbers.size() * 3 + 1);
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
        id += '.';
        id += std::to_string(*it);
    }
    return id;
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
    dropParts();
}

// --- texts and look ---
