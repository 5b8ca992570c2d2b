#pragma once

#include <functional>

#include "Ref.h"
#include "RefPtr.h"
#include "Touch.h"

namespace eng {

class Node;

// A single-touch listener. onTouchBegan returns whether the touch is claimed; only a claimed
// touch gets moved and ended calls. A swallowing listener that claims a touch keeps it from
// listeners behind it.
class EventListenerTouchOneByOne : public Ref {
public:
    static RefPtr<EventListenerTouchOneByOne> create();
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

    // Whether the listener is attached to a dispatcher.
    bool isRegistered() const { return registered_; }

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    bool registered_ = false;
    Node* node_ = nullptr;  // the node it is attached to while registered
};

}  // namespace eng
