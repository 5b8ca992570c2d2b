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
    // What a press on the item becomes once the finger has moved further than slop (window
    // pixels) from where it went down: the menu stops treating it as a press (the callback will
    // not run) and hands the rest of the touch on, step by step.
    struct DragHandOff {
        float slop = 0;
        std::function<void(Vec2 start, Vec2 at)> began;
        std::function<void(Vec2 at)> moved;
        std::function<void(Vec2 at)> ended;
    };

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
    void setDragHandOff(DragHandOff handOff) { dragHandOff_ = std::move(handOff); }
    // Null when a moving press stays a press.
    const DragHandOff* dragHandOff() const { return dragHandOff_.began ? &dragHandOff_ : nullptr; }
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
    DragHandOff dragHandOff_;
    bool enabled_ = true;
    bool isSelected_ = false;
    Sprite* normal_ = nullptr;    // child
    Sprite* selected_ = nullptr;  // child
};

}  // namespace eng
