#pragma once

#include <functional>
#include <string>

#include "Node.h"

namespace eng {

class Sprite;

// A button from two images (normal, pressed). Content size is the normal image's size;
// anchor (0.5, 0.5). The callback gets the item itself as sender.
class MenuItemImage : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    MenuItemImage();
    static RefPtr<MenuItemImage> create(const std::string& normalImage, const std::string& selectedImage,
                                        Callback callback = nullptr);
    // One image for both looks, pressing calls target's member handler. The item must not
    // outlive target (it is a child of target's, or of one of target's children).
    template <class T>
    static RefPtr<MenuItemImage> create(const std::string& image, T* target, void (T::*handler)(Ref*)) {
        return create(image, image, [target, handler](Ref* sender) { (target->*handler)(sender); });
    }

    void setCallback(Callback cb) { callback_ = std::move(cb); }
    void setEnabled(bool e);
    bool isEnabled() const { return enabled_; }
    void setNormalImage(Sprite* image);
    void setSelectedImage(Sprite* image);
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selected_; }
    // Pressed look on and off.
    void selected();
    void unselected();
    bool isSelected() const { return isSelected_; }
    // Runs the callback (when enabled).
    void activate();
    // Item opacity applies to both images.
    void setOpacity(uint8_t o) override;
    void setColor(Color3B c) override;

private:
    Callback callback_;
    bool enabled_ = true;
    bool isSelected_ = false;
    Sprite* normal_ = nullptr;    // child
    Sprite* selected_ = nullptr;  // child
};

}  // namespace eng
