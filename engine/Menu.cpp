#include "Menu.h"

#include "Director.h"
#include "EventDispatcher.h"
#include "EventListenerTouchOneByOne.h"
#include "MenuItemImage.h"

namespace eng {

Menu::Menu() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
    setPosition(Vec2(0, 0));
    setContentSize(Director::getInstance()->getWinSize());
}

Menu::~Menu() {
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
    Node::onExit();
}

MenuItemImage* Menu::itemForTouch(Vec2 worldPoint) const {
    const std::vector<Node*>& children = getChildren();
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
    item->selected();
    return true;
}

void Menu::onTouchMoved(Vec2 at) {
    if (!pressed_) return;
    if (itemForTouch(at) == pressed_.get()) {
        pressed_->selected();
    } else {
        pressed_->unselected();
    }
}

void Menu::onTouchEnded(Vec2 at) {
    RefPtr<MenuItemImage> item = std::move(pressed_);
    if (!item) return;
    item->unselected();
    if (itemForTouch(at) != item.get()) return;
    // The callback may remove this menu or replace the scene.
    RefPtr<Menu> self(this);
    item->activate();
}

void Menu::onTouchCancelled() {
    if (RefPtr<MenuItemImage> item = std::move(pressed_)) item->unselected();
}

}  // namespace eng
