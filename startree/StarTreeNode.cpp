#include "startree/StarTreeNode.h"

#include "app/AppManager.h"
#include "engine/Label.h"
#include "engine/Texture2D.h"
#include "startree/StarTreeColors.h"
#include "startree/StarTreeText.h"

namespace geo = star_geometry;

StarTreeNode::StarTreeNode(const Textures& textures, const std::string& title_, int nodeId_, int parentId_,
                           int colorId_, int level_, const std::string& note_, const std::string& link_)
    : nodeId(nodeId_),
      parentId(parentId_),
      colorId(colorId_),
      level(level_),
      title(title_),
      note(note_),
      link(link_),
      collapseTexture_(textures.collapse),
      expandTexture_(textures.expand) {
    initWithTexture(textures.node);
    AppManager* app = AppManager::sharedAppManager();
    const float size = (app->isPhone ? kCaptionSizePhone : kCaptionSize) * app->fontScaleY;
    auto label = eng::Label::createWithSystemFont(
        star_text::caption(title, note, app->treeShown, app->mapType), kCaptionFont, size);
    label->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    titleLabel = addChild(label, 1);
    if (parentId == -1) {
        setColor(star_colors::kRootColor);
        titleLabel->setColor(eng::Color3B::white());
    }
}

eng::RefPtr<StarTreeNode> StarTreeNode::create(const Textures& textures, const std::string& title, int nodeId,
                                               int parentId, int colorId, int level, const std::string& note,
                                               const std::string& link) {
    return eng::makeRef<StarTreeNode>(textures, title, nodeId, parentId, colorId, level, note, link);
}

void StarTreeNode::move() {
    setPosition(targetX, targetY);
}

void StarTreeNode::calculateCurChildAngle() {
    ringCount = 0;
    geo::Fan fan;
    if (parent == nullptr) {
        fan = geo::rootFan(childCount);
    } else {
        fan = geo::branchFan(geo::directionDegrees(parent->getPosition(), getPosition()), childCount);
    }
    startAngle = fan.startAngle;
    childAngle = fan.childAngle;
    angleStep = fan.angleStep;
}

void StarTreeNode::increaseCurChildAngle() {
    childAngle += angleStep;
    ringCount += 1;
}

void StarTreeNode::resetCurAngle() {
    ringCount = 0;
    childAngle = startAngle;
}

void StarTreeNode::chkToPlotCollapseExpandBtns() {
    if (childCount <= 0) {
        hasToggleMarks = false;
        return;
    }
    plotCollapseExpandBtns();
}

void StarTreeNode::plotCollapseExpandBtns() {
    if (hasToggleMarks) return;  // a second layout pass reuses the marks
    const eng::Vec2 at(getContentSize().width / 2, getContentSize().height);
    auto collapse = eng::Sprite::createWithTexture(collapseTexture_.get());
    auto expand = eng::Sprite::createWithTexture(expandTexture_.get());
    collapse->setPosition(at);
    expand->setPosition(at);
    collapse->setScale(kMarkScale);
    expand->setScale(kMarkScale);
    expand->setVisible(false);
    collapseMark = addChild(collapse, 2);
    expandMark = addChild(expand, 2);
    hasToggleMarks = true;
}

void StarTreeNode::setAllOpacity(uint8_t opacity) {
    setOpacity(opacity);
    if (titleLabel) titleLabel->setOpacity(opacity);
    if (collapseMark) collapseMark->setOpacity(opacity);
    if (expandMark) expandMark->setOpacity(opacity);
}

void StarTreeNode::showFoldMark(bool folded) {
    if (collapseMark) collapseMark->setVisible(!folded);
    if (expandMark) expandMark->setVisible(folded);
}
