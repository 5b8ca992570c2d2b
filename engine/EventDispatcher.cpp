#include "EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "Director.h"
#include "Log.h"
#include "Node.h"

namespace eng {

namespace {
// Nodes in the order visit() draws them, invisible ones included.
template <class Wanted>
void collectInDrawOrder(Node* node, const Wanted& wanted, std::vector<Node*>& out) {
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectInDrawOrder(children[i], wanted, out);
    }
    if (wanted.count(node)) out.push_back(node);
    for (; i < children.size(); ++i) collectInDrawOrder(children[i], wanted, out);
}

// Moves the node's entries that match out of list and index; emptied tells whether the node has
// none left there. Dropping a listener can release the last hold on a node whose destructor comes
// back here, so the caller lets them go once the lists are consistent.
template <class Entry, class Index, class Pred>
std::vector<Entry> takeOut(std::list<Entry>& list, Index& index, const Node* node, Pred pred, bool& emptied) {
    std::vector<Entry> out;
    emptied = false;
    auto found = index.find(node);
    if (found == index.end()) return out;
    auto& its = found->second;
    auto gone = std::stable_partition(its.begin(), its.end(), [&](auto it) { return !pred(*it); });
    for (auto it = gone; it != its.end(); ++it) {
        out.push_back(std::move(**it));
        list.erase(*it);
    }
    its.erase(gone, its.end());
    if (its.empty()) {
        index.erase(found);
        emptied = true;
    }
    return out;
}
}  // namespace

EventDispatcher::~EventDispatcher() {
    // Only the listeners: a node may already be gone when a fresh engine replaces this one.
    for (auto& e : touchListeners_) e.listener->registered_ = false;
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
    touchListeners_.push_back({l, node});
    touchByNode_[node].push_back(std::prev(touchListeners_.end()));
    nodeOfListener_[l.get()] = {node, false};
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
    keyListeners_.push_back({l, node});
    keyByNode_[node].push_back(std::prev(keyListeners_.end()));
    nodeOfListener_[l.get()] = {node, true};
    node->hasListeners_ = true;
}

void EventDispatcher::removeEventListener(Ref* listener) {
    auto found = nodeOfListener_.find(listener);
    if (found == nodeOfListener_.end()) return;
    const Owner owner = found->second;
    nodeOfListener_.erase(found);
    auto isIt = [&](const auto& e) { return e.listener.get() == listener; };
    bool emptied = false;
    std::vector<TouchEntry> goneTouch;
    std::vector<KeyEntry> goneKey;
    if (owner.isKey) {
        goneKey = takeOut(keyListeners_, keyByNode_, owner.node, isIt, emptied);
        if (emptied) owner.node->hasListeners_ = touchByNode_.count(owner.node) != 0;
    } else {
        goneTouch = takeOut(touchListeners_, touchByNode_, owner.node, isIt, emptied);
        if (emptied) owner.node->hasListeners_ = keyByNode_.count(owner.node) != 0;
    }
    for (auto& e : goneTouch) e.listener->registered_ = false;
    for (auto& e : goneKey) e.listener->registered_ = false;
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node || !node->hasListeners_) return;
    node->hasListeners_ = false;
    auto all = [](const auto&) { return true; };
    bool emptied = false;
    auto goneTouch = takeOut(touchListeners_, touchByNode_, node, all, emptied);
    auto goneKey = takeOut(keyListeners_, keyByNode_, node, all, emptied);
    for (auto& e : goneTouch) {
        nodeOfListener_.erase(e.listener.get());
        e.listener->registered_ = false;
    }
    for (auto& e : goneKey) {
        nodeOfListener_.erase(e.listener.get());
        e.listener->registered_ = false;
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::list<TouchEntry> goneTouch;
    std::list<KeyEntry> goneKey;
    goneTouch.swap(touchListeners_);
    goneKey.swap(keyListeners_);
    touchByNode_.clear();
    keyByNode_.clear();
    for (auto& [listener, owner] : nodeOfListener_) owner.node->hasListeners_ = false;
    nodeOfListener_.clear();
    for (auto& e : goneTouch) e.listener->registered_ = false;
    for (auto& e : goneKey) e.listener->registered_ = false;
    std::vector<TouchEntry> claimed;
    claimed.swap(claimed_);
    touchActive_ = false;
}

void EventDispatcher::queueTouch(Phase phase, Vec2 location) {
    queue_.push_back({false, phase, location, KeyCode::OTHER, false});
}

void EventDispatcher::queueKey(KeyCode code, bool pressed) {
    queue_.push_back({true, Phase::BEGAN, {}, code, pressed});
}

void EventDispatcher::deliverQueued() {
    // Only what was queued before this frame; anything queued by a listener waits.
    for (size_t n = queue_.size(); n > 0 && !queue_.empty(); --n) {
        const Queued q = queue_.front();
        queue_.pop_front();
        if (q.isKey) {
            dispatchKey(q.key, q.pressed);
        } else {
            dispatchTouch(q.phase, q.location);
        }
    }
}

std::vector<EventDispatcher::TouchEntry> EventDispatcher::offerOrder() const {
    std::vector<TouchEntry> order;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || touchListeners_.empty()) return order;
    std::vector<Node*> nodes;
    collectInDrawOrder(scene, touchByNode_, nodes);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        for (auto entry : touchByNode_.at(*it)) order.push_back(*entry);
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

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    const std::vector<KeyEntry> listeners(keyListeners_.begin(), keyListeners_.end());
    for (const KeyEntry& e : listeners) {
        EventListenerKeyboard* l = e.listener.get();
        if (!l->registered_ || !e.node->isRunning()) continue;
        RefPtr<Node> hold(e.node);
        auto fn = pressed ? l->onKeyPressed : l->onKeyReleased;
        Event event;
        if (fn) fn(code, &event);
    }
}

}  // namespace eng
