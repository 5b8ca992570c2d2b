#pragma once

#include <deque>
#include <functional>
#include <list>
#include <unordered_map>
#include <vector>

#include "EventListenerKeyboard.h"
#include "EventListenerTouchOneByOne.h"
#include "RefPtr.h"
#include "Touch.h"

namespace eng {

class Node;

// Delivers touches and keys to listeners attached to nodes with scene-graph priority: the
// listener of the node drawn front-most gets a touch first. A listener works while its node is
// in the running scene (visible or not) until it is removed; a node's listeners go with it.
// Listeners are kept by node, so removing them costs what that node has.
class EventDispatcher {
public:
    EventDispatcher() = default;
    // Listeners still attached are let go, free to be added to another dispatcher.
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(const RefPtr<EventListenerTouchOneByOne>& l, Node* node);
    void addEventListenerWithSceneGraphPriority(const RefPtr<EventListenerKeyboard>& l, Node* node);
    void removeEventListener(Ref* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();

    // Hosts queue input; the director delivers it at the start of the next frame.
    enum class Phase { BEGAN, MOVED, ENDED, CANCELLED };
    void queueTouch(Phase phase, Vec2 location);
    // mods: the keymod bits held with the key; listeners read them with keyModifiers().
    void queueKey(KeyCode code, bool pressed, unsigned mods = keymod::NONE);
    // Shift held or released, applied in order with the queued touches; listeners are not told,
    // they read isShiftHeld() when they need it (a drop made with Shift held links nodes).
    void queueShift(bool held);
    // The mouse wheel turned: the content under the pointer should move by delta (window
    // points, y up). Delivered in order with the touches to the one scroll handler, if any.
    void queueScroll(Vec2 delta);
    using ScrollHandler = std::function<void(Vec2 delta)>;
    // The layer that pans with the wheel sets this while it runs and clears it when it goes
    // (clearing with another owner does nothing). No touch is down when it is called.
    void setScrollHandler(const Node* owner, ScrollHandler handler);
    void clearScrollHandler(const Node* owner);
    // Zoom in (factor above 1) or out around a window point: Ctrl and the wheel, a pinch.
    // Delivered like the wheel, to the one zoom handler, if any, never while a touch is down.
    void queueZoom(Vec2 at, float factor);
    using ZoomHandler = std::function<void(Vec2 at, float factor)>;
    void setZoomHandler(const Node* owner, ZoomHandler handler);
    void clearZoomHandler(const Node* owner);
    // A right click or a double click at a window point, delivered in order with the touches to
    // the one gesture handler, if any (set and cleared as the scroll handler is).
    void queueGesture(PointerGesture gesture, Vec2 location);
    using GestureHandler = std::function<void(PointerGesture, Vec2 location)>;
    void setGestureHandler(const Node* owner, GestureHandler handler);
    void clearGestureHandler(const Node* owner);
    // Whether input waits for the next frame.
    bool hasQueued() const { return !queue_.empty(); }
    void deliverQueued();

    // Immediate delivery (used by deliverQueued and by tests). One finger: a touch that begins
    // while another is down cancels the old one first. A listener without a cancel handler
    // hears a cancel as an end.
    void dispatchTouch(Phase phase, Vec2 location);
    void dispatchKey(KeyCode code, bool pressed, unsigned mods = keymod::NONE);
    // The modifiers of the key being delivered (NONE outside a key's delivery).
    unsigned keyModifiers() const { return keyMods_; }

    bool isTouchActive() const { return touchActive_; }
    bool isShiftHeld() const { return shiftHeld_; }
    void setShiftHeld(bool held) { shiftHeld_ = held; }

private:
    struct TouchEntry {
        RefPtr<EventListenerTouchOneByOne> listener;
        Node* node;
    };
    struct KeyEntry {
        RefPtr<EventListenerKeyboard> listener;
        Node* node;
    };
    enum class QueuedKind { TOUCH, KEY, SHIFT, SCROLL, GESTURE, ZOOM };
    struct Queued {
        QueuedKind kind;
        Phase phase;
        Vec2 location;
        KeyCode key;
        bool pressed;
        unsigned mods = keymod::NONE;
        PointerGesture gesture = PointerGesture::SECONDARY_TAP;
        float factor = 1;  // ZOOM
    };
    // Listeners in the order a touch is offered to them: front-most node first (the reverse of
    // drawing order), over the whole running scene, visible or not.
    std::vector<TouchEntry> offerOrder() const;
    void deliverToClaimers(Phase phase, const std::vector<TouchEntry>& claimers);

    // Each node's listeners, in order of registration; every node listed has hasListeners_ set.
    std::unordered_map<const Node*, std::vector<RefPtr<EventListenerTouchOneByOne>>> touchByNode_;
    size_t touchCount_ = 0;
    std::list<KeyEntry> keyListeners_;  // in order of registration: keys go to them in turn
    std::unordered_map<const Node*, std::vector<std::list<KeyEntry>::iterator>> keyByNode_;
    std::vector<TouchEntry> claimed_;  // listeners holding the finger, in the order they claimed it
    std::deque<Queued> queue_;
    Touch touch_;
    bool touchActive_ = false;
    bool shiftHeld_ = false;
    int nextTouchId_ = 0;
    const Node* scrollOwner_ = nullptr;
    ScrollHandler scrollHandler_;
    const Node* zoomOwner_ = nullptr;
    ZoomHandler zoomHandler_;
    const Node* gestureOwner_ = nullptr;
    GestureHandler gestureHandler_;
    unsigned keyMods_ = keymod::NONE;
};

}  // namespace eng
