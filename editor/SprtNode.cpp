#include "editor/SprtNode.h"

#include <utility>
#include <vector>

#include "editor/HelloWorld.h"
#include "editor/SprtNodeMetrics.h"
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
    const bool tree = app->session.treeShown;

    // The node sprite itself is never seen; it gives the content size.
    initWithTexture(preloaded(app->textures.nodeTextures, colorId));
    setOpacity(0);
    setPosition(x, y);

    const eng::Vec2 centre(widthOf(this) / 2, heightOf(this) / 2);
    if (!tree) {
        body = addChild(eng::Sprite::createWithTexture(getTexture()));
        body->setPosition(centre);
        eng::Texture2D* cap = preloaded(app->textures.halfCircleTextures, colorId);
        rightCap = addChild(eng::Sprite::createWithTexture(cap));
        rightCap->setPosition(centre);
        leftCap = addChild(eng::Sprite::createWithTexture(cap));
        leftCap->setPosition(centre);
        leftCap->setScaleX(-1);
        setScale(kPlotScale);
        eng::Texture2D* hl = app->textures.highlightDottedTexture ? app->textures.highlightDottedTexture.get()
                                                                  : textureFromCache("node_highlightDotted");
        highlight = addChild(eng::Sprite::createWithTexture(hl));
        highlight->setPosition(centre);
        highlight->setVisible(false);
        // The buttons are built when first needed (selection, folding, a note or link marker):
        // most nodes of a big map never need them.
        if (!note.empty() || !link.empty()) plotButtons();
    }

    plotLabel_Title();
    updateTitle(title);

    if (!tree) {
        if (editor_) editor_->chkIfNodeInside(this);
        if (isRoot || hasPicture) getImageFromDB(0);
        if (isRoot) changeNodeTexture(colorId);
        iconSelected(iconId);
        linkedIdsString = std::move(linkedIds);
    } else {
        linkedIdsString = std::move(linkedIds);
    }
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
