/*
 * Adds, swaps and removes the picture on a node. addImage loads the gallery file into
 * imageTexture, then either builds holder and picture or turns the picture already there, with
 * changeImgTexture putting in the new texture during the turn. showStoredPicture brings the node
 * in line with what is stored, by a database request or a removal. hasImage also tells the note
 * panel whether to bring the picture back.
 */
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "editor/SprtNodeMetrics.h"
#include "engine/FileUtils.h"
#include "engine/MoveTo.h"
#include "engine/OrbitFlip.h"
#include "engine/ScaleTo.h"
#include "platform/Gateway.h"

namespace {
using namespace sprt_node_metrics;
}  // namespace

void SprtNode::addImage() {
    if (!isAlive) return;
    const std::string path = eng::FileUtils::getInstance()->getWritablePath() + kGalleryFile;
    imageTexture = eng::Texture2D::createWithFile(path);
    if (hasImage && picture) {
        picture->runAction(eng::OrbitFlip::create(kPictureTurnSeconds, 1, 0, 0, 180, 0, 0));
        // The swap comes at 0.5 s, halfway through the 1 s turn.
        schedule(&SprtNode::changeImgTexture, kPictureSwapSeconds);
        return;
    }
    const std::string holderFile = getImg("btn_imageHolder");
    pictureHolder = addChild(eng::Sprite::create(holderFile));
    picture = addChild(eng::Sprite::createWithTexture(imageTexture.get()));
    // Anchored at the bottom centre, so the picture grows upwards out of its holder.
    picture->setAnchorPoint(eng::Vec2(0.5f, 0));
    pictureHolder->setAnchorPoint(picture->getAnchorPoint());
    pictureHolder->setPosition(widthOf(this) / 2, heightOf(this) - kHolderDrop * scaleY);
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
            eng::MoveTo::create(kPictureShrinkSeconds, eng::Vec2(picture->getPositionX(), heightOf(this))));
    }
    hasImage = false;
}

void SprtNode::changeImgTexture(float) {
    // Taken off the schedule first, so one turn makes one swap.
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

void SprtNode::showStoredPicture(bool stored) {
    if (!visualsBuilt_) {
        hasStoredPicture_ = stored;  // read with the look
        return;
    }
    if (!stored) {
        if (hasImage) removeImage();
        return;
    }
    // getImageFromDB makes this node the editor's picture target, so the earlier target is kept
    // and put back after the request.
    SprtNode* target = editor_ ? editor_->pictureTargetNode : nullptr;
    getImageFromDB(0);
    if (editor_) editor_->pictureTargetNode = target;
}
