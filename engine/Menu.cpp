/*
 * Turns one touch at a time into a button press or a drag on one of the child items. onEnter
 * registers a listener whose callbacks lead to the four touch handlers, and onExit takes it down.
 * A touch begins in pressed_; it either stays there until the lift activates the item, or moves to
 * handedOff_ once the finger passes the item's slop. The two are not filled together, so a drag
 * handed on cannot also fire the item. Handlers hold references while callbacks run, since those
 * may remove the menu.
 */
#include "Menu.h"

#include "Director.h"
#include "EventDispatcher.h"
#include "EventListenerTouchOneByOne.h"
#include "MenuItemImage.h"

namespace eng {

Menu::Menu() {
    // The menu covers the window with its lower-left corner at its position, so at (0, 0) under
    // untransformed ancestors the item positions are window positions.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
    setPosition(Vec2(0, 0));
    setContentSize(Director::getInstance()->getWinSize());
}

Menu::~Menu() {
    // The listener's lambdas capture a plain this, so it must not stay registered after the menu
    // is gone.
    if (listener_) Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
}

RefPtr<Menu> Menu::create() {
    return makeRef<Menu>();
}

RefPtr<Menu> Menu::create(std::initializer_list<MenuItemImage*> items) {
    auto menu = makeRef<Menu>();
    for (MenuItemImage* item : items) menu->addChild(item);
    return menu;
}

void Menu::onEnter() {
    Node::onEnter();
    // Entering again while still registered keeps the one listener, so a touch is not handled
    // twice.
    if (listener_) return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t->getLocation()); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t->getLocation()); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t->getLocation()); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { onTouchCancelled(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Menu::onExit() {
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
        listener_.reset();
    }
    if (pressed_) {
        pressed_->unselected();
        pressed_.reset();
    }
    // A drag handed on ends where the finger was last seen.
    if (RefPtr<MenuItemImage> handed = std::move(handedOff_)) {
        if (handed->dragHandOff()) handed->dragHandOff()->ended(lastAt_);
    }
    Node::onExit();
}

MenuItemImage* Menu::itemForTouch(Vec2 worldPoint) const {
    const std::vector<Node*>& children = getChildren();
    // Children are sorted back to front, so walking in reverse finds the item drawn last, and thus
    // on top, first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->getWorldBoundingBox().containsPoint(worldPoint)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Vec2 at) {
    if (!enabled_ || !isRunning() || !isVisibleWithAncestors()) return false;
    MenuItemImage* item = itemForTouch(at);
    if (!item) return false;
    pressed_ = item;
    pressStart_ = lastAt_ = at;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Vec2 at) {
    lastAt_ = at;
    // The callbacks may remove this menu.
    RefPtr<Menu> self(this);
    if (handedOff_) {
        RefPtr<MenuItemImage> item = handedOff_;
        if (item->dragHandOff()) item->dragHandOff()->moved(at);
        return;
    }
    if (!pressed_) return;
    // With slop 10 and a start at (100, 100), a move to (106, 108) is exactly 10 away and stays a
    // press; (109, 112) is 15 away and starts the drag.
    if (const MenuItemImage::DragHandOff* handOff = pressed_->dragHandOff();
        handOff && at.distance(pressStart_) > handOff->slop) {
        pressed_->unselected();
        handedOff_ = std::move(pressed_);
        // This local reference keeps the item alive if began() removes the menu, as onExit empties
        // handedOff_.
        RefPtr<MenuItemImage> item = handedOff_;
        item->dragHandOff()->began(pressStart_, at);
        return;
    }
    // Sliding off the item drops its pressed look and sliding back restores it; pressed_ stays set
    // either way.
    if (itemForTouch(at) == pressed_.get()) {
        pressed_->selected();
    } else {
        pressed_->unselected();
    }
}

void Menu::onTouchEnded(Vec2 at) {
    // Emptied before the callback runs, so an onExit caused by ended() finds no drag to end a
    // second time.
    if (RefPtr<MenuItemImage> handed = std::move(handedOff_)) {
        RefPtr<Menu> self(this);
        if (handed->dragHandOff()) handed->dragHandOff()->ended(at);
        return;
    }
    RefPtr<MenuItemImage> item = std::move(pressed_);
    if (!item) return;
    item->unselected();
    // The lookup runs afresh, so an item hidden, disabled or covered by another item since the
    // press does not fire.
    if (itemForTouch(at) != item.get()) return;
    // The callback may remove this menu or replace the scene.
    RefPtr<Menu> self(this);
    item->activate();
}

void Menu::onTouchCancelled() {
    if (RefPtr<MenuItemImage> handed = std::move(handedOff_)) {
        RefPtr<Menu> self(this);
        // The cancel brings no position here, so the drag ends at the last one recorded.
        if (handed->dragHandOff()) handed->dragHandOff()->ended(lastAt_);
    }
    if (RefPtr<MenuItemImage> item = std::move(pressed_)) item->unselected();
}

}  // namespace eng
