#pragma once

#include <functional>

#include "Ref.h"
#include "RefPtr.h"
#include "Touch.h"

namespace eng {

class Node;

class EventListenerKeyboard : public Ref {
public:
    static RefPtr<EventListenerKeyboard> create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
    // Whether the listener is attached to a dispatcher.
    bool isRegistered() const { return registered_; }

private:
    friend class EventDispatcher;
    bool registered_ = false;
    Node* node_ = nullptr;  // the node it is attached to while registered
};

}  // namespace eng
