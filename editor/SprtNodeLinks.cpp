#include "editor/SprtNode.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"

void SprtNode::setVisibilityOfRemoveBtns(bool shown) {
    for (eng::MenuItemImage* b : removeLinkButtons) b->setVisible(shown);
    for (eng::Sprite* a : linkArrows) a->setVisible(!shown);
}

void SprtNode::setVisibilityOfArrows(bool shown) {
    for (eng::Sprite* a : linkArrows) a->setVisible(shown);
}
