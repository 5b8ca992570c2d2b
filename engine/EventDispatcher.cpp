#include "EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "Director.h"
#include "Log.h"
#include "Node.h"

namespace eng {

namespace {
// Where a node comes in the order visit() draws the scene, invisible nodes included: the
// (z-order, arrival) of each node on the path down from the root, closed by (0, 0) for the
// node's own draw. Siblings are drawn in (z-order, arrival) order, and no child arrives at 0, so
// the close sorts after the children of negative z and before the rest, as the draw comes.
using DrawPlace = std::vector<std::pair<int, unsigned>>;

// Empty when the node is not in the tree under root.
DrawPlace drawPlace(const Node* node, const Node* root) {
    DrawPlace place{{0, 0}};
    for (; node != root; node = node->getParent()) {
        if (!node) return {};
        place.emplace_back(node->getLocalZOrder(), node->getArrivalOrder());
    }
    std::reverse(place.begin(), place.end());
    return place;
}

template <class List, class Item>
void eraseOne(List& list, const Item& item) {
    auto at = std::find(list.begin(), list.end(), item);
    if (at != list.end()) list.erase(at);
}
}  // namespace

EventDispatcher::~EventDispatcher() {
    // Only the listeners: a node may already be gone when a fresh engine replaces this one.
    for (auto& [node, listeners] : touchByNode_) {
        for (auto& l : listeners) l->registered_ = false;
    }
    for (auto& e : keyListeners_) e.listener->registered_ = false;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(const RefPtr<EventListenerTouchOneByOne>& l,
                                                             Node* node) {
    if (!l || !node) return;
    if (l->registered_) {
        Log::info("EventDispatcher: touch listener already added; ignored");
        return;
    }
    l->registered_ = true;
    l->node_ = node;
    touchByNode_[node].push_back(l);
    ++touchCount_;
    node->hasListeners_ = true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(const RefPtr<EventListenerKeyboard>& l,
                                                             Node* node) {
    if (!l || !node) return;
    if (l->registered_) {
        Log::info("EventDispatcher: key listener already added; ignored");
        return;
    }
    l->registered_ = true;
    l->node_ = node;
    keyListeners_.push_back({l, node});
    keyByNode_[node].push_back(std::prev(keyListeners_.end()));
    node->hasListeners_ = true;
}

// Dropping a listener can release the last hold on a node whose destructor comes back here, so
// each removal lets its listeners go only once the books are consistent.

void EventDispatcher::removeEventListener(Ref* listener) {
    if (auto* touch = dynamic_cast<EventListenerTouchOneByOne*>(listener)) {
        if (!touch->registered_) return;
        Node* node = touch->node_;
        auto found = touchByNode_.find(node);
        if (found == touchByNode_.end()) return;  // attached to a dispatcher that is going
        const RefPtr<EventListenerTouchOneByOne> gone(touch);
        eraseOne(found->second, gone);
        --touchCount_;
        touch->registered_ = false;
        touch->node_ = nullptr;
        if (found->second.empty()) {
            touchByNode_.erase(found);
            node->hasListeners_ = keyByNode_.count(node) != 0;
        }
    } else if (auto* key = dynamic_cast<EventListenerKeyboard*>(listener)) {
        if (!key->registered_) return;
        Node* node = key->node_;
        auto found = keyByNode_.find(node);
        if (found == keyByNode_.end()) return;
        auto at = std::find_if(found->second.begin(), found->second.end(),
                               [&](auto it) { return it->listener.get() == key; });
        if (at == found->second.end()) return;
        const KeyEntry gone = std::move(**at);
        keyListeners_.erase(*at);
        found->second.erase(at);
        key->registered_ = false;
        key->node_ = nullptr;
        if (found->second.empty()) {
            keyByNode_.erase(found);
            node->hasListeners_ = touchByNode_.count(node) != 0;
        }
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    clearScrollHandler(node);
    clearZoomHandler(node);
    clearGestureHandler(node);
    if (!node || !node->hasListeners_) return;
    node->hasListeners_ = false;
    std::vector<RefPtr<EventListenerTouchOneByOne>> goneTouch;
    if (auto found = touchByNode_.find(node); found != touchByNode_.end()) {
        goneTouch = std::move(found->second);
        touchByNode_.erase(found);
        touchCount_ -= goneTouch.size();
    }
    std::vector<KeyEntry> goneKey;
    if (auto found = keyByNode_.find(node); found != keyByNode_.end()) {
        for (auto it : found->second) {
            goneKey.push_back(std::move(*it));
            keyListeners_.erase(it);
        }
        keyByNode_.erase(found);
    }
    for (auto& l : goneTouch) {
        l->registered_ = false;
        l->node_ = nullptr;
    }
    for (auto& e : goneKey) {
        e.listener->registered_ = false;
        e.listener->node_ = nullptr;
    }
}

void EventDispatcher::removeAllEventListeners() {
    scrollOwner_ = nullptr;
    scrollHandler_ = nullptr;
    gestureOwner_ = nullptr;
    gestureHandler_ = nullptr;
    auto goneTouch = std::move(touchByNode_);
    touchByNode_.clear();
    touchCount_ = 0;
    std::list<KeyEntry> goneKey;
    goneKey.swap(keyListeners_);
    keyByNode_.clear();
    for (auto& [node, listeners] : goneTouch) {
        for (auto& l : listeners) {
            l->node_->hasListeners_ = false;
            l->registered_ = false;
            l->node_ = nullptr;
        }
    }
    for (auto& e : goneKey) {
        e.node->hasListeners_ = false;
        e.listener->registered_ = false;
        e.listener->node_ = nullptr;
    }
    std::vector<TouchEntry> claimed;
    claimed.swap(claimed_);
    touchActive_ = false;
}

void EventDispatcher::queueTouch(Phase phase, Vec2 location) {
    queue_.push_back({QueuedKind::TOUCH, phase, location, KeyCode::OTHER, false});
}

void EventDispatcher::queueKey(KeyCode code, bool pressed, unsigned mods) {
    queue_.push_back({QueuedKind::KEY, Phase::BEGAN, {}, code, pressed, mods});
}

void EventDispatcher::queueGesture(PointerGesture gesture, Vec2 location) {
    queue_.push_back(
        {QueuedKind::GESTURE, Phase::BEGAN, location, KeyCode::OTHER, false, keymod::NONE, gesture});
}

void EventDispatcher::setGestureHandler(const Node* owner, GestureHandler handler) {
    gestureOwner_ = owner;
    gestureHandler_ = std::move(handler);
}

void EventDispatcher::clearGestureHandler(const Node* owner) {
    if (owner != gestureOwner_) return;
    gestureOwner_ = nullptr;
    gestureHandler_ = nullptr;
}

void EventDispatcher::queueShift(bool held) {
    queue_.push_back({QueuedKind::SHIFT, Phase::BEGAN, {}, KeyCode::OTHER, held});
}

void EventDispatcher::queueScroll(Vec2 delta) {
    queue_.push_back({QueuedKind::SCROLL, Phase::BEGAN, delta, KeyCode::OTHER, false});
}

void EventDispatcher::setScrollHandler(const Node* owner, ScrollHandler handler) {
    scrollOwner_ = owner;
    scrollHandler_ = std::move(handler);
}

void EventDispatcher::clearScrollHandler(const Node* owner) {
    if (owner != scrollOwner_) return;
    scrollOwner_ = nullptr;
    scrollHandler_ = nullptr;
}

void EventDispatcher::queueZoom(Vec2 at, float factor) {
    Queued q{QueuedKind::ZOOM, Phase::BEGAN, at, KeyCode::OTHER, false};
    q.factor = factor;
    queue_.push_back(q);
}

void EventDispatcher::setZoomHandler(const Node* owner, ZoomHandler handler) {
    zoomOwner_ = owner;
    zoomHandler_ = std::move(handler);
}

void EventDispatcher::clearZoomHandler(const Node* owner) {
    if (owner != zoomOwner_) return;
    zoomOwner_ = nullptr;
    zoomHandler_ = nullptr;
}

void EventDispatcher::deliverQueued() {
    // Only what was queued before this frame; anything queued by a listener waits.
    for (size_t n = queue_.size(); n > 0 && !queue_.empty(); --n) {
        const Queued q = queue_.front();
        queue_.pop_front();
        if (q.kind == QueuedKind::KEY) {
            dispatchKey(q.key, q.pressed, q.mods);
        } else if (q.kind == QueuedKind::SHIFT) {
            shiftHeld_ = q.pressed;
        } else if (q.kind == QueuedKind::GESTURE) {
            // Like the wheel, never into a touch in progress.
            if (gestureHandler_ && !touchActive_) {
                const GestureHandler handler = gestureHandler_;  // it may clear itself
                handler(q.gesture, q.location);
            }
        } else if (q.kind == QueuedKind::SCROLL) {
            // The wheel does not move what a finger is holding.
            if (scrollHandler_ && !touchActive_) {
                const ScrollHandler handler = scrollHandler_;  // it may clear itself
                handler(q.location);
            }
        } else if (q.kind == QueuedKind::ZOOM) {
            if (zoomHandler_ && !touchActive_) {
                const ZoomHandler handler = zoomHandler_;
                handler(q.location, q.factor);
            }
        } else {
            dispatchTouch(q.phase, q.location);
        }
    }
}

std::vector<EventDispatcher::TouchEntry> EventDispatcher::offerOrder() const {
    std::vector<TouchEntry> order;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || touchCount_ == 0) return order;
    // Placed by walking up from each listener's node, so the cost follows the listeners.
    std::vector<std::pair<DrawPlace, Node*>> placed;
    placed.reserve(touchByNode_.size());
    for (const auto& [node, listeners] : touchByNode_) {
        DrawPlace place = drawPlace(node, scene);
        if (!place.empty()) placed.emplace_back(std::move(place), listeners.front()->node_);
    }
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    order.reserve(touchCount_);
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        for (const auto& l : touchByNode_.at(it->second)) order.push_back({l, it->second});
    }
    return order;
}

void EventDispatcher::deliverToClaimers(Phase phase, const std::vector<TouchEntry>& claimers) {
    for (const TouchEntry& e : claimers) {
        EventListenerTouchOneByOne* l = e.listener.get();
        if (!l->registered_) continue;  // removed, or its node is gone
        RefPtr<Node> hold(e.node);
        // Copies: the callback may replace its own handler. A listener without a cancel
        // handler hears a cancelled touch as ended, so its gesture state never sticks.
        std::function<void(Touch*, Event*)> fn;
        if (phase == Phase::MOVED) {
            fn = l->onTouchMoved;
        } else if (phase == Phase::ENDED) {
            fn = l->onTouchEnded;
        } else {
            fn = l->onTouchCancelled ? l->onTouchCancelled : l->onTouchEnded;
        }
        Event event;
        if (fn) fn(&touch_, &event);
    }
}

void EventDispatcher::dispatchTouch(Phase phase, Vec2 location) {
    if (phase == Phase::BEGAN) {
        // One finger: a new touch while one is down means its lift was lost; cancel it first.
        if (touchActive_) dispatchTouch(Phase::CANCELLED, touch_.getLocation());
        touch_ = Touch(++nextTouchId_, location);
        touchActive_ = true;
        claimed_.clear();
        for (const TouchEntry& e : offerOrder()) {
            EventListenerTouchOneByOne* l = e.listener.get();
            // Earlier listeners may have removed this one or its node.
            if (!l->registered_ || !e.node->isRunning() || !l->onTouchBegan) continue;
            RefPtr<Node> hold(e.node);
            auto began = l->onTouchBegan;
            Event event;
            if (!began(&touch_, &event)) continue;
            claimed_.push_back(e);
            if (l->isSwallowTouches()) break;
        }
        return;
    }
    if (!touchActive_) return;
    // A lift at the last place keeps the previous location (the flick's last step).
    if (phase == Phase::MOVED || location != touch_.getLocation()) touch_.moveTo(location);
    if (phase == Phase::MOVED) {
        // A copy: a listener may remove itself or others.
        const std::vector<TouchEntry> claimers = claimed_;
        deliverToClaimers(phase, claimers);
        return;
    }
    // Ended or cancelled: the finger is free again before the listeners hear of it, so one
    // that starts a new touch from its callback does not end this one twice.
    std::vector<TouchEntry> claimers;
    claimers.swap(claimed_);
    touchActive_ = false;
    deliverToClaimers(phase, claimers);
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed, unsigned mods) {
    const std::vector<KeyEntry> listeners(keyListeners_.begin(), keyListeners_.end());
    keyMods_ = mods;
    for (const KeyEntry& e : listeners) {
        EventListenerKeyboard* l = e.listener.get();
        if (!l->registered_ || !e.node->isRunning()) continue;
        RefPtr<Node> hold(e.node);
        auto fn = pressed ? l->onKeyPressed : l->onKeyReleased;
        Event event;
        if (fn) fn(code, &event);
    }
    keyMods_ = keymod::NONE;
}

}  // namespace eng
