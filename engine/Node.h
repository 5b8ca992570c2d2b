#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Ref.h"
#include "RefPtr.h"
#include "ShownFlags.h"
#include "Types.h"

namespace eng {

class Action;
class Renderer;

// Base of the scene graph. Position is that of the anchor point in the parent's space, whose
// origin is the parent's lower-left content corner. Rotation is clockwise in degrees; a negative
// scale mirrors. Children are kept sorted by local z-order, ties in order of arrival.
class Node : public Ref {
public:
    Node();
    ~Node() override;

    static RefPtr<Node> create();

    // --- geometry ---
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    // Normalised: (0,0) lower-left, (1,1) upper-right of the content box.
    virtual void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the position names the lower-left corner (scenes and layers); scale and
    // rotation still pivot about the anchor point.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(Size s);
    Size getContentSize() const { return contentSize_; }

    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // Extra horizontal factor used by the orbit flip to show a turn about the vertical axis.
    void setFlipFactorX(float f);
    float getFlipFactorX() const { return flipFactorX_; }

    // --- look ---
    virtual void setVisible(bool v);
    bool isVisible() const { return visible_; }
    // Visible itself and every ancestor visible.
    bool isVisibleWithAncestors() const;
    // Each node's own opacity; it does not pass to children.
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    // Sprites multiply their texture by it; labels use it as text colour.
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }

    // --- tree ---
    // Re-sorts this node among its siblings at once; it goes after the siblings of the same
    // z-order (also when z is unchanged), as if it had just been added.
    void setLocalZOrder(int z);
    // Gives the listed children (of this node; others are passed over) the z-orders firstZ,
    // firstZ + 1, ... in list order, as setLocalZOrder one after the other would; sorted once,
    // when the children are next read. Returns the z-order after the last one given.
    int reorderChildren(const std::vector<Node*>& list, int firstZ);
    int getLocalZOrder() const { return localZ_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }

    // The parent takes a reference on the child.
    void addChild(Node* child);
    void addChild(Node* child, int localZ);
    void addChild(Node* child, int localZ, int tag);
    // Convenience: adds and returns the raw pointer, which stays valid while the parent holds it.
    template <class T>
    T* addChild(const RefPtr<T>& child, int localZ = 0) {
        addChild(static_cast<Node*>(child.get()), localZ);
        return child.get();
    }
    // cleanup stops the child's actions and schedules (and those of its subtree).
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    // Takes the listed nodes that are children of this one off in one sweep (others, nulls and
    // repeats are passed over), in time linear in the children. All are unlinked first; then,
    // in the order they were drawn, each hears onExit and is cleaned up, unless a callback has
    // since put it into a parent again, and lets go of the reference this node held.
    void removeChildren(const std::vector<Node*>& children, bool cleanup = true);
    // Sorted by z-order, then order of arrival.
    const std::vector<Node*>& getChildren() const {
        sortChildren();
        return children_;
    }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& n) const;
    Node* getParent() const { return parent_; }

    // --- transforms ---
    Affine getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // Content box mapped into the parent's space.
    Rect getBoundingBox() const;
    // Content box mapped into window coordinates (axis-aligned).
    Rect getWorldBoundingBox() const;

    // --- life cycle ---
    // Called when the node (or an ancestor) joins or leaves the running scene.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions and schedules of this node and its subtree.
    virtual void cleanup();

    // --- actions ---
    // Runs alongside actions already running on this node. Returns the action.
    Action* runAction(const RefPtr<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    int getNumberOfRunningActions() const;

    // --- schedules ---
    // Fires on the first frame at which at least `interval` seconds have passed since it
    // started or last fired, at most once per frame, until unscheduled. Schedules and actions
    // advance only while the node is in the running scene.
    void schedule(const std::string& key, std::function<void(float)> fn, float interval);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    template <class T>
    void schedule(void (T::*fn)(float), float interval) {
        T* self = static_cast<T*>(this);
        schedule(
            memberKey(fn), [self, fn](float dt) { (self->*fn)(dt); }, interval);
    }
    template <class T>
    void unschedule(void (T::*fn)(float)) {
        unschedule(memberKey(fn));
    }
    template <class T>
    bool isScheduled(void (T::*fn)(float)) const {
        return isScheduled(memberKey(fn));
    }

    // --- drawing ---
    // Draws this node and its visible subtree: children with negative z first, then the node,
    // then the rest. A node that knows its subtree's bounds may skip it when it is off screen.
    virtual void visit(Renderer& renderer, const Affine& parentToWorld);
    // Draws the node's own content; nodeToWorld maps content space to window pixels.
    virtual void draw(Renderer& renderer, const Affine& nodeToWorld);

    // Ordering counter for ties in z-order.
    unsigned getArrivalOrder() const { return arrival_; }

protected:
    template <class F>
    static std::string memberKey(F fn) {
        std::string k(sizeof(fn) + 1, '\0');
        k[0] = '#';
        std::memcpy(k.data() + 1, &fn, sizeof(fn));
        return k;
    }

private:
    void insertChild(Node* child, int localZ);
    // Where the child sits in children_, or SIZE_MAX when it is not there.
    size_t childIndex(const Node* child) const;
    void eraseChildAt(size_t i);
    // Flags and places of all children rebuilt from the list.
    void reindexChildren() const;
    // Places of the children from staleFrom_ on worked out again.
    void renumberChildren() const;
    void childShown(const Node* child, bool shown);
    // Exit, cleanup and release of children already unlinked from this node.
    static void letGo(const std::vector<Node*>& children, bool cleanup);

    Vec2 position_;
    Vec2 anchor_{0, 0};
    bool ignoreAnchor_ = false;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float flipFactorX_ = 1;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    int localZ_ = 0;
    int tag_ = -1;
    std::string name_;
    unsigned arrival_ = 0;
    bool running_ = false;
    bool leaving_ = false;  // picked by a running removeChildren
    // This node's place in its parent's children_: a hint, checked before use. A removal moves
    // the later siblings down; their places are worked out again when one is next needed.
    mutable uint32_t indexInParent_ = 0;
    // Whether the director's services hold actions, timers or listeners for this node, so one
    // that has none passes their books by on cleanup and destruction.
    friend class ActionManager;
    friend class Scheduler;
    friend class EventDispatcher;
    bool hasActions_ = false, hasTimers_ = false, hasListeners_ = false;
    Node* parent_ = nullptr;
    // Each holds one reference. A child added out of order is appended and the list sorted
    // when next read, so that adding many children costs no more than sorting them once.
    mutable std::vector<Node*> children_;
    mutable bool childrenUnsorted_ = false;
    mutable uint32_t staleFrom_ = UINT32_MAX;  // first child whose place hint may be wrong
    // Which children are visible, in the order of children_, so that drawing a layer of many
    // hidden children looks at the shown ones only.
    mutable ShownFlags shown_;
    void sortChildren() const;
    // The sort alone, for callers that rebuild the flags and places themselves; true if it ran.
    bool sortChildrenOnly() const;
};

}  // namespace eng
