/*
 * Keeps a node's cross-links to other nodes, the stored text of their ids, and the two markers of
 * each link: a remove button and an arrow. linkedNodes, removeLinkButtons and linkArrows run in
 * parallel, so one index names the same link in all three; before the look is built only
 * linkedNodes is filled. Adding or removing a link changes the lists first and then rewrites the
 * text from them. At the middle of a link either the arrow or the remove button is meant to show,
 * depending on whether the node's buttons are out.
 */
#include <algorithm>
#include <cmath>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "map/LinkedIds.h"

namespace {
constexpr int kLinkMarkersZ = 1000;
constexpr double kRadToDeg = 180.0 / M_PI;
constexpr const char* kRemoveLinkImage = "btn_node_link_delete";
constexpr const char* kLinkArrowImage = "btn_node_link_arrow";
}  // namespace

// --- cross-link markers ---

void SprtNode::feedInitialLinkedNodesArray(const std::string& ids) {
    // Only ids of other nodes of this map become links: an unknown id, or the node's own, is
    // dropped rather than pointed at some other node. Repeats collapse to the first.
    for (int id : linked_ids::parse(ids)) {
        // For example, on node 3 the ids 5, 5, 3 leave one link, to node 5, if the editor finds
        // that node.
        if (id == nodeId || !editor_) continue;
        SprtNode* other = editor_->findNodeWithID(id);
        if (other && !isLinkedTo(other)) appendLink(other);
    }
    // Stores only when the links kept differ from the text read, so opening a map with clean texts
    // writes nothing.
    if (linked_ids::format(linkedIds()) != ids) updateLinkedIdsString();
}

bool SprtNode::isLinkedTo(const SprtNode* other) const {
    return std::find(linkedNodes.begin(), linkedNodes.end(), other) != linkedNodes.end();
}

std::vector<int> SprtNode::linkedIds() const {
    std::vector<int> ids;
    ids.reserve(linkedNodes.size());
    for (const SprtNode* n : linkedNodes) ids.push_back(n->nodeId);
    return ids;
}

bool SprtNode::addLinkingNode(SprtNode* other) {
    if (!other || isLinkedTo(other)) return false;
    appendLink(other);
    updateLinkedIdsString();
    return true;
}

// The node is pushed before its marker is made, because addRemoveLinkButton places the marker for
// the last entry of linkedNodes.
void SprtNode::appendLink(SprtNode* other) {
    linkedNodes.push_back(other);
    if (editor_) editor_->canvasNodeChanged(this);
    if (visualsBuilt_) addRemoveLinkButton(other);  // else built with the look
}

void SprtNode::updateLinkedIdsString() {
    linkedIdsString = linked_ids::format(linkedIds());
    if (editor_) editor_->storeNodeLinks(this);
}

// The argument is not used; the link is taken from the end of linkedNodes. Each remove button gets
// a menu of its own, so that removing one link can take its menu away without touching the others.
void SprtNode::addRemoveLinkButton(SprtNode*) {
    const std::string remove = getImg(kRemoveLinkImage);
    auto button =
        eng::MenuItemImage::create(remove, remove, [this](eng::Ref* s) { removeLinkBtnClicked(s); });
    button->setVisible(false);
    auto menu = eng::Menu::create({button.get()});
    menu->setPosition(0, 0);
    addChild(menu, kLinkMarkersZ);
    removeLinkButtons.push_back(button.get());

    auto arrow = eng::Sprite::create(getImg(kLinkArrowImage));
    // Links are made when a map opens or when a drop ends (arrows are shown again by then).
    arrow->setVisible(!buttonsShown);
    linkArrows.push_back(addChild(arrow, kLinkMarkersZ));
    setPositonOfRemoveLinkButton(static_cast<int>(linkedNodes.size()) - 1);
    // Buttons are already out, so the new one must join them; this also places every marker
    // afresh.
    if (buttonsShown) setVisibilityOfRemoveBtns(true);
}

// Puts both markers halfway along the line to the other node, using the stored places of the two
// nodes. From (0, 0) to (60, 80) the distance is 100 and the angle about 53.13 degrees, so the
// markers go to x 30 and y 40 plus half the node's height, and the arrow is turned by -53.13. An
// index beyond the shortest list is ignored.
void SprtNode::setPositonOfRemoveLinkButton(int index) {
    if (index < 0 || static_cast<size_t>(index) >= linkedNodes.size() ||
        static_cast<size_t>(index) >= removeLinkButtons.size() ||
        static_cast<size_t>(index) >= linkArrows.size())
        return;
    const SprtNode* other = linkedNodes[static_cast<size_t>(index)];
    const double angle = std::atan2(other->storedY - storedY, other->storedX - storedX);
    const double d = std::hypot(other->storedX - storedX, other->storedY - storedY);
    const eng::Vec2 at(static_cast<float>(std::cos(angle) * d / 2),
                       static_cast<float>(getContentSize().height / 2 + std::sin(angle) * d / 2));
    removeLinkButtons[static_cast<size_t>(index)]->setPosition(at);
    eng::Sprite* arrow = linkArrows[static_cast<size_t>(index)];
    arrow->setPosition(at);
    arrow->setRotation(static_cast<float>(-angle * kRadToDeg));
}

void SprtNode::moveRemoveLinkBtns() {
    for (size_t i = 0; i < linkedNodes.size(); ++i) setPositonOfRemoveLinkButton(static_cast<int>(i));
}

void SprtNode::setVisibilityOfRemoveBtns(bool shown) {
    // Either node may have moved since the markers were last placed, so they are placed again
    // before the buttons appear.
    if (shown) moveRemoveLinkBtns();
    for (eng::MenuItemImage* b : removeLinkButtons) b->setVisible(shown);
    for (eng::Sprite* a : linkArrows) a->setVisible(!shown);
}

void SprtNode::setVisibilityOfArrows(bool shown) {
    for (eng::Sprite* a : linkArrows) a->setVisible(shown);
    moveRemoveLinkBtns();
}

void SprtNode::removeLinkBtnClicked(eng::Ref* sender) {
    // A sender of another type becomes null here, which removeLinkBtn turns away.
    removeLinkBtn(dynamic_cast<eng::MenuItemImage*>(sender));
}

void SprtNode::removeLinkBtn(eng::MenuItemImage* button) {
    const auto at = std::find(removeLinkButtons.begin(), removeLinkButtons.end(), button);
    if (!button || at == removeLinkButtons.end()) return;
    // The position is worked out once, before anything is erased, and then used on all three lists
    // to keep them parallel.
    const size_t i = static_cast<size_t>(at - removeLinkButtons.begin());
    if (i < linkedNodes.size()) linkedNodes.erase(linkedNodes.begin() + static_cast<std::ptrdiff_t>(i));
    // Must follow the erase above, since the text is formatted from linkedNodes.
    updateLinkedIdsString();
    if (i < linkArrows.size()) {
        eng::Sprite* arrow = linkArrows[i];
        linkArrows.erase(linkArrows.begin() + static_cast<std::ptrdiff_t>(i));
        arrow->removeFromParent();
    }
    removeLinkButtons.erase(at);
    // The button's own menu goes with it (the button may be running its callback: the menu
    // holds it until the press is over).
    if (eng::Node* menu = button->getParent()) menu->removeFromParent();
    if (editor_) editor_->drawLines();
}

void SprtNode::removeLinkingNode(SprtNode* other) {
    const auto at = std::find(linkedNodes.begin(), linkedNodes.end(), other);
    if (at == linkedNodes.end()) return;
    const size_t i = static_cast<size_t>(at - linkedNodes.begin());
    // With a marker, the removal goes through removeLinkBtn, which also drops the marker and
    // redraws the lines. A node whose look is not built has no marker, so only the list and the
    // text change.
    if (i < removeLinkButtons.size()) {
        removeLinkBtn(removeLinkButtons[i]);
    } else {
        linkedNodes.erase(at);
        updateLinkedIdsString();
    }
}

// Clears this node's own list only; links that other nodes hold to it stay in theirs. The markers
// leave the scene before the vectors are cleared, as those pointers are the way to reach them.
void SprtNode::deleteAllLinks() {
    linkedNodes.clear();
    for (eng::MenuItemImage* b : removeLinkButtons) {
        if (eng::Node* menu = b->getParent()) menu->removeFromParent();
    }
    for (eng::Sprite* a : linkArrows) a->removeFromParent();
    removeLinkButtons.clear();
    linkArrows.clear();
}
