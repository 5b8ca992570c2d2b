/*
 * Shows one of two child sprites depending on the pressed state and runs a callback on activation.
 * The sprites are held through the child list, while normal_ and selected_ are plain pointers that
 * must be cleared when a sprite is removed. isSelected_ is kept even without a pressed image, so
 * an image set later appears in the right state. Opacity and colour are copied to the sprites,
 * both when they change and when an image is replaced.
 */
#include "MenuItemImage.h"

#include "Sprite.h"

namespace eng {

MenuItemImage::MenuItemImage() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                            Callback callback) {
    auto item = makeRef<MenuItemImage>();
    // The temporary returned by Sprite::create lives to the end of this statement, by which time
    // addChild has taken its own reference.
    item->setNormalImage(Sprite::create(normalImage).get());
    if (!selectedImage.empty()) item->setSelectedImage(Sprite::create(selectedImage).get());
    item->setCallback(std::move(callback));
    return item;
}

void MenuItemImage::setEnabled(bool e) {
    enabled_ = e;
    // Disabling during a press drops the pressed look at once; the menu's lookup then skips the
    // item, so the lift does not fire it.
    if (!e && isSelected_) unselected();
}

void MenuItemImage::setNormalImage(Sprite* image) {
    if (image == normal_) return;
    if (normal_) removeChild(normal_, true);
    normal_ = nullptr;
    if (!image) return;
    addChild(image);
    normal_ = image;
    // The item takes the new image's size, which moves the centre, so the pressed image has to be
    // placed again too.
    setContentSize(image->getContentSize());
    const Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    normal_->setPosition(centre);
    if (selected_) selected_->setPosition(centre);
    normal_->setOpacity(getOpacity());
    normal_->setColor(getColor());
    // The normal image hides only when the item is pressed and there is a pressed image to take
    // its place.
    normal_->setVisible(!(isSelected_ && selected_));
}

void MenuItemImage::setSelectedImage(Sprite* image) {
    if (image == selected_) return;
    if (selected_) removeChild(selected_, true);
    selected_ = nullptr;
    if (!image) {
        // If the pressed image goes away during a press, the normal one must come back or the item
        // would show nothing.
        if (normal_) normal_->setVisible(true);
        return;
    }
    addChild(image);
    selected_ = image;
    selected_->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
    selected_->setOpacity(getOpacity());
    selected_->setColor(getColor());
    selected_->setVisible(isSelected_);
    if (normal_) normal_->setVisible(!isSelected_);
}

void MenuItemImage::selected() {
    isSelected_ = true;
    if (!selected_) return;  // no pressed image: the normal one stays
    selected_->setVisible(true);
    if (normal_) normal_->setVisible(false);
}

void MenuItemImage::unselected() {
    isSelected_ = false;
    if (selected_) selected_->setVisible(false);
    if (normal_) normal_->setVisible(true);
}

void MenuItemImage::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item or replace its own callback.
    RefPtr<MenuItemImage> self(this);
    Callback cb = callback_;
    cb(this);
}

void MenuItemImage::setOpacity(uint8_t o) {
    // Node opacity does not reach children, so the value is stored here for images set later and
    // passed to the present ones by hand.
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
