/*
 * Builds a row of three options once, then refits it to the selected node and the clipboard at
 * each show. The options share one image and one callback, and the tag tells them apart. A tap
 * goes from the item to the editor, which receives the tag and is then told to hide the popup.
 * Both arrays are indexed by option id.
 */
#include "ui/Popup_LongPress.h"

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"

namespace {
constexpr std::array<const char*, Popup_LongPress::kOptionCount> kOptionTexts = {"Cut", "Copy", "Paste"};
constexpr eng::Color3B kOfferedColor{255, 255, 255};
constexpr eng::Color3B kGreyedColor{166, 166, 166};
constexpr const char* kLabelFont = "Arial";
}  // namespace

Popup_LongPress::Popup_LongPress(HelloWorld* editor, const WindowMetrics& windowMetrics) : editor_(editor) {
    metrics = windowMetrics;
    plotScreen();
}

eng::RefPtr<Popup_LongPress> Popup_LongPress::create(HelloWorld* editor, const WindowMetrics& windowMetrics) {
    return eng::makeRef<Popup_LongPress>(editor, windowMetrics);
}

void Popup_LongPress::plotScreen() {
    AppManager* app = AppManager::sharedAppManager();
    background = addChild(eng::Sprite::create(app->getImg("ccp_bg")));
    background->setPosition(0, 0);

    const std::string image = app->getImg("btn_node_cut_copy");
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu);
    Gateway gateway;
    for (int option = 0; option < kOptionCount; ++option) {
        auto item =
            eng::MenuItemImage::create(image, image, [this](eng::Ref* s) { longPressOptionClicked(s); });
        item->setTag(option);
        menu->addChild(item.get());
        // The arrays hold plain pointers to objects that the node tree owns, so onExit clears them
        // when the children go.
        items[option] = item.get();
        labels[option] = item->addChild(eng::Label::createWithSystemFont(
            gateway.getLocalizedString(kOptionTexts[option]), kLabelFont, kLabelSize * metrics.fontScaleY));
        labels[option]->setColor(kOfferedColor);
        const eng::Size size = item->getContentSize();
        labels[option]->setPosition(size.width / 2, size.height / 2);
    }
    // Copy in the middle, Cut one item width to its left, Paste one to its right.
    const eng::Vec2 copy(background->getPositionX(),
                         background->getPositionY() + kItemRaise * metrics.layoutScaleY);
    // With items 60 wide and the background at x 0, the centres fall at -60, 0 and 60, so
    // neighbours touch without overlapping.
    const float step = items[kCopy]->getContentSize().width;
    items[kCopy]->setPosition(copy);
    items[kCut]->setPosition(copy.x - step, copy.y);
    items[kPaste]->setPosition(copy.x + step, copy.y);
}

void Popup_LongPress::setOffered(Option option, bool offered) {
    if (items[option]) items[option]->setEnabled(offered);
    if (labels[option]) labels[option]->setColor(offered ? kOfferedColor : kGreyedColor);
}

void Popup_LongPress::setData(bool show) {
    // An earlier show may have greyed some labels, so the colours are reset first, even on hiding.
    // The enabled states are renewed only on showing.
    for (eng::Label* label : labels) {
        if (label) label->setColor(kOfferedColor);
    }
    if (!show) return;
    for (eng::MenuItemImage* item : items) {
        if (item) item->setEnabled(true);
    }
    AppManager* app = AppManager::sharedAppManager();
    const SprtNode* node = editor_ ? editor_->selectedNode : nullptr;
    const bool onRoot = node && node->isRoot;
    // With a copy on the clipboard, a non-root node gets all three options and the root only
    // Paste. With an empty clipboard, a non-root node gets Cut and Copy and the root nothing. No
    // selected node counts as non-root.
    if (app->session.clipboardFull) {
        // Nothing new goes on the clipboard before a cut has been pasted, nor from the root.
        if (app->session.clipboardOp == kCut || onRoot) {
            setOffered(kCut, false);
            setOffered(kCopy, false);
        }
    } else {
        setOffered(kPaste, false);
        if (onRoot) {
            setOffered(kCut, false);
            setOffered(kCopy, false);
        }
    }
}

void Popup_LongPress::longPressOptionClicked(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::MenuItemImage*>(sender);
    if (!item || !editor_) return;
    // This reference keeps the popup alive until the handler returns, even if the editor drops it
    // during these calls.
    eng::RefPtr<Popup_LongPress> self(this);
    editor_->longPressOptionClicked(item->getTag());
    editor_->showHideLogPressOptions(false, nullptr);
}

void Popup_LongPress::onExit() {
    eng::Layer::onExit();
    removeAllChildrenWithCleanup(true);
    background = nullptr;
    items.fill(nullptr);
    labels.fill(nullptr);
}
