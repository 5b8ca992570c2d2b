#include "Node.h"

#include <algorithm>

#include "Action.h"
#include "ActionManager.h"
#include "Director.h"
#include "EventDispatcher.h"
#include "Log.h"
#include "Scheduler.h"

namespace eng {

namespace {
unsigned nextArrival() {
    static unsigned counter = 0;
    return ++counter;
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    Director* d = Director::getInstance();
    d->getScheduler()->unscheduleAllForTarget(this);
    d->getActionManager()->removeAllActionsFromTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

RefPtr<Node> Node::create() { return makeRef<Node>(); }

void Node::setPosition(Vec2 p) { position_ = p; }

void Node::setAnchorPoint(Vec2 a) { anchor_ = a; }

Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }

void Node::setContentSize(Size s) { contentSize_ = s; }

void Node::setScale(float s) { scaleX_ = scaleY_ = s; }
void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}
void Node::setScaleX(float sx) { scaleX_ = sx; }
void Node::setScaleY(float sy) { scaleY_ = sy; }
void Node::setRotation(float degrees) { rotation_ = degrees; }
void Node::setFlipFactorX(float f) { flipFactorX_ = f; }

void Node::setLocalZOrder(int z) {
    localZ_ = z;
    arrival_ = nextArrival();
    if (parent_) parent_->sortChildren();
}

void Node::sortChildren() {
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->arrival_ < b->arrival_;
    });
}

void Node::insertChild(Node* child, int localZ) {
    child->localZ_ = localZ;
    child->arrival_ = nextArrival();
    // Insert after every sibling that sorts before or equal to it.
    auto pos = std::upper_bound(children_.begin(), children_.end(), child, [](const Node* a, const Node* b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->arrival_ < b->arrival_;
    });
    children_.insert(pos, child);
}

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZ) {
    if (!child || child == this) return;
    if (child->parent_) {
        Log::info("addChild: node already has a parent; ignored");
        return;
    }
    child->retain();
    child->parent_ = this;
    insertChild(child, localZ);
    if (running_) child->onEnter();
}

void Node::addChild(Node* child, int localZ, int tag) {
    if (!child) return;
    child->setTag(tag);
    addChild(child, localZ);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> old;
    old.swap(children_);
    for (Node* child : old) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& n) const {
    for (Node* c : children_)
        if (c->name_ == n) return c;
    return nullptr;
}

Affine Node::getNodeToParentTransform() const {
    const Vec2 ap = getAnchorPointInPoints();
    Vec2 pos = position_;
    if (ignoreAnchor_) pos = pos + ap;
    return Affine::translation(pos.x, pos.y) * Affine::rotation(rotation_) *
           Affine::scaling(static_cast<double>(scaleX_) * flipFactorX_, scaleY_) *
           Affine::translation(-ap.x, -ap.y);
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Affine Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

void Node::onEnter() {
    running_ = true;
    // Copy: a child's onEnter may change the list.
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    running_ = false;
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids) c->cleanup();
}

Action* Node::runAction(const RefPtr<Action>& action) {
    if (!action) return nullptr;
    Director::getInstance()->getActionManager()->addAction(action, this);
    return action.get();
}

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { Director::getInstance()->getActionManager()->removeAction(action); }

int Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::schedule(const std::string& key, std::function<void(float)> fn, float interval) {
    Director::getInstance()->getScheduler()->schedule(this, key, std::move(fn), interval);
}

void Node::unschedule(const std::string& key) { Director::getInstance()->getScheduler()->unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

void Node::visit(Renderer& renderer, const Affine& parentToWorld) {
    if (!visible_) return;
    const Affine world = parentToWorld * getNodeToParentTransform();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
}

void Node::draw(Renderer&, const Affine&) {}

}  // namespace eng
