#pragma once

#include <initializer_list>

#include "Node.h"

namespace eng {

class EventListenerTouchOneByOne;
class MenuItemImage;

// Holds menu items and takes touches on its enabled, visible items (swallowing them) while it
// and all its ancestors are visible. An item fires when the finger lifts over the item it went
// down on. Position (0, 0), position names the lower-left corner.
class Menu : public Node {
public:
    Menu();
    ~Menu() override;
    static RefPtr<Menu> create();
    static RefPtr<Menu> create(std::initializer_list<MenuItemImage*> items);
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    void onEnter() override;
    void onExit() override;

    // The item under a window point that would take a tap (enabled, visible, front-most).
    MenuItemImage* itemForTouch(Vec2 worldPoint) const;

private:
    bool onTouchBegan(Vec2 at);
    void onTouchMoved(Vec2 at);
    void onTouchEnded(Vec2 at);
    void onTouchCancelled();
    bool enabled_ = true;
    RefPtr<MenuItemImage> pressed_;    // the item the finger went down on, held while it is down
    RefPtr<MenuItemImage> handedOff_;  // the item whose press became a drag handed on
    Vec2 pressStart_;
    Vec2 lastAt_;
    RefPtr<EventListenerTouchOneByOne> listener_;
};

}  // namespace eng
