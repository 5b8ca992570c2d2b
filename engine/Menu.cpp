#include "Menu.h"

#include "Director.h"
#include "EventDispatcher.h"
#include "EventListenerTouchOneByOne.h"
#include "MenuItemImage.h"

namespace eng {

Menu::Menu() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
}

Menu::~Menu() {
    if (listener_) Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
}

RefPtr<Menu> Menu::create() { return makeRef<Menu>(); }

RefPtr<Menu> Menu::create(std::initializer_list<MenuItemImage*> items) {
    auto m = create();
    for (MenuItemImage* item : items) m->addChild(item);
    return m;
}

namespace {
bool shownWithAncestors(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool itemContains(const MenuItemImage* item, Vec2 world) {
    const Size s = item->getContentSize();
    const Vec2 local = item->convertToNodeSpace(world);
    return local.x >= 0 && local.x <= s.width && local.y >= 0 && local.y <= s.height;
}
}  // namespace

MenuItemImage* Menu::itemForTouch(Vec2 world) const {
    const auto& kids = getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (itemContains(item, world)) return item;
    }
    return nullptr;
}

void Menu::onEnter() {
    Node::onEnter();
    if (listener_) return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) {
        if (!enabled_ || !isRunning() || !shownWithAncestors(this)) return false;
        MenuItemImage* item = itemForTouch(t->getLocation());
        if (!item) return false;
        selectedItem_ = item;
        pressedItem_ = RefPtr<MenuItemImage>(item);
        item->selected();
        return true;
    };
    listener_->onTouchMoved = [this](Touch* t, Event*) {
        if (!pressedItem_) return;
        if (itemContains(pressedItem_.get(), t->getLocation()))
            pressedItem_->selected();
        else
            pressedItem_->unselected();
    };
    listener_->onTouchEnded = [this](Touch* t, Event*) {
        RefPtr<MenuItemImage> item = std::move(pressedItem_);
        selectedItem_ = nullptr;
        if (!item) return;
        item->unselected();
        if (!enabled_ || !item->isEnabled() || !item->isVisible()) return;
        if (item->getParent() != this || !itemContains(item.get(), t->getLocation())) return;
        RefPtr<Menu> keepMenu(this);
        item->activate();
    };
    listener_->onTouchCancelled = [this](Touch*, Event*) {
        RefPtr<MenuItemImage> item = std::move(pressedItem_);
        selectedItem_ = nullptr;
        if (item) item->unselected();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Menu::onExit() {
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
        listener_.reset();
    }
    if (pressedItem_) pressedItem_->unselected();
    pressedItem_.reset();
    selectedItem_ = nullptr;
    Node::onExit();
}

}  // namespace eng
