/*
 * Keeps a tree of nodes and carries entering, leaving, cleanup, drawing and coordinate mapping
 * through it. children_, shown_ and the children's indexInParent_ describe the same order, so a
 * change to the list must also update the flags and either correct the places or lower staleFrom_.
 * Adding out of order only sets childrenUnsorted_; code that needs drawing order sorts first. A
 * parent owns one reference on each child, while parent_ is a plain back pointer. Removal unlinks
 * children before their callbacks run, because a callback may change the tree again.
 */
#include "Node.h"

#include <algorithm>
#include <bit>

#include "ActionManager.h"
#include "Director.h"
#include "EventDispatcher.h"
#include "Log.h"
#include "Scheduler.h"

namespace eng {

namespace {
// Shared by all parents and raised before use, so the first node inserted gets 1 and 0 means never
// inserted.
unsigned nextArrival = 0;

// A node with z 0 and arrival 7 comes before one with z 1 and arrival 2; at equal z, arrival 2
// comes before 7.
bool drawnBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getArrivalOrder() < b->getArrivalOrder();
}

// Calls f on each of the children, each held for the walk: a call may add or remove siblings.
// A few are held on the stack, which spares tearing down a big tree an allocation a node.
template <class F>
void forEachHeld(const std::vector<Node*>& children, F f) {
    const size_t n = children.size();
    if (n == 0) return;
    constexpr size_t kOnStack = 16;
    if (n > kOnStack) {
        const std::vector<RefPtr<Node>> held(children.begin(), children.end());
        for (const RefPtr<Node>& c : held) f(c.get());
        return;
    }
    // count rises only after a pointer is stored and retained, so the destructor releases exactly
    // the references taken, also when f leaves by an exception.
    struct Held {
        Node* nodes[kOnStack];
        size_t count = 0;
        ~Held() {
            for (size_t i = 0; i < count; ++i) nodes[i]->release();
        }
    } held;
    for (; held.count < n; ++held.count) {
        held.nodes[held.count] = children[held.count];
        held.nodes[held.count]->retain();
    }
    // Walks the held copy, because f may change the children list and invalidate its elements.
    for (size_t i = 0; i < n; ++i) f(held.nodes[i]);
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    Director* director = Director::getInstance();
    // The services refer to this node as a target, so its entries go before the memory does.
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<Node*> children;
    // The list is taken out of the node first, so a child's destructor that reaches back here
    // finds no children. No onExit runs on this path; a child held elsewhere lives on without a
    // parent.
    children.swap(children_);
    shown_.clear();
    for (Node* c : children) {
        c->parent_ = nullptr;
        c->release();
    }
}

RefPtr<Node> Node::create() {
    return makeRef<Node>();
}

// --- geometry ---

void Node::setPosition(Vec2 p) {
    position_ = p;
}

void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
}

Vec2 Node::getAnchorPointInPoints() const {
    // An anchor of (0.5, 0.5) on a 100 by 40 box gives (50, 20).
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
}

void Node::setContentSize(Size s) {
    contentSize_ = s;
}

void Node::setScale(float s) {
    scaleX_ = scaleY_ = s;
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

void Node::setFlipFactorX(float f) {
    flipFactorX_ = f;
}

void Node::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    // The parent's flag must follow visible_, since visit finds children by the flags alone.
    if (parent_) parent_->childShown(this, v);
}

bool Node::isVisibleWithAncestors() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

// --- tree ---

void Node::insertChild(Node* child, int localZ) {
    child->localZ_ = localZ;
    child->arrival_ = ++nextArrival;
    // The newest arrival goes after every sibling of the same z-order.
    if (!children_.empty() && drawnBefore(child, children_.back())) childrenUnsorted_ = true;
    const size_t i = children_.size();
    children_.push_back(child);
    child->indexInParent_ = static_cast<uint32_t>(i);
    shown_.push(child->visible_);
}

size_t Node::childIndex(const Node* child) const {
    if (child->parent_ != this || children_.empty()) return SIZE_MAX;
    // Removals only move children down, and none below staleFrom_: the child is found at its
    // hint or a little below it.
    const size_t hint = std::min<size_t>(child->indexInParent_, children_.size() - 1);
    const size_t low = std::min<size_t>(staleFrom_, hint);
    // Starts at the hint and steps down to low inclusive; the decrement inside the test keeps the
    // unsigned index from wrapping at 0.
    for (size_t i = hint + 1; i-- > low;) {
        if (children_[i] == child) return i;
    }
    auto it = std::find(children_.begin(), children_.end(), child);
    return it == children_.end() ? SIZE_MAX : static_cast<size_t>(it - children_.begin());
}

void Node::eraseChildAt(size_t i) {
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    shown_.erase(i);
    // Children before i keep their places; those from i on have moved down by one, so the lowest
    // such index is remembered.
    staleFrom_ = std::min(staleFrom_, static_cast<uint32_t>(i));
}

void Node::reindexChildren() const {
    // Needed after a sort, which moves children to arbitrary places, so that neither the old flags
    // nor the old hints can be reused.
    shown_.reset(children_.size());
    for (size_t i = 0; i < children_.size(); ++i) {
        children_[i]->indexInParent_ = static_cast<uint32_t>(i);
        shown_.set(i, children_[i]->visible_);
    }
    staleFrom_ = UINT32_MAX;
}

void Node::renumberChildren() const {
    // When nothing is stale, staleFrom_ is UINT32_MAX and the loop does not run.
    for (size_t i = staleFrom_; i < children_.size(); ++i)
        children_[i]->indexInParent_ = static_cast<uint32_t>(i);
    staleFrom_ = UINT32_MAX;
}

void Node::childShown(const Node* child, bool shown) {
    size_t i = child->indexInParent_;
    if (i >= children_.size() || children_[i] != child) {
        // Moved down by removals: many hides and shows follow one, so all are renumbered once.
        renumberChildren();
        i = childIndex(child);
        if (i == SIZE_MAX) return;
    }
    shown_.set(i, shown);
}

bool Node::sortChildrenOnly() const {
    if (!childrenUnsorted_) return false;
    // std::sort does not keep equal elements in order; the arrival number in drawnBefore settles
    // ties instead. Flags and places no longer match afterwards, so the caller has to rebuild
    // them.
    std::sort(children_.begin(), children_.end(), drawnBefore);
    childrenUnsorted_ = false;
    return true;
}

void Node::sortChildren() const {
    if (sortChildrenOnly()) reindexChildren();
}

void Node::setLocalZOrder(int z) {
    localZ_ = z;
    // Without a parent the value is only stored; addChild(child) uses it later.
    if (!parent_) return;
    Node* parent = parent_;
    const size_t i = parent->childIndex(this);
    if (i == SIZE_MAX) return;
    // Taking the node out and putting it back leaves the parent's reference and parent_ alone, and
    // runs neither onExit nor onEnter.
    parent->eraseChildAt(i);
    parent->insertChild(this, z);
}

int Node::reorderChildren(const std::vector<Node*>& list, int firstZ) {
    for (Node* child : list) {
        if (!child || child->parent_ != this) continue;
        // Only accepted children use up a number: for firstZ 3 and the list A, null, B, A gets 3,
        // B gets 4 and 5 is returned.
        child->localZ_ = firstZ++;
        child->arrival_ = ++nextArrival;
        childrenUnsorted_ = true;
    }
    return firstZ;
}

void Node::addChild(Node* child) {
    if (child) addChild(child, child->localZ_);
}

void Node::addChild(Node* child, int localZ) {
    if (!child) return;
    // A node sits in one child list at most, since it has a single parent_ and a single place
    // hint.
    if (child->parent_ || child == this) {
        Log::info("Node::addChild: the node already has a parent; not added");
        return;
    }
    child->retain();
    child->parent_ = this;
    insertChild(child, localZ);
    // Entering comes last, when the child is fully linked, so its onEnter can already use its
    // parent and siblings.
    if (running_) child->onEnter();
}

void Node::addChild(Node* child, int localZ, int tag) {
    // Repeats the conditions of addChild so that a node about to be refused keeps its old tag.
    if (child && !child->parent_ && child != this) child->setTag(tag);
    addChild(child, localZ);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    const size_t i = childIndex(child);
    if (i == SIZE_MAX) return;
    // Out of the list first, so a removal from inside onExit finds nothing to remove again.
    eraseChildAt(i);
    child->parent_ = nullptr;
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // The parent's reference is given up last and keeps the child alive through onExit and
    // cleanup; this may destroy it.
    child->release();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    sortChildrenOnly();  // they leave in drawing order
    std::vector<Node*> children;
    children.swap(children_);
    shown_.clear();
    staleFrom_ = UINT32_MAX;
    // All are unlinked before any callback runs, so a callback sees an empty parent and may add
    // new children to it.
    for (Node* c : children) c->parent_ = nullptr;
    letGo(children, cleanup);
}

void Node::removeChildren(const std::vector<Node*>& children, bool cleanup) {
    size_t picked = 0;
    for (Node* c : children) {
        // The mark makes a repeated entry in the list count once, and lets the sweep below test
        // each child without searching the list.
        if (c && c->parent_ == this && !c->leaving_) {
            c->leaving_ = true;
            ++picked;
        }
    }
    if (picked == 0) return;
    // They leave in drawing order. After a sort, the flags and places of those that stay are
    // read afresh; otherwise each flag moves down with its child and the places are worked out
    // when next needed.
    const bool resorted = sortChildrenOnly();
    std::vector<Node*> gone;
    gone.reserve(picked);
    size_t kept = 0;
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* c = children_[i];
        if (c->leaving_) {
            // Only the first child taken out matters, as those before it stay where they are.
            if (gone.empty()) staleFrom_ = std::min(staleFrom_, static_cast<uint32_t>(i));
            gone.push_back(c);
            continue;
        }
        // kept never exceeds i, so writing here cannot overwrite a flag still to be read. Removing
        // B and D from A, B, C, D moves C and its flag from 2 to 1 and leaves staleFrom_ at 1.
        shown_.set(kept, resorted ? c->visible_ : shown_.test(i));
        if (resorted) c->indexInParent_ = static_cast<uint32_t>(kept);
        children_[kept++] = c;
    }
    children_.resize(kept);
    shown_.truncate(kept);
    if (resorted) staleFrom_ = UINT32_MAX;
    for (Node* c : gone) {
        c->leaving_ = false;
        c->parent_ = nullptr;
    }
    letGo(gone, cleanup);
}

void Node::letGo(const std::vector<Node*>& children, bool cleanup) {
    // Each still holds the reference its parent had, so callbacks cannot destroy the later ones.
    for (Node* c : children) {
        // A child that a callback has put into a parent again skips exit and cleanup, but the old
        // parent's reference still has to be released.
        if (!c->parent_) {
            if (c->running_) c->onExit();
            if (cleanup) c->cleanup();
        }
        c->release();
    }
}

Node* Node::getChildByTag(int tag) const {
    // Sorting first makes the earliest child in drawing order win when several share a tag.
    sortChildren();
    for (Node* c : children_) {
        if (c->tag_ == tag) return c;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& n) const {
    sortChildren();
    for (Node* c : children_) {
        if (c->name_ == n) return c;
    }
    return nullptr;
}

// --- transforms ---

Affine Node::getNodeToParentTransform() const {
    const double sx = static_cast<double>(scaleX_) * flipFactorX_, sy = scaleY_;
    const Vec2 ap = getAnchorPointInPoints();
    double a = sx, b = 0, c = 0, d = sy;
    if (rotation_ != 0) {
        const Affine r = Affine::rotation(rotation_);
        a = r.a * sx;
        b = r.b * sx;
        c = r.c * sy;
        d = r.d * sy;
    }
    // T(pivot) * R * S * T(-anchor), where the pivot is the position, or the lower-left corner
    // plus the anchor when the position names the corner.
    const double px = position_.x + (ignoreAnchor_ ? ap.x : 0);
    const double py = position_.y + (ignoreAnchor_ ? ap.y : 0);
    // The translation puts the anchor point on the pivot. For a 100 by 50 box with anchor (0.5,
    // 0.5), position (200, 100), scale 2 and no rotation, it is 200 - 2 * 50 = 100 and 100 - 2 *
    // 25 = 50, so local (50, 25) lands on (200, 100).
    return {a, b, c, d, px - (a * ap.x + c * ap.y), py - (b * ap.x + d * ap.y)};
}

Affine Node::getNodeToWorldTransform() const {
    Affine m = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, so a point passes through the node's own transform
    // first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) m = p->getNodeToParentTransform() * m;
    return m;
}

Affine Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return getWorldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return getNodeToWorldTransform().apply(local);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- life cycle ---

void Node::onEnter() {
    sortChildren();
    // Set before the walk, so a child added by a callback is entered by addChild itself. The walk
    // uses the earlier list and the running_ test skips children already entered.
    running_ = true;
    forEachHeld(children_, [this](Node* c) {
        if (c->parent_ == this && !c->running_) c->onEnter();
    });
}

void Node::onExit() {
    sortChildren();
    // Cleared before the walk, so a child added from a callback during the exit is not entered.
    running_ = false;
    forEachHeld(children_, [this](Node* c) {
        if (c->parent_ == this && c->running_) c->onExit();
    });
}

void Node::cleanup() {
    sortChildren();
    stopAllActions();
    unscheduleAllCallbacks();
    forEachHeld(children_, [](Node* c) { c->cleanup(); });
}

// --- actions ---

Action* Node::runAction(const RefPtr<Action>& action) {
    Director::getInstance()->getActionManager()->addAction(action, this);
    return action.get();
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // An action that belongs to another node is left running.
    if (action && action->getTarget() == this)
        Director::getInstance()->getActionManager()->removeAction(action);
}

int Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- schedules ---

void Node::schedule(const std::string& key, std::function<void(float)> fn, float interval) {
    Director::getInstance()->getScheduler()->schedule(this, key, std::move(fn), interval);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

// --- drawing ---

void Node::visit(Renderer& renderer, const Affine& parentToWorld) {
    // The flags are indexed by place in children_, so both must be in drawing order before the
    // scan.
    sortChildren();
    if (!visible_) return;
    const Affine m = parentToWorld * getNodeToParentTransform();
    // Only the shown children are looked at, found by their flags a word at a time: big layers
    // hold many hidden ones. The node itself is drawn before the first of z-order 0 or more.
    bool drawn = false;
    for (size_t w = 0; w < shown_.wordCount(); ++w) {
        uint64_t bits = shown_.word(w);
        while (bits != 0) {
            const int b = std::countr_zero(bits);
            // Each word covers 64 children: bit 5 of word 1 is child 69.
            const size_t i = w * 64 + static_cast<size_t>(b);
            if (i >= children_.size()) break;
            Node* child = children_[i];
            if (!drawn && child->localZ_ >= 0) {
                draw(renderer, m);
                drawn = true;
            }
            child->visit(renderer, m);
            // The visit may have shown or hidden siblings: the word is read again past this one.
            if (w >= shown_.wordCount() || b == 63) break;
            // The mask clears the bits up to and including b: after bit 2 only bits 3 and up
            // remain, so no place is visited twice.
            bits = shown_.word(w) & (~uint64_t{0} << (b + 1));
        }
    }
    // Reached without a draw when no child is shown or all shown ones have a negative z-order.
    if (!drawn) draw(renderer, m);
}

void Node::draw(Renderer&, const Affine&) {}

}  // namespace eng
