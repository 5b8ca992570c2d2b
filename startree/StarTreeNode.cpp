#include "startree/StarTreeNode.h"

#include <cmath>

#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "shell/AppManager.h"
#include "startree/StarTreeColors.h"
#include "startree/StarTreePixels.h"
#include "startree/StarTreeSpriteCache.h"
#include "startree/StarTreeText.h"

namespace geo = star_geometry;

StarTreeNode::StarTreeNode(const Textures& textures, const std::string& title_, int nodeId_, int parentId_,
                           int colorId_, int level_, const std::string& note_, const std::string& link_)
    : pictures_(textures.pictures),
      nodeId(nodeId_),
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
    const float size = (app->metrics.isPhone ? kCaptionSizePhone : kCaptionSize) * app->metrics.fontScaleY;
    caption = star_text::caption(title, note, app->session.treeShown, app->session.mapType);
    // The label holds the caption's font, colour, opacity and place; the node draws the text
    // itself (drawCaptionPicture), so the label is never laid out with it.
    auto label = eng::Label::createWithSystemFont("", kCaptionFont, size);
    label->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    titleLabel = addChild(label, 1);
    titleLabel->setVisible(false);
    captionPixels_ = size;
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

void StarTreeNode::applyScale(float scale) {
    setScale(scale);
    // Told only when it changes: the marks live apart from the node, and most scales of a pass
    // leave them as they were.
    const bool marksShown = scale >= kMarkMinScale;
    if (marks_ && marksShown != marksShown_) {
        marks_->setVisible(marksShown);
        marksShown_ = marksShown;
    }
}

// The node's own transform is worked out once, for the culling and the drawing. Its children
// are known by their pointers, without a look at them: the caption's label is never drawn itself
// (drawCaptionPicture draws its text), and the marks are drawn by the node, only at the scales
// that show them. Any other child is drawn after the node.
void StarTreeNode::visit(eng::Renderer& renderer, const eng::Affine& parentToWorld) {
    if (!isVisible()) return;
    const eng::Size cs = getContentSize();
    const eng::Rect reach(-cs.width / 2, -cs.height / 2, cs.width * 2, cs.height * 2);
    const eng::Affine m = parentToWorld * getNodeToParentTransform();
    if (!renderer.isVisible(m.applyRect(reach))) return;
    draw(renderer, m);
    if (marks_ && marksShown_) drawMarks(renderer, m);
    // Without children of its own beyond the label and the marks, their list is not looked at.
    if (getChildrenCount() == (titleLabel ? 1u : 0u) + (marks_ ? 1u : 0u)) return;
    StarTreePixels::flush();  // cairo draws the rest
    for (eng::Node* child : getChildren()) {
        if (child == titleLabel || child == marks_) continue;
        child->visit(renderer, m);
    }
}

void StarTreeNode::draw(eng::Renderer& renderer, const eng::Affine& nodeToWorld) {
    drawBody(renderer, nodeToWorld);
    drawCaptionPicture(renderer, nodeToWorld);
}

// Far nodes are a box in their colour; the others a shrunk picture of the image copied at whole
// pixels. Only a turned or mirrored node (never in this view) takes the sprite's own way.
void StarTreeNode::drawBody(eng::Renderer& renderer, const eng::Affine& nodeToWorld) {
    eng::Texture2D* texture = getTexture();
    if (texture == nullptr || getOpacity() == 0) return;
    const eng::Size cs = getContentSize();
    const eng::Rect box(0, 0, cs.width, cs.height);
    if (!renderer.isVisible(nodeToWorld.applyRect(box))) return;
    const float opacity = getOpacity() / 255.f;
    if (upright(nodeToWorld) && cs.width > 0 && cs.height > 0) {
        const eng::Rect device = renderer.toDevice(nodeToWorld).applyRect(box);
        if (device.size.width < kBoxMaxPixels) {
            StarTreePixels pixels(renderer.context());
            if (pixels.valid()) {
                pixels.fillBox(device.getMinX(), device.getMinY(), device.getMaxX(), device.getMaxY(),
                               eng::Color4F(getColor(), opacity));
                return;
            }
        }
    }
    drawShrunk(renderer, *this, nodeToWorld, opacity);
}

bool StarTreeNode::upright(const eng::Affine& m) {
    return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;
}

void StarTreeNode::drawShrunk(eng::Renderer& renderer, eng::Sprite& sprite, const eng::Affine& spriteToWorld,
                              float opacity) {
    eng::Texture2D* texture = sprite.getTexture();
    const eng::Size cs = sprite.getContentSize();
    cairo_surface_t* picture = nullptr;
    int w = 0, h = 0;
    if (upright(spriteToWorld) && cs.width > 0 && cs.height > 0) {
        const double steps = StarTreeSpriteCache::kScaleSteps;
        const double scale = std::round(spriteToWorld.a * steps) / steps;
        w = static_cast<int>(std::lround(cs.width * scale));
        h = static_cast<int>(std::lround(cs.height * scale));
        if (pictures_) picture = pictures_->get(texture, sprite.getColor(), w, h);
    }
    if (picture == nullptr) {
        StarTreePixels::flush();  // cairo draws it
        sprite.eng::Sprite::draw(renderer, spriteToWorld);
        return;
    }
    const eng::Vec2 centre = spriteToWorld.apply(eng::Vec2(cs.width / 2, cs.height / 2));
    drawPicture(renderer, picture, std::round(centre.x - w / 2.0), std::round(centre.y - h / 2.0), opacity);
}

// The marks as shrunk pictures of their images, like the node's own.
void StarTreeNode::drawMarks(eng::Renderer& renderer, const eng::Affine& nodeToWorld) {
    if (!marks_->isVisible()) return;
    const eng::Affine marksToWorld = nodeToWorld * marks_->getNodeToParentTransform();
    for (eng::Sprite* mark : {collapseMark, expandMark}) {
        if (mark == nullptr || !mark->isVisible() || mark->getOpacity() == 0 || mark->getTexture() == nullptr)
            continue;
        drawShrunk(renderer, *mark, marksToWorld * mark->getNodeToParentTransform(),
                   mark->getOpacity() / 255.f);
    }
}

void StarTreeNode::drawPicture(eng::Renderer& renderer, cairo_surface_t* picture, double x, double y,
                               float opacity) {
    const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
    if (w * h <= kOwnCopyMaxPixels || opacity >= 1) {
        StarTreePixels pixels(renderer.context());
        const int top = renderer.getHeight() - static_cast<int>(y) - h;  // the window is y up
        if (pixels.valid() && pixels.blit(picture, static_cast<int>(x), top, opacity)) return;
    }
    StarTreePixels::flush();  // cairo draws it
    renderer.drawSurface(picture, eng::Affine::translation(x, y), opacity);
}

// The caption as one of a few pictures of it, each made once, at the step just below the size it
// is drawn at: text is never laid out afresh while the fisheye changes scales.
void StarTreeNode::drawCaptionPicture(eng::Renderer& renderer, const eng::Affine& nodeToWorld) {
    const double scale = nodeToWorld.a;
    // The size first: most nodes of a big tree are too small for a caption.
    if (!(captionPixels_ * scale >= kCaptionMinPixels)) return;
    if (titleLabel == nullptr || caption.empty() || titleLabel->getOpacity() == 0) return;
    if (!(captionPictureColor_ == titleLabel->getColor())) {
        for (auto& p : captionPictures_) p.reset();
        captionPictureColor_ = titleLabel->getColor();
    }
    constexpr double kSlack = 1.02;  // a scale a hair below a step still takes that step
    if (scale * kSlack < kCaptionPictureScales[0]) return;
    size_t level = 0;
    while (level + 1 < kCaptionPictureScales.size() && kCaptionPictureScales[level + 1] <= scale * kSlack)
        ++level;
    eng::RefPtr<eng::RenderTexture>& picture = captionPictures_[level];
    if (!picture) {
        auto label =
            eng::Label::createWithSystemFont(caption, titleLabel->getSystemFontName(),
                                             titleLabel->getSystemFontSize() * kCaptionPictureScales[level]);
        label->setColor(titleLabel->getColor());
        const eng::Size ls = label->getContentSize();
        const int w = static_cast<int>(std::ceil(ls.width)) + 2,
                  h = static_cast<int>(std::ceil(ls.height)) + 2;
        label->setPosition(w / 2.0f, h / 2.0f);
        picture = eng::RenderTexture::create(w, h);
        picture->drawNode(label.get());
        picture->end();
    }
    cairo_surface_t* image = picture->getSurface();
    if (image == nullptr) return;
    const eng::Vec2 at = nodeToWorld.apply(titleLabel->getPosition());
    drawPicture(renderer, image, std::round(at.x - picture->getWidth() / 2.0),
                std::round(at.y - picture->getHeight() / 2.0), titleLabel->getOpacity() / 255.f);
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
    marks_ = addChild(eng::Node::create(), 2);
    marksShown_ = getScale() >= kMarkMinScale;
    marks_->setVisible(marksShown_);
    collapseMark = marks_->addChild(collapse);
    expandMark = marks_->addChild(expand);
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
