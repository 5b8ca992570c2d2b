#include "EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "Director.h"
#include "Node.h"

namespace eng {

namespace {

// Draw order of every node of the running scene, invisible ones included (listeners work on
// hidden nodes). Mirrors Node::visit: children with negative z, the node, the rest.
void collectOrder(Node* node, std::unordered_map<const Node*, unsigned>& order, unsigned& counter) {
    const auto& kids = node->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collectOrder(kids[i], order, counter);
    order[node] = counter++;
    for (; i < kids.size(); ++i) collectOrder(kids[i], order, counter);
}

}  // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(const RefPtr<EventListenerTouchOneByOne>& l,
                                                             Node* node) {
    if (!l || !node) return;
    touchListeners_.push_back({l, node});
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(const RefPtr<EventListenerKeyboard>& l,
                                                             Node* node) {
    if (!l || !node) return;
    keyListeners_.push_back({l, node});
}

void EventDispatcher::removeEventListener(Ref* listener) {
    std::erase_if(touchListeners_, [&](const TouchEntry& e) { return e.listener.get() == listener; });
    std::erase_if(keyListeners_, [&](const KeyEntry& e) { return e.listener.get() == listener; });
    std::erase_if(claimed_, [&](const RefPtr<EventListenerTouchOneByOne>& c) { return c.get() == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    std::vector<Ref*> gone;
    for (auto& e : touchListeners_)
        if (e.node == node) gone.push_back(e.listener.get());
    std::erase_if(touchListeners_, [&](const TouchEntry& e) { return e.node == node; });
    std::erase_if(keyListeners_, [&](const KeyEntry& e) { return e.node == node; });
    std::erase_if(claimed_, [&](const RefPtr<EventListenerTouchOneByOne>& c) {
        return std::find(gone.begin(), gone.end(), c.get()) != gone.end();
    });
}

void EventDispatcher::removeAllEventListeners() {
    touchListeners_.clear();
    keyListeners_.clear();
    claimed_.clear();
    queue_.clear();
    touchActive_ = false;
}

void EventDispatcher::queueTouch(Phase phase, Vec2 location) {
    queue_.push_back({false, phase, location, KeyCode::OTHER, false});
}

void EventDispatcher::queueKey(KeyCode code, bool pressed) { queue_.push_back({true, Phase::BEGAN, {}, code, pressed}); }

void EventDispatcher::deliverQueued() {
    while (!queue_.empty()) {
        Queued q = queue_.front();
        queue_.pop_front();
        if (q.isKey)
            dispatchKey(q.key, q.pressed);
        else
            dispatchTouch(q.phase, q.location);
    }
}

bool EventDispatcher::isRegistered(const Ref* listener) const {
    return std::any_of(touchListeners_.begin(), touchListeners_.end(),
                       [&](const TouchEntry& e) { return e.listener.get() == listener; });
}

bool EventDispatcher::isLive(const Node* node) const { return node && node->isRunning(); }

void EventDispatcher::dispatchTouch(Phase phase, Vec2 location) {
    Event event;
    if (phase == Phase::BEGAN) {
        if (touchActive_) dispatchTouch(Phase::CANCELLED, touch_.getLocation());
        touch_ = Touch(++nextTouchId_, location);
        touchActive_ = true;
        claimed_.clear();

        // Front-most first.
        std::unordered_map<const Node*, unsigned> order;
        unsigned counter = 0;
        if (Scene* scene = Director::getInstance()->getRunningScene()) collectOrder(scene, order, counter);
        std::vector<TouchEntry> candidates;
        for (const auto& e : touchListeners_)
            if (isLive(e.node) && order.count(e.node)) candidates.push_back(e);
        std::stable_sort(candidates.begin(), candidates.end(), [&](const TouchEntry& a, const TouchEntry& b) {
            return order[a.node] > order[b.node];
        });
        for (auto& c : candidates) {
            // Skip listeners removed by an earlier callback of this touch.
            const bool stillThere = std::any_of(touchListeners_.begin(), touchListeners_.end(),
                                                [&](const TouchEntry& e) { return e.listener == c.listener; });
            if (!stillThere || !isLive(c.node) || !c.listener->onTouchBegan) continue;
            RefPtr<EventListenerTouchOneByOne> keep = c.listener;
            if (keep->onTouchBegan(&touch_, &event)) {
                claimed_.push_back(keep);
                if (keep->isSwallowTouches()) break;
            }
        }
        return;
    }
    if (!touchActive_) return;
    if (phase == Phase::MOVED) touch_.moveTo(location);
    if (phase == Phase::ENDED || phase == Phase::CANCELLED) {
        if (location.x != touch_.getLocation().x || location.y != touch_.getLocation().y) touch_.moveTo(location);
        touchActive_ = false;
    }
    std::vector<RefPtr<EventListenerTouchOneByOne>> receivers = claimed_;
    if (phase == Phase::ENDED || phase == Phase::CANCELLED) claimed_.clear();
    for (auto& l : receivers) {
        // A callback may have removed other listeners (and their nodes) meanwhile.
        if (!isRegistered(l.get())) continue;
        if (phase == Phase::MOVED) {
            if (std::find(claimed_.begin(), claimed_.end(), l) == claimed_.end()) continue;
            if (l->onTouchMoved) l->onTouchMoved(&touch_, &event);
        } else if (phase == Phase::ENDED) {
            if (l->onTouchEnded) l->onTouchEnded(&touch_, &event);
        } else {
            if (l->onTouchCancelled)
                l->onTouchCancelled(&touch_, &event);
            else if (l->onTouchEnded)
                l->onTouchEnded(&touch_, &event);
        }
    }
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    Event event;
    std::vector<KeyEntry> receivers = keyListeners_;
    for (auto& k : receivers) {
        const bool stillThere = std::any_of(keyListeners_.begin(), keyListeners_.end(),
                                            [&](const KeyEntry& e) { return e.listener == k.listener; });
        if (!stillThere || !isLive(k.node)) continue;
        auto& fn = pressed ? k.listener->onKeyPressed : k.listener->onKeyReleased;
        if (fn) fn(code, &event);
    }
}

}  // namespace eng
