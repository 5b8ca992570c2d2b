/*
 * Sizes and colours a node's pill and keeps its title, icon, highlight and wobble in step.
 * updateTitle is the hub of the layout: it measures the title and moves caps, buttons, icon and
 * note marker to fit, so whatever alters the title or icon ends there. Colour goes from
 * changeTheme, which picks displayColorId, to changeNodeTexture, which puts the matching textures
 * on body and caps. While the look is not built, title and icon changes touch only the record and
 * the width bound.
 */
#include <utility>
#include <vector>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "editor/SprtNodeMetrics.h"
#include "engine/CallFunc.h"
#include "engine/Label.h"
#include "engine/MenuItemImage.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "shell/AppManager.h"
#include "theme/ThemeTable.h"

namespace {
namespace tt = theme_table;
using namespace sprt_node_metrics;
}  // namespace

void SprtNode::plotLabel_Title() {
    AppManager* app = AppManager::sharedAppManager();
    const bool phone = app->metrics.isPhone;
    // The choice yields a temporary string, which the const reference keeps alive to the end of
    // the method.
    const std::string& font = isRoot ? std::string(kRootFont) : app->textures.primaryFont;
    const float size = fontScale * (isRoot ? (phone ? kRootTitleSizePhone : kRootTitleSize)
                                           : (phone ? kTitleSizePhone : kTitleSize));
    // Laid out once, with the title it shows (updateTitle then finds it unchanged).
    titleLabel = addChild(eng::Label::createWithSystemFont(title, font, size));
    titleLabel->setPosition(widthOf(this) / 2, heightOf(this) / 2);
    titleLabel->setColor(isRoot ? tt::kRootTitleColor : tt::kNodeTitleColor);
    if (treeShown()) titleLabel->setVisible(false);
}

// Widths here are counted from the middle of the invisible node sprite. With a sprite 100 wide, a
// title of 80, a scaled margin of 20 and caps of 10, nodeWidth is first 100: the cap centres go to
// 105 and -5, the buttons to 110. Only then are the caps added, which makes nodeWidth 120.
void SprtNode::updateTitle(std::string newTitle) {
    title = std::move(newTitle);
    if (!visualsBuilt_) {
        boundMayHaveChanged();  // measured when the look is built
        return;
    }
    // The last full width, caps included; 0 means the pill has not been measured yet.
    const float before = nodeWidth;
    if (titleLabel) titleLabel->setString(title);

    const bool phone = AppManager::sharedAppManager()->metrics.isPhone;
    const float margin =
        iconId < 1 ? kTitleMarginNoIcon : (phone ? kTitleMarginIconPhone : kTitleMarginIconTablet);
    nodeWidth = widthOf(titleLabel) + margin * scaleX;
    // In the Star Tree only the width is wanted, and it stays without caps.
    if (treeShown()) return;

    const float half = widthOf(this) / 2;
    // The body reaches under both caps, so that no seam shows where they meet.
    if (body && widthOf(this) > 0) body->setScaleX((nodeWidth + 2 * kBodyUnderCap) / widthOf(this));
    if (highlight && widthOf(highlight) > 0) {
        highlight->setScaleX(nodeWidth / widthOf(highlight) + kHighlightExtraScale);
    }
    const float capWidth = widthOf(rightCap);
    const float buttonX = half + nodeWidth / 2 + capWidth;
    if (noteButton) noteButton->setPositionX(buttonX);
    if (linkButton) linkButton->setPositionX(buttonX);
    if (rightCap) rightCap->setPositionX(half + nodeWidth / 2 + capWidth / 2);
    if (leftCap) leftCap->setPositionX(half - nodeWidth / 2 - capWidth / 2);
    // Icon and note marker hang on the left cap and the note button, so they move after those have
    // their new places.
    updateIconPosition();
    if (noteMarker && noteButton) noteMarker->setPositionX(noteButton->getPositionX());
    // The caps are added last because the placing above needs the width without them.
    nodeWidth += 2 * capWidth;
    // Measured for the first time, a pill is no wider than the bound it was filed with; measured
    // again, a changed width is filed anew.
    if (editor_ && before > 0 && nodeWidth != before) editor_->canvasNodeChanged(this);
}

void SprtNode::updateNote(std::string newNote) {
    // The text is replaced without touching the note button; that follows at the next
    // setVisibilityOfAttributes. The label exists only once the note panel is built.
    note = std::move(newNote);
    if (noteLabel) noteLabel->setString(note);
}

void SprtNode::updateLink(std::string newLink) {
    link = std::move(newLink);
}

void SprtNode::iconSelected(int newIconId) {
    if (!visualsBuilt_) {
        iconId = newIconId;
        boundMayHaveChanged();
        return;
    }
    // iconId still holds the old icon here. Its sprite must go before plotIcon overwrites the
    // pointer, or it would stay on the node with nothing pointing to it.
    if (iconId < 1) {
        if (titleLabel) titleLabel->setPositionX(widthOf(this) / 2);
    } else if (iconSprite) {
        iconSprite->removeFromParent();
        iconSprite = nullptr;
    }
    iconId = newIconId;
    plotIcon();
    if (titleLabel) {
        titleLabel->setPositionX(iconId < 1 || !iconSprite
                                     ? widthOf(this) / 2
                                     : widthOf(this) / 2 + widthOf(iconSprite) / kIconLabelShift);
    }
    // The margin depends on iconId, so the pill is measured again after the change; this also sets
    // the icon against the left cap's new place.
    updateTitle(title);
}

// Id 0 or less means no icon, and iconSprite is then left as it is. A new icon starts at scale 0
// and grows to kIconScale.
void SprtNode::plotIcon() {
    if (iconId < 1 || treeShown() || !isAlive) return;
    iconSprite = addChild(eng::Sprite::create(getImg(AppManager::formatted("popup_icon_%d", iconId))));
    iconSprite->setPosition(leftCap ? leftCap->getPositionX() : 0,
                            titleLabel ? titleLabel->getPositionY() : heightOf(this) / 2);
    iconSprite->setScale(0);
    iconSprite->runAction(eng::ScaleTo::create(kIconGrowSeconds, kIconScale));
    updateIconPosition();
}

void SprtNode::updateIconPosition() {
    if (iconId > 0 && iconSprite && leftCap) {
        // Half the icon's width to the right of the cap's centre: with the cap at -5 and an icon
        // 30 wide, x is 10.
        iconSprite->setPositionX(leftCap->getPositionX() + widthOf(iconSprite) / 2);
    }
}

// The argument picks the colour rule only; the textures follow the editor's currentTheme, so that
// must be set to the same theme before this is called.
void SprtNode::changeTheme(int theme) {
    const int levelCount = editor_ ? editor_->levelColorCount : tt::kLevelColorCount;
    updateTitle(title);
    if (isRoot) {
        displayColorId = tt::kRootColor;
    } else {
        int localCounter = 1;
        // The counter is a reference to the editor's own, so the rule can carry it from one node
        // to the next. Without an editor a local one starts at 1 each time.
        int& counter = editor_ ? editor_->branchColorCounter : localCounter;
        // The rule is handed the parent's displayColorId, so a parent should be recoloured before
        // its children.
        displayColorId = tt::displayColorFor(tt::themeFor(theme).rule, level, levelCount, colorId,
                                             parent ? &parent->displayColorId : nullptr, counter);
    }
    changeNodeTexture(displayColorId);
}

void SprtNode::applyTextures(eng::Texture2D* bodyTexture, eng::Texture2D* capTexture) {
    if (body) body->setTexture(bodyTexture);
    if (rightCap) rightCap->setTexture(capTexture);
    if (leftCap) leftCap->setTexture(capTexture);
}

// Three sets of textures are possible for the root, by the theme's rootLook; other nodes get
// filled or plain ones. The no-border and gray root looks ignore color, though textureColorId
// still records it. displayColorId is not changed here.
void SprtNode::changeNodeTexture(int color) {
    AppManager* app = AppManager::sharedAppManager();
    const tt::Theme& theme = tt::themeFor(editor_ ? editor_->currentTheme : tt::kDefaultTheme);
    if (isRoot) {
        if (titleLabel) titleLabel->setColor(tt::kRootTitleColor);
        switch (theme.rootLook) {
            case tt::RootLook::NoBorderRed:
                applyTextures(preloaded(app->textures.nodeFillTextures, tt::kNoBorderColor),
                              preloaded(app->textures.halfCircleFillTextures, tt::kNoBorderColor));
                if (titleLabel) titleLabel->setColor(tt::kNoBorderRootTitleColor);
                break;
            case tt::RootLook::Gray:
                applyTextures(textureFromCache(tt::kRootBodyGray), textureFromCache(tt::kRootCapGray));
                break;
            case tt::RootLook::Filled:
                applyTextures(preloaded(app->textures.nodeFillTextures, color),
                              preloaded(app->textures.halfCircleFillTextures, color));
                break;
        }
    } else if (theme.filledNodes) {
        applyTextures(preloaded(app->textures.nodeFillTextures, color),
                      preloaded(app->textures.halfCircleFillTextures, color));
    } else {
        applyTextures(preloaded(app->textures.nodeTextures, color),
                      preloaded(app->textures.halfCircleTextures, color));
    }
    textureColorId = color;
}

void SprtNode::changeNodeColor(int color) {
    // Kept in the record because changeTheme later passes colorId to the colour rule.
    colorId = color;
    changeNodeTexture(color);
}

void SprtNode::lock() {
    // Leaves displayColorId alone, which is how unlock can bring the former colour back.
    changeNodeTexture(tt::kLockedColor);
    if (titleLabel) titleLabel->setColor(eng::Color3B::white());
}

void SprtNode::unlock() {
    changeNodeTexture(displayColorId);
    if (titleLabel) titleLabel->setColor(eng::Color3B::black());
}

void SprtNode::show_highlight() {
    // The flag is kept beside the sprite because the highlight is null until the look is built.
    highlightShown_ = true;
    setShown(highlight, true);
}

void SprtNode::hide_highlight() {
    highlightShown_ = false;
    setShown(highlight, false);
}

// --- buttons and visibility ---

void SprtNode::start_animation() {
    // Runs through kWobbleScales once and ends in animatonFinished, which starts the next round;
    // the wobble therefore goes on until stop_animation is called from elsewhere.
    isAnimating = true;
    std::vector<eng::RefPtr<eng::FiniteTimeAction>> steps;
    for (float s : kWobbleScales) steps.push_back(eng::ScaleTo::create(kWobbleStepSeconds, s));
    steps.push_back(eng::CallFunc::create([this] { animatonFinished(); }));
    runAction(eng::Sequence::create(std::move(steps)));
}

void SprtNode::stop_animation() {
    // Without this test a node that is not wobbling would lose its other running actions and its
    // scale.
    if (!isAnimating) return;
    stopAllActions();
    setScale(1.0f);
    isAnimating = false;
    if (editor_) editor_->nodeAnimationRunning = false;
}

void SprtNode::animatonFinished() {
    // Stopping first clears the finished sequence and sets the scale back to 1, so each round
    // starts from the same size.
    stop_animation();
    start_animation();
}

void SprtNode::assignBtnVisibilityAni(eng::MenuItemImage* button) {
    AppManager::playButtonAnimation(button);
}

// --- cross-link markers ---
