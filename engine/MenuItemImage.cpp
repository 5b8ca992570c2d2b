#include "MenuItemImage.h"

#include "Sprite.h"

namespace eng {

MenuItemImage::MenuItemImage() { setAnchorPoint({0.5f, 0.5f}); }

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                            Callback callback) {
    auto item = makeRef<MenuItemImage>();
    item->setNormalImage(Sprite::create(normalImage).get());
    if (!selectedImage.empty()) item->setSelectedImage(Sprite::create(selectedImage).get());
    item->callback_ = std::move(callback);
    return item;
}

void MenuItemImage::setNormalImage(Sprite* image) {
    if (normal_) removeChild(normal_);
    normal_ = image;
    if (!normal_) return;
    setContentSize(normal_->getContentSize());
    normal_->setAnchorPoint({0, 0});
    normal_->setPosition(0, 0);
    normal_->setOpacity(getOpacity());
    normal_->setColor(getColor());
    addChild(normal_);
    normal_->setVisible(!isSelected_ || !selected_);
}

void MenuItemImage::setSelectedImage(Sprite* image) {
    if (selected_) removeChild(selected_);
    selected_ = image;
    if (!selected_) return;
    selected_->setAnchorPoint({0, 0});
    selected_->setPosition(0, 0);
    selected_->setOpacity(getOpacity());
    selected_->setColor(getColor());
    addChild(selected_);
    selected_->setVisible(isSelected_);
}

void MenuItemImage::setEnabled(bool e) {
    enabled_ = e;
    if (!e) unselected();
}

void MenuItemImage::selected() {
    if (!enabled_) return;
    isSelected_ = true;
    if (selected_) {
        selected_->setVisible(true);
        if (normal_) normal_->setVisible(false);
    }
}

void MenuItemImage::unselected() {
    isSelected_ = false;
    if (selected_) selected_->setVisible(false);
    if (normal_) normal_->setVisible(true);
}

void MenuItemImage::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItemImage> keep(this);
    auto cb = callback_;  // the callback may replace this item's callback or remove it
    cb(this);
}

void MenuItemImage::setOpacity(uint8_t o) {
    Node::setOpacity(o);
    if (normal_) normal_->setOpacity(o);
    if (selected_) selected_->setOpacity(o);
}

void MenuItemImage::setColor(Color3B c) {
    Node::setColor(c);
    if (normal_) normal_->setColor(c);
    if (selected_) selected_->setColor(c);
}

}  // namespace eng
